// The hopper: hops right or fast left as the ship's place decides, hangs at each peak, lands
// on the ground or on a column.
#include "enemies/hoppers.h"

#include "data/indexes.h"
#include "enemies/behaviour_kit.h"
#include "platform/random_draw.h"

namespace {

enum HopperWork { MOTION, GROUND_Y, PEAK_Y, ANIMATION_PICTURE, JUMPS_LEFT, PAUSE };

// The motion word is a sum of these bits.
constexpr std::int32_t LEFT_FAST = 8;
constexpr std::int32_t RIGHT = 4;
constexpr std::int32_t FALLING = 2;
constexpr std::int32_t RISING = 1;

constexpr std::int32_t FIRST_PEAK = 200;
constexpr std::int32_t PEAK_BASE = 150;
constexpr std::int32_t PEAK_SPREAD = 50;
constexpr std::int32_t HANG_AT_PEAK = 50;
constexpr std::int32_t NO_PAUSE = -1;
constexpr std::int32_t JUMPS = 5;
// A hopper this far past the ship's right edge, or farther, hops back to the left.
constexpr std::int32_t RIGHT_OF_SHIP = 50;
constexpr std::int32_t ANIMATION_STEP = 20;

const int PICTURES[] = {obj::HOPPER_2, obj::HOPPER_3, obj::HOPPER_4, obj::HOPPER_1};
constexpr std::int32_t PICTURE_COUNT = sizeof PICTURES / sizeof PICTURES[0];

void set_up(Enemy* e) {
    e->work[MOTION] = RIGHT + RISING;
    e->work[GROUND_Y] = e->y;
    e->work[PEAK_Y] = e->y - FIRST_PEAK;
    e->work[ANIMATION_PICTURE] = 0;
    e->work[JUMPS_LEFT] = JUMPS;
    e->work[PAUSE] = NO_PAUSE;
    e->phase = 0;
}

void hang(Enemy* e, std::int32_t s) {
    if (e->work[PAUSE] == NO_PAUSE)
        return;
    e->work[PAUSE] -= s;
    if (e->work[PAUSE] < 0) {
        e->work[PAUSE] = NO_PAUSE;
        e->work[MOTION] += FALLING;
    }
}

bool lands_on_a_box(const Enemy* e, const GameState* state) {
    for (const ObstacleBox& box : state->obstacle_boxes)
        if (meets_box(e, box))
            return true;
    return false;
}

// A landing on a column keeps the height it was met at; only the ground snaps.
bool landed(Enemy* e, const GameState* state) {
    if (lands_on_a_box(e, state))
        return true;
    if (e->y < e->work[GROUND_Y])
        return false;
    e->y = e->work[GROUND_Y];
    return true;
}

void take_off(Enemy* e, const EnemyPass& pass) {
    e->work[JUMPS_LEFT] -= 1;
    const GameState* state = pass.state;
    const bool short_of_the_ship =
        e->x < state->ship_x + state->ship_sprite_level->w + RIGHT_OF_SHIP;
    if (e->work[JUMPS_LEFT] >= 0 && short_of_the_ship)
        e->work[MOTION] = RIGHT + RISING;
    else
        e->work[MOTION] = LEFT_FAST + RISING;
    e->work[PEAK_Y] = e->y - draw_random() % PEAK_SPREAD - PEAK_BASE;
}

void fall(Enemy* e, const EnemyPass& pass) {
    e->y += 2 * pass.scroll_step;
    if (landed(e, pass.state))
        take_off(e, pass);
}

void rise(Enemy* e, std::int32_t s) {
    e->y -= 2 * s;
    if (e->y < e->work[PEAK_Y]) {
        e->y = e->work[PEAK_Y];
        e->work[PAUSE] = HANG_AT_PEAK;
        e->work[MOTION] -= RISING;
    }
}

// Each bit is tested on the motion as it stood at the start of the pass, so a landing does
// not rise in the same pass.
void move(Enemy* e, const EnemyPass& pass) {
    std::int32_t m = e->work[MOTION];
    if (m >= LEFT_FAST) {
        e->x -= 2 * pass.scroll_step;
        m -= LEFT_FAST;
    }
    if (m >= RIGHT) {
        e->x += pass.scroll_step;
        m -= RIGHT;
    }
    if (m >= FALLING) {
        fall(e, pass);
        m -= FALLING;
    }
    if (m >= RISING)
        rise(e, pass.scroll_step);
}

void animate(Enemy* e, const EnemyPass& pass) {
    if (e->phase <= ANIMATION_STEP)
        return;
    e->sprite = picture(pass, PICTURES[e->work[ANIMATION_PICTURE]]);
    e->phase = 0;
    e->work[ANIMATION_PICTURE] = (e->work[ANIMATION_PICTURE] + 1) % PICTURE_COUNT;
}

}  // namespace

void behave_hopper(Enemy* e, const EnemyPass& pass) {
    if (first_time(e))
        set_up(e);
    e->phase += pass.scroll_step;
    hang(e, pass.scroll_step);
    move(e, pass);
    animate(e, pass);
    if (e->work[JUMPS_LEFT] < 0 && e->x < -e->sprite->w)
        retire(e);
}
