// Rocks fly by the scroll clock, which counts on while the landscape stands still: thrown up
// to a random height, they fall off the bottom of the screen.
#include "enemies/rocks.h"

#include <cstdlib>

#include "data/indexes.h"
#include "data/kinds.h"
#include "enemies/behaviour_kit.h"
#include "platform/platform.h"
#include "ticks/ticks.h"

namespace {

enum SpawnerWork { SET_UP, TIME_TO_NEXT_ROCK };
constexpr std::int32_t ROCK_INTERVAL = 20;

enum RockWork { APEX_Y, DIRECTION, FALLING, SPEED_BASE };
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

void throw_rock(Enemy* e, const EnemyPass& pass, std::int32_t ticks) {
    e->work[APEX_Y] = std::rand() % APEX_SPREAD + height_of(pass, obj::TERRAIN_A);
    e->work[DIRECTION] = std::rand() % 2;
    e->work[FALLING] = RISING;
    e->work[SPEED_BASE] = ticks * speed_factor(e->work[APEX_Y]);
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
    const std::int32_t ticks = move_ticks;
    if (first_time(e))
        throw_rock(e, pass, ticks);
    const std::int32_t v = e->work[SPEED_BASE] + ticks;
    e->x += e->work[DIRECTION] == TO_THE_LEFT ? -(v / 2) : v / 2;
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
