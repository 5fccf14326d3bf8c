// The type table: each type's picture, flags and behaviour; spawning enemies by it, and
// freeing the finished ones.
#include "enemies/enemy.h"

#include "data/angles.h"
#include "data/flags.h"
#include "data/indexes.h"
#include "data/kinds.h"
#include "data/objects.h"
#include "enemies/boss.h"
#include "enemies/columns.h"
#include "enemies/free_flyers.h"
#include "enemies/hatches.h"
#include "enemies/hoppers.h"
#include "enemies/rocks.h"
#include "enemies/turrets.h"
#include "enemies/walkers.h"
#include "platform/random_draw.h"

namespace {

constexpr std::int32_t NO_PICTURE = -1;
constexpr std::int32_t ENEMY_POINTS = 100;
constexpr std::int32_t HATCH_HP = 30;
constexpr std::int32_t BOSS_HP = 2000;
constexpr std::int32_t BOSS_SHOT_HP = 100000;

// One row of the type table. Its defaults are every enemy's: a type without a row spawns
// with them and no picture, and does nothing in the enemy pass.
struct TypeRow {
    // The rows name their fields with designated initializers, which C++ accepts only in
    // declaration order, so moving a field here means moving it in the rows too.
    std::int32_t type;
    Behaviour behave;
    int picture = NO_PICTURE;
    std::int32_t angle = 0;
    std::int32_t mirrored = NO;
    std::int32_t destructible = YES;
    std::int32_t shield_contact = YES;
    std::int32_t carries_capsule = NO;
    std::int32_t hp = 1;
    // Set on the top piece alone, since its box already spans the whole column; setting it on the
    // other pieces as well would use up three boxes for one column.
    bool registers_box = false;
};

using namespace enemy_type;

// Looked up by type, so the order of the rows is free, but a second row for the same type would
// never be found. The flipped column swaps its end pictures: its top is the base picture turned
// round, and its base the top picture.
const TypeRow TYPE_TABLE[] = {
    {.type = RISING_LOOPER, .behave = behave_looper, .picture = obj::LOOPER},
    {.type = DIVING_LOOPER, .behave = behave_looper, .picture = obj::LOOPER},
    {.type = HOMING_FLYER, .behave = behave_homing_flyer, .picture = obj::HOMING_FLYER},
    {.type = BOBBER, .behave = behave_bobber, .picture = obj::BOBBER_FAR},
    {.type = CEILING_TURRET, .behave = behave_turret, .picture = obj::TURRET_FLAT},
    {.type = FLOOR_TURRET,
     .behave = behave_turret,
     .picture = obj::TURRET_FLAT,
     .angle = HALF_TURN},
    {.type = CARRIER_FLOOR_WALKER,
     .behave = behave_walker,
     .picture = obj::WALKER7_A,
     .carries_capsule = YES},
    {.type = FLOOR_WALKER, .behave = behave_walker, .picture = obj::WALKER8_A},
    {.type = CEILING_WALKER, .behave = behave_walker, .picture = obj::WALKER9_A},
    {.type = CARRIER_CEILING_WALKER,
     .behave = behave_walker,
     .picture = obj::WALKER10_A,
     .carries_capsule = YES},
    {.type = FLOOR_HATCH,
     .behave = behave_hatch,
     .picture = obj::HATCH,
     .shield_contact = NO,
     .hp = HATCH_HP},
    {.type = CEILING_HATCH,
     .behave = behave_hatch,
     .picture = obj::HATCH,
     .angle = HALF_TURN,
     .shield_contact = NO,
     .hp = HATCH_HP},
    {.type = RISING_HATCH_FLIER, .behave = behave_hatch_flier, .picture = obj::HATCH_FLIER_1},
    {.type = DIVING_HATCH_FLIER, .behave = behave_hatch_flier, .picture = obj::HATCH_FLIER_1},
    {.type = HOPPER, .behave = behave_hopper, .picture = obj::HOPPER_1},
    {.type = ROCK_SPAWNER, .behave = behave_rock_spawner, .destructible = NO},
    {.type = ROCK, .behave = behave_rock, .picture = obj::ROCK_A},  // or ROCK_B, drawn at random
    {.type = BOSS,
     .behave = behave_boss,
     .picture = obj::BOSS,
     .destructible = NO,
     .shield_contact = NO,
     .hp = BOSS_HP},
    {.type = BOSS_SHOT, .behave = behave_boss_shot, .picture = obj::BOSS_SHOT, .hp = BOSS_SHOT_HP},
    {.type = COLUMN_TOP,
     .behave = behave_column_piece,
     .picture = obj::COLUMN_TOP,
     .destructible = NO,
     .registers_box = true},
    {.type = COLUMN_MIDDLE,
     .behave = behave_column_piece,
     .picture = obj::COLUMN_MIDDLE,
     .destructible = NO},
    {.type = COLUMN_BASE,
     .behave = behave_column_piece,
     .picture = obj::COLUMN_BASE,
     .destructible = NO},
    {.type = HANGING_PIECE,
     .behave = behave_column_piece,
     .picture = obj::COLUMN_HANGING,
     .destructible = NO},
    {.type = FLIPPED_TOP,
     .behave = behave_column_piece,
     .picture = obj::COLUMN_BASE,
     .angle = HALF_TURN,
     .mirrored = YES,
     .destructible = NO,
     .registers_box = true},
    {.type = FLIPPED_MIDDLE,
     .behave = behave_column_piece,
     .picture = obj::COLUMN_MIDDLE,
     .angle = HALF_TURN,
     .mirrored = YES,
     .destructible = NO},
    {.type = FLIPPED_BASE,
     .behave = behave_column_piece,
     .picture = obj::COLUMN_TOP,
     .angle = HALF_TURN,
     .mirrored = YES,
     .destructible = NO},
};

// The result points into the static table, so it stays valid for the whole run; it is nullptr for
// a type without a row.
const TypeRow* type_row(std::int32_t type) {
    for (const TypeRow& row : TYPE_TABLE)
        if (row.type == type)
            return &row;
    return nullptr;
}

// A random number is drawn only for a rock, once per spawn: an even draw gives ROCK_A, an odd one
// ROCK_B. The other types take the picture in their row.
int picture_of(const TypeRow& row) {
    if (row.type == ROCK)
        return draw_random() % 2 == 0 ? obj::ROCK_A : obj::ROCK_B;
    return row.picture;
}

// A column's box reaches from its top piece's top edge down over all three pieces.
void register_obstacle_box(GameState* state, const Enemy* top, DATAFILE* d) {
    // With every box taken, the column still spawns and scrolls, but without an obstacle box.
    const int k = find_free_obstacle_box(state);
    if (k < 0)
        return;
    // The box is half as wide as the top piece. Its height adds up the same three pictures for
    // both kinds of column, since the flipped one only uses them in another order: pieces 32, 64
    // and 32 high give 128.
    state->obstacle_boxes[k] = {top->x, top->y, top->sprite->w / 2,
                                bitmap_object(d, obj::COLUMN_TOP)->h +
                                    bitmap_object(d, obj::COLUMN_MIDDLE)->h +
                                    bitmap_object(d, obj::COLUMN_BASE)->h};
}

void apply_type_row(Enemy* e, const TypeRow& row, DATAFILE* d, GameState* state) {
    const int picture = picture_of(row);
    // The sprite stays null for a type without a picture, such as ROCK_SPAWNER, so its behaviour
    // must not call helpers that read the sprite's size, such as leave_on_the_left.
    e->sprite = picture == NO_PICTURE ? nullptr : bitmap_object(d, picture);
    e->angle = row.angle;
    e->mirrored = row.mirrored;
    e->destructible = row.destructible;
    e->shield_contact = row.shield_contact;
    e->carries_capsule = row.carries_capsule;
    e->hp = row.hp;
    // This has to follow the sprite's assignment, because the box takes its width from it; a row
    // that registers a box therefore needs a picture.
    if (row.registers_box)
        register_obstacle_box(state, e, d);
}

Enemy* new_enemy(std::int32_t type, std::int32_t x, std::int32_t y, GameState* state) {
    Enemy* e = new Enemy{};
    // Ids follow the order of spawning, whatever the type, so an extra spawn shifts the ids of all
    // later ones. The opening waves depend on this: 11 waves of 8 take the first 88 ids.
    e->id = state->next_enemy_id++;
    e->type = type;
    e->sprite = nullptr;
    e->x = x;
    e->y = y;
    e->points = ENEMY_POINTS;
    // first_time recognises a new enemy by this value in the first word; without it a behaviour
    // would skip its set-up.
    for (std::int32_t& word : e->work)
        word = NOT_SET_UP;
    e->next = nullptr;
    return e;
}

}  // namespace

