// Walkers: two walks to the right with a stand and a shot after each, then off to the left;
// floor walkers hop over columns on the way.
#include "enemies/walkers.h"

#include "data/angles.h"
#include "data/indexes.h"
#include "data/kinds.h"
#include "enemies/behaviour_kit.h"
#include "enemies/enemy_bullets.h"

namespace {

// Takes a walker through its legs, held in e->phase: walk, stand and fire, walk, stand and fire,
// then walk off to the left until it is retired. behave_walker runs one leg's handler a pass, and
// the handlers themselves move the phase on. Movement and timing are both counted in scroll_step,
// so a step of 0 holds a walker in place. The work words carry the distances, the next picture and
// the state of a hop from pass to pass.
enum WalkerLeg : std::int32_t { FIRST_STAND, FIRST_WALK, SECOND_STAND, SECOND_WALK, WALK_OFF };
enum WalkerWork { STEP_COUNTER, PICTURE_SWITCH, LEG_DISTANCE, HOP_STATE, GROUND_Y, HOP_TOP };
enum HopState : std::int32_t { ON_THE_GROUND, HOPPING_UP, HOPPING_DOWN };

constexpr std::int32_t SHOW_B_NEXT = 1;
constexpr std::int32_t SHOW_A_NEXT = 0;
constexpr std::int32_t WALK_STEP = 10;
// Twice WALK_STEP because walk_off counts double steps: in both gaits the picture changes after
// more than 10 pixels of scroll.
constexpr std::int32_t WALK_OFF_STEP = 20;
constexpr std::int32_t WALK_LENGTH = 400;
constexpr std::int32_t STAND_UNTIL = 600;
constexpr std::int32_t HOP_CLEARANCE = 10;
constexpr std::int32_t MIRRORED = -1;

struct WalkerLook {
    std::int32_t type;
    int walking_a;
    int walking_b;
    int standing;
    bool on_the_floor;
};

// The ceiling rows share their standing pictures with the floor rows, which is why stand_still has
// to turn a ceiling walker over.
const WalkerLook LOOKS[] = {
    {enemy_type::CARRIER_FLOOR_WALKER, obj::WALKER7_A, obj::WALKER7_B, obj::WALKER_STAND_A, true},
    {enemy_type::FLOOR_WALKER, obj::WALKER8_A, obj::WALKER8_B, obj::WALKER_STAND_B, true},
    {enemy_type::CEILING_WALKER, obj::WALKER9_A, obj::WALKER9_B, obj::WALKER_STAND_B, false},
    {enemy_type::CARRIER_CEILING_WALKER, obj::WALKER10_A, obj::WALKER10_B, obj::WALKER_STAND_A,
     false},
};

const WalkerLook& look_of(const Enemy* e) {
    for (const WalkerLook& look : LOOKS)
        if (look.type == e->type)
            return look;
    // A type without a row takes the first one, and so behaves as a floor walker.
    return LOOKS[0];
}

bool walking(const Enemy* e) {
    return e->phase == FIRST_WALK || e->phase == SECOND_WALK;
}

void next_step_picture(Enemy* e, const WalkerLook& look, const EnemyPass& pass) {
    if (e->work[PICTURE_SWITCH] == SHOW_B_NEXT) {
        e->sprite = picture(pass, look.walking_b);
        e->work[PICTURE_SWITCH] = SHOW_A_NEXT;
    } else {
        e->sprite = picture(pass, look.walking_a);
        e->work[PICTURE_SWITCH] = SHOW_B_NEXT;
    }
    e->work[STEP_COUNTER] = 0;
}

// A floor walker keeps its feet where they were; a ceiling walker turns over instead.
void stand_still(Enemy* e, const WalkerLook& look, const EnemyPass& pass) {
    if (look.on_the_floor)
        e->y += height_of(pass, look.walking_a) - height_of(pass, look.standing);
    else
        e->angle = HALF_TURN;
    e->sprite = picture(pass, look.standing);
}

// Reverses the height shift of stand_still with the same two pictures; another pair here would
// leave a floor walker off its GROUND_Y.
void walk_again(Enemy* e, const WalkerLook& look, const EnemyPass& pass) {
    if (look.on_the_floor)
        e->y += height_of(pass, look.standing) - height_of(pass, look.walking_a);
    else
        e->angle = 0;
    e->sprite = picture(pass, look.walking_a);
}

// Runs in mid-hop too, so a box met on the way down sends the walker up again. With box.y 300 and
// a sprite 40 high the top is 250, which puts the feet at 290, ten pixels above the box. If
// several boxes are met, the last one sets the top.
void start_hop_over_boxes(Enemy* e, const GameState* state) {
    for (const ObstacleBox& box : state->obstacle_boxes) {
        if (meets_box(e, box)) {
            e->work[HOP_STATE] = HOPPING_UP;
            e->work[HOP_TOP] = box.y - e->sprite->h - HOP_CLEARANCE;
        }
    }
}

// Moves two pixels up or down for each pixel walked, and clamps at both ends so that a hop
// finishes exactly on GROUND_Y. A ceiling walker stays ON_THE_GROUND, where this does nothing.
void hop(Enemy* e, std::int32_t s) {
    if (e->work[HOP_STATE] == HOPPING_UP) {
        e->y -= 2 * s;
        if (e->y <= e->work[HOP_TOP]) {
            e->y = e->work[HOP_TOP];
            e->work[HOP_STATE] = HOPPING_DOWN;
        }
    } else if (e->work[HOP_STATE] == HOPPING_DOWN) {
        e->y += 2 * s;
        if (e->y >= e->work[GROUND_Y]) {
            e->y = e->work[GROUND_Y];
            e->work[HOP_STATE] = ON_THE_GROUND;
        }
    }
}

void walk_right(Enemy* e, const WalkerLook& look, const EnemyPass& pass) {
    e->x += pass.scroll_step;
    e->work[STEP_COUNTER] += pass.scroll_step;
    e->work[LEG_DISTANCE] += pass.scroll_step;
    if (e->work[STEP_COUNTER] > WALK_STEP)
        next_step_picture(e, look, pass);
    // The leg distance runs on through the stand, which therefore lasts 200 pixels.
    if (e->work[LEG_DISTANCE] > WALK_LENGTH) {
        // Relies on the order of WalkerLeg, where each stand comes just before its walk: 1 becomes
        // 0, and 3 becomes 2.
        e->phase -= 1;
        stand_still(e, look, pass);
    }
    if (look.on_the_floor)
        start_hop_over_boxes(e, pass.state);
    hop(e, pass.scroll_step);
}

void stand(Enemy* e, const WalkerLook& look, const EnemyPass& pass) {
    e->x -= pass.scroll_step;
    e->work[LEG_DISTANCE] += pass.scroll_step;
    if (e->work[LEG_DISTANCE] <= STAND_UNTIL)
        return;
    // The shot comes before walk_again, while sprite and y still belong to the standing picture.
    fire_enemy_bullet(pass.state, e->x + e->sprite->w / 2, e->y);
    if (e->phase == FIRST_STAND) {
        e->phase = SECOND_WALK;
    } else {
        e->phase = WALK_OFF;
        e->mirrored = MIRRORED;
    }
    walk_again(e, look, pass);
    e->work[STEP_COUNTER] = 0;
    e->work[LEG_DISTANCE] = 0;
}

void walk_off(Enemy* e, const WalkerLook& look, const EnemyPass& pass) {
    e->x -= 2 * pass.scroll_step;
    e->work[STEP_COUNTER] += 2 * pass.scroll_step;
    if (e->work[STEP_COUNTER] > WALK_OFF_STEP)
        next_step_picture(e, look, pass);
    if (e->x < -e->sprite->w)
        retire(e);
}

}  // namespace

void behave_walker(Enemy* e, const EnemyPass& pass) {
    const WalkerLook& look = look_of(e);
    // HOP_TOP needs no start value: hop reads it only while HOPPING_UP, and start_hop_over_boxes
    // sets the two together.
    if (first_time(e)) {
        e->work[STEP_COUNTER] = 0;
        e->work[PICTURE_SWITCH] = SHOW_B_NEXT;
        e->work[LEG_DISTANCE] = 0;
        e->work[HOP_STATE] = ON_THE_GROUND;
        e->work[GROUND_Y] = e->y;
        e->phase = FIRST_WALK;
    }
    if (walking(e))
        walk_right(e, look, pass);
    else if (e->phase == WALK_OFF)
        walk_off(e, look, pass);
    else
        stand(e, look, pass);
}
