// Spawning enemies by the type table, and freeing the finished ones.
#include "enemies/enemy.h"

#include <cstdlib>

#include "data/angles.h"
#include "data/flags.h"
#include "data/indexes.h"
#include "data/kinds.h"
#include "data/objects.h"

namespace {

constexpr std::int32_t NO_PICTURE = -1;
constexpr std::int32_t ENEMY_POINTS = 100;
constexpr std::int32_t HATCH_HP = 30;
constexpr std::int32_t BOSS_HP = 2000;
constexpr std::int32_t BOSS_SHOT_HP = 100000;

// One row of the type table: what differs from the defaults of every enemy.
struct TypeRow {
    std::int32_t type;
    int picture;
    std::int32_t angle = 0;
    std::int32_t mirrored = NO;
    std::int32_t destructible = YES;
    std::int32_t shield_contact = YES;
    std::int32_t carries_capsule = NO;
    std::int32_t hp = 1;
    bool registers_box = false;
};

using namespace enemy_type;

// type, picture, angle, mirrored, destructible, shield contact, carries capsule, hp, box
const TypeRow TYPE_TABLE[] = {
    {RISING_LOOPER, obj::LOOPER},
    {DIVING_LOOPER, obj::LOOPER},
    {HOMING_FLYER, obj::HOMING_FLYER},
    {BOBBER, obj::BOBBER_FAR},
    {CEILING_TURRET, obj::TURRET_FLAT},
    {FLOOR_TURRET, obj::TURRET_FLAT, HALF_TURN},
    {CARRIER_FLOOR_WALKER, obj::WALKER7_A, 0, NO, YES, YES, YES},
    {FLOOR_WALKER, obj::WALKER8_A},
    {CEILING_WALKER, obj::WALKER9_A},
    {CARRIER_CEILING_WALKER, obj::WALKER10_A, 0, NO, YES, YES, YES},
    {FLOOR_HATCH, obj::HATCH, 0, NO, YES, NO, NO, HATCH_HP},
    {CEILING_HATCH, obj::HATCH, HALF_TURN, NO, YES, NO, NO, HATCH_HP},
    {RISING_HATCH_FLIER, obj::HATCH_FLIER_1},
    {DIVING_HATCH_FLIER, obj::HATCH_FLIER_1},
    {HOPPER, obj::HOPPER_1},
    {ROCK_SPAWNER, NO_PICTURE, 0, NO, NO},
    {ROCK, obj::ROCK_A},  // or ROCK_B, drawn at random
    {BOSS, obj::BOSS, 0, NO, NO, NO, NO, BOSS_HP},
    {BOSS_SHOT, obj::BOSS_SHOT, 0, NO, YES, YES, NO, BOSS_SHOT_HP},
    {COLUMN_TOP, obj::COLUMN_TOP, 0, NO, NO, YES, NO, 1, true},
    {COLUMN_MIDDLE, obj::COLUMN_MIDDLE, 0, NO, NO},
    {COLUMN_BASE, obj::COLUMN_BASE, 0, NO, NO},
    {HANGING_PIECE, obj::COLUMN_HANGING, 0, NO, NO},
    {FLIPPED_TOP, obj::COLUMN_BASE, HALF_TURN, YES, NO, YES, NO, 1, true},
    {FLIPPED_MIDDLE, obj::COLUMN_MIDDLE, HALF_TURN, YES, NO},
    {FLIPPED_BASE, obj::COLUMN_TOP, HALF_TURN, YES, NO},
};

const TypeRow* type_row(std::int32_t type) {
    for (const TypeRow& row : TYPE_TABLE)
        if (row.type == type)
            return &row;
    return nullptr;
}

int picture_of(const TypeRow& row) {
    if (row.type == ROCK)
        return std::rand() % 2 == 0 ? obj::ROCK_A : obj::ROCK_B;
    return row.picture;
}

// A column's box reaches from its top piece's top edge down over all three pieces.
void register_obstacle_box(GameState* state, const Enemy* top, DATAFILE* d) {
    const int k = find_free_obstacle_box(state);
    if (k < 0)
        return;
    state->obstacle_boxes[k] = {top->x, top->y, top->sprite->w / 2,
                                bitmap_object(d, obj::COLUMN_TOP)->h +
                                    bitmap_object(d, obj::COLUMN_MIDDLE)->h +
                                    bitmap_object(d, obj::COLUMN_BASE)->h};
}

void apply_type_row(Enemy* e, const TypeRow& row, DATAFILE* d, GameState* state) {
    const int picture = picture_of(row);
    e->sprite = picture == NO_PICTURE ? nullptr : bitmap_object(d, picture);
    e->angle = row.angle;
    e->mirrored = row.mirrored;
    e->destructible = row.destructible;
    e->shield_contact = row.shield_contact;
    e->carries_capsule = row.carries_capsule;
    e->hp = row.hp;
    if (row.registers_box)
        register_obstacle_box(state, e, d);
}

Enemy* new_enemy(std::int32_t type, std::int32_t x, std::int32_t y, GameState* state) {
    Enemy* e = new Enemy{};
    e->id = state->next_enemy_id++;
    e->type = type;
    e->sprite = nullptr;
    e->x = x;
    e->y = y;
    e->destructible = YES;
    e->shield_contact = YES;
    e->hp = 1;
    e->points = ENEMY_POINTS;
    for (std::int32_t& word : e->work)
        word = NOT_SET_UP;
    e->next = nullptr;
    return e;
}

}  // namespace

Enemy* spawn_enemy(Enemy* list_head, std::int32_t type, std::int32_t x, std::int32_t y,
                   DATAFILE* datafile, GameState* state) {
    Enemy* e = new_enemy(type, x, y, state);
    if (const TypeRow* row = type_row(type))
        apply_type_row(e, *row, datafile, state);
    if (!list_head)
        return e;
    last_enemy(list_head)->next = e;
    return list_head;
}

Enemy* last_enemy(Enemy* list_head) {
    Enemy* last = list_head;
    while (last && last->next)
        last = last->next;
    return last;
}

Enemy* free_dead_enemies(Enemy* list_head) {
    Enemy** link = &list_head;
    while (*link) {
        Enemy* e = *link;
        if (e->id == FINISHED) {
            *link = e->next;
            delete e;
        } else {
            link = &e->next;
        }
    }
    return list_head;
}

void free_all_enemies(Enemy* list_head) {
    while (list_head) {
        Enemy* next = list_head->next;
        delete list_head;
        list_head = next;
    }
}

int find_free_obstacle_box(const GameState* state) {
    for (int k = 0; k < OBSTACLE_BOXES; ++k)
        if (state->obstacle_boxes[k].x == FREE_BOX)
            return k;
    return -1;
}