// Returns the head of the list: the new enemy if the list was empty, otherwise list_head
// unchanged. A caller that may pass null must store the result, or the enemy is lost. The record
// is allocated with new and belongs to the list until free_dead_enemies or free_all_enemies
// deletes it.
Enemy* spawn_enemy(Enemy* list_head, std::int32_t type, std::int32_t x, std::int32_t y,
                   DATAFILE* datafile, GameState* state) {
    Enemy* e = new_enemy(type, x, y, state);
    const TypeRow* row = type_row(type);
    apply_type_row(e, row ? *row : TypeRow{.type = type, .behave = nullptr}, datafile, state);
    if (!list_head)
        return e;
    last_enemy(list_head)->next = e;
    return list_head;
}

// Callers must allow for nullptr, the answer for a type without a row.
Behaviour behaviour_of(std::int32_t type) {
    const TypeRow* row = type_row(type);
    return row ? row->behave : nullptr;
}

std::vector<std::int32_t> table_types() {
    std::vector<std::int32_t> types;
    for (const TypeRow& row : TYPE_TABLE)
        types.push_back(row.type);
    return types;
}

// The explosion state replaces the enemy's id, so anything that needs the spawn id has to read it
// before this call. The clock is reset because it shares the work words with the behaviour, which
// may have left another value there.
void start_explosion(Enemy* e) {
    e->id = EXPLOSION_START;
    e->work[EXPLOSION_CLOCK] = NOT_SET_UP;
}

