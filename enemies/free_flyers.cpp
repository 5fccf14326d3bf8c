// Loopers, the homing flyer and the bobbing flyer, all timed by the enemy clock.
#include "enemies/free_flyers.h"

#include "data/angles.h"
#include "data/indexes.h"
#include "data/kinds.h"
#include "enemies/behaviour_kit.h"
#include "platform/platform.h"

namespace {

// The legs of a looper's path.
enum LooperLeg : std::int32_t {
    FIRST_RUN_LEFT,
    CLIMB_OR_DIVE_BACK,
    SECOND_RUN_LEFT,
    CHASE_THE_SHIP,
    CLIMB_OR_DIVE_AWAY,
    STRAIGHT_RIGHT
};

constexpr std::int32_t FIRST_TURN_X = 350;
constexpr std::int32_t SECOND_TURN_X = 150;
constexpr std::int32_t RISER_TURN_Y = 370;
constexpr std::int32_t DIVER_TURN_Y = 160;

// A rising looper climbs where a diving one dives; `vertical` is the sign of its y moves.
struct Looper {
    std::int32_t vertical;
    std::int32_t turn_y;
};

Looper looper_of(const Enemy* e) {
    if (e->type == enemy_type::RISING_LOOPER)
        return {-1, RISER_TURN_Y};
    return {1, DIVER_TURN_Y};
}

// How far the ship lies ahead in the looper's vertical direction (negative: behind).
std::int32_t ship_ahead(const Enemy* e, const Looper& l, const GameState* state) {
    return l.vertical * (state->ship_y - e->y);
}

void fly_leg(Enemy* e, const Looper& l, const EnemyPass& pass) {
    const std::int32_t step = 2 * pass.enemy_clock;
    switch (e->phase) {
        case FIRST_RUN_LEFT:
            e->x -= step;
            if (e->x < FIRST_TURN_X)
                e->phase = CLIMB_OR_DIVE_BACK;
            break;
        case CLIMB_OR_DIVE_BACK:
            e->x += step;
            e->y += l.vertical * step;
            if (l.vertical * (e->y - l.turn_y) > 0)
                e->phase = SECOND_RUN_LEFT;
            break;
        case SECOND_RUN_LEFT:
            e->x -= step;
            if (e->x < SECOND_TURN_X)
                e->phase = ship_ahead(e, l, pass.state) > 0 ? CHASE_THE_SHIP : CLIMB_OR_DIVE_AWAY;
            break;
        case CHASE_THE_SHIP:
            e->x += step;
            if (ship_ahead(e, l, pass.state) > step) {
                e->y += l.vertical * step;
            } else {
                e->y = pass.state->ship_y;
                e->phase = STRAIGHT_RIGHT;
            }
            break;
        case CLIMB_OR_DIVE_AWAY:
            e->x += step;
            e->y += l.vertical * step;
            break;
        case STRAIGHT_RIGHT:
            e->x += step;
            break;
    }
}

// A rising looper winds its angle back to a full turn at 0 or below, a diving one only at
// exactly 0, so a diver's angle may run on below 0.
void spin(Enemy* e, std::int32_t t) {
    const bool wind = e->type == enemy_type::RISING_LOOPER ? e->angle <= 0 : e->angle == 0;
    if (wind)
        e->angle = FULL_TURN;
    e->angle -= 2 * t;
}

bool looper_gone(const Enemy* e) {
    const bool past_edge =
        e->type == enemy_type::RISING_LOOPER ? e->y < -e->sprite->h : e->y > platform::screen_h();
    return past_edge || (e->phase == STRAIGHT_RIGHT && e->x > platform::screen_w());
}

// The bobbing flyer's work words.
enum BobberWork { DIRECTION, TOP_LINE, BOTTOM_LINE, TENTHS_LEFT_OVER };
constexpr std::int32_t BOB_UP = 1;
constexpr std::int32_t BOB_DOWN = 2;
constexpr std::int32_t BOB_REACH = 60;
// 1.3 pixels a tick, counted in tenths so that no pass throws a fraction away.
constexpr std::int32_t BOBBER_TENTHS_PER_TICK = 13;
constexpr std::int32_t TENTHS = 10;

// Pictures by the distance covered since the last turning line, in bands of 20 pixels; going
// down shows the middle two the other way round.
int bobber_picture(std::int32_t d, bool going_up) {
    if (d < 20)
        return obj::BOBBER_NEAR;
    if (d < 40)
        return going_up ? obj::BOBBER_3 : obj::BOBBER_2;
    if (d < 60)
        return going_up ? obj::BOBBER_2 : obj::BOBBER_3;
    return obj::BOBBER_FAR;
}

void bob_up(Enemy* e, const EnemyPass& pass) {
    e->y -= pass.enemy_clock;
    if (e->y <= e->work[TOP_LINE]) {
        e->y = e->work[TOP_LINE];
        e->work[DIRECTION] = BOB_DOWN;
    }
    e->sprite = picture(pass, bobber_picture(e->y - e->work[TOP_LINE], true));
}

void bob_down(Enemy* e, const EnemyPass& pass) {
    e->y += pass.enemy_clock;
    if (e->y >= e->work[BOTTOM_LINE]) {
        e->y = e->work[BOTTOM_LINE];
        e->work[DIRECTION] = BOB_UP;
    }
    e->sprite = picture(pass, bobber_picture(e->work[BOTTOM_LINE] - e->y, false));
}

}  // namespace

void behave_looper(Enemy* e, const EnemyPass& pass) {
    const Looper l = looper_of(e);
    fly_leg(e, l, pass);
    spin(e, pass.enemy_clock);
    leave_on_the_left(e);
    if (looper_gone(e))
        retire(e);
}

void behave_homing_flyer(Enemy* e, const EnemyPass& pass) {
    constexpr std::int32_t LEVEL = 0, CLIMBING = 32, DIVING = 96;
    const std::int32_t ship_y = pass.state->ship_y;
    e->x -= pass.enemy_clock;
    if (distance(ship_y, e->y) < pass.enemy_clock) {
        e->y = ship_y;
        e->angle = LEVEL;
        e->x -= pass.enemy_clock;
    } else if (e->y > ship_y) {
        e->y -= pass.enemy_clock;
        e->angle = CLIMBING;
    } else if (e->y < ship_y) {
        e->y += pass.enemy_clock;
        e->angle = DIVING;
    }
    leave_on_the_left(e);
}

void behave_bobber(Enemy* e, const EnemyPass& pass) {
    if (first_time(e)) {
        e->work[DIRECTION] = BOB_UP;
        e->work[TOP_LINE] = e->y - BOB_REACH;
        e->work[BOTTOM_LINE] = e->y + BOB_REACH;
        e->work[TENTHS_LEFT_OVER] = 0;
    }
    const std::int32_t tenths =
        e->work[TENTHS_LEFT_OVER] + BOBBER_TENTHS_PER_TICK * pass.enemy_clock;
    e->x -= tenths / TENTHS;
    e->work[TENTHS_LEFT_OVER] = tenths % TENTHS;
    if (e->work[DIRECTION] == BOB_UP)
        bob_up(e, pass);
    else
        bob_down(e, pass);
    leave_on_the_left(e);
}
