// Rocks fly by the scroll clock, which counts on while the landscape stands still: thrown up
// to a random height, they fall off the bottom of the screen.
//
// A rock's speed was once a count of pixels a frame, set by the ticks of the frame it was
// thrown in; read at sixty frames a second, which is what it was made for, that is a speed
// factor more than the landscape's own speed of a pixel a tick. So a rock flies (factor + 1)
// pixels a tick up or down and half that across, by the ticks that passed, at any frame rate.
#include "enemies/rocks.h"

#include "data/indexes.h"
#include "data/kinds.h"
#include "enemies/behaviour_kit.h"
#include "platform/platform.h"
#include "platform/random_draw.h"
#include "ticks/ticks.h"

namespace {

enum SpawnerWork { SET_UP, TIME_TO_NEXT_ROCK };
constexpr std::int32_t ROCK_INTERVAL = 20;

enum RockWork { APEX_Y, DIRECTION, FALLING, SPEED_FACTOR, HALF_PIXEL_LEFT_OVER };
constexpr std::int32_t TO_THE_LEFT = 0;
constexpr std::int32_t APEX_SPREAD = 400;
constexpr std::int32_t RISING = 0;
constexpr std::int32_t DROPPING = 1;

// The higher the apex (the smaller its y), the faster the rock is thrown.
std::int32_t speed_factor(std::int32_t apex_y) {
    if (apex_y < 125)
        return 4;
    if (apex_y < 250)
        return 3;
    if (apex_y < 375)
        return 2;
    return 1;
}

void throw_rock(Enemy* e, const EnemyPass& pass) {
    e->work[APEX_Y] = draw_random() % APEX_SPREAD + height_of(pass, obj::TERRAIN_A);
    e->work[DIRECTION] = draw_random() % 2;
    e->work[FALLING] = RISING;
    e->work[SPEED_FACTOR] = speed_factor(e->work[APEX_Y]);
    e->work[HALF_PIXEL_LEFT_OVER] = 0;
}

// Half the vertical move, with the odd pixel kept for the next pass.
std::int32_t across(Enemy* e, std::int32_t v) {
    const std::int32_t total = e->work[HALF_PIXEL_LEFT_OVER] + v;
    e->work[HALF_PIXEL_LEFT_OVER] = total % 2;
    return total / 2;
}

}  // namespace

void behave_rock_spawner(Enemy* e, const EnemyPass& pass) {
    if (first_time(e)) {
        e->work[SET_UP] = 0;
        e->work[TIME_TO_NEXT_ROCK] = 0;
    }
    if (pass.scroll_step != 0) {
        retire(e);
        return;
    }
    e->work[TIME_TO_NEXT_ROCK] -= move_ticks;
    if (e->work[TIME_TO_NEXT_ROCK] < 0) {
        release(e, enemy_type::ROCK, e->x, e->y, pass);
        e->work[TIME_TO_NEXT_ROCK] = ROCK_INTERVAL;
    }
}

void behave_rock(Enemy* e, const EnemyPass& pass) {
    if (first_time(e))
        throw_rock(e, pass);
    const std::int32_t v = (e->work[SPEED_FACTOR] + 1) * move_ticks;
    const std::int32_t dx = across(e, v);
    e->x += e->work[DIRECTION] == TO_THE_LEFT ? -dx : dx;
    if (e->work[FALLING] == RISING) {
        if (e->y > e->work[APEX_Y])
            e->y -= v;
        else
            e->work[FALLING] = DROPPING;
    } else {
        e->y += v;
        if (e->y > platform::screen_h())
            retire(e);
    }
}