// Null for an empty list; otherwise the walk may start at any record, not just the head.
Enemy* last_enemy(Enemy* list_head) {
    Enemy* last = list_head;
    while (last && last->next)
        last = last->next;
    return last;
}

Enemy* free_dead_enemies(Enemy* list_head) {
    // link points at whichever pointer leads to the current enemy, the head or a next field, so
    // removing the first needs no special case. From A, B, C with A and C finished, the head
    // becomes B, then B's next becomes null, and B is returned. The caller must keep the returned
    // head, as its own may point to a deleted enemy.
    Enemy** link = &list_head;
    while (*link) {
        Enemy* e = *link;
        if (e->id == FINISHED) {
            *link = e->next;
            delete e;
        } else {
            // Advances only past a survivor; after a removal link already leads to the following
            // enemy, so finished neighbours all go in one walk.
            link = &e->next;
        }
    }
    return list_head;
}

void free_all_enemies(Enemy* list_head) {
    while (list_head) {
        // Read before the delete, since the record cannot be touched afterwards.
        Enemy* next = list_head->next;
        delete list_head;
        list_head = next;
    }
}

// Gives the lowest free index, or -1 when all are in use. A box counts as free by its x alone, so
// its other fields may hold old values.
int find_free_obstacle_box(const GameState* state) {
    for (int k = 0; k < OBSTACLE_BOXES; ++k)
        if (state->obstacle_boxes[k].x == FREE_BOX)
            return k;
    return -1;
}
