// The boss: indestructible until it stands at its post, then volleys of four between moves of
// random length up or down towards the ship; and its projectiles.
#include "enemies/boss.h"

#include "data/flags.h"
#include "data/indexes.h"
#include "data/kinds.h"
#include "enemies/behaviour_kit.h"
#include "platform/platform.h"
#include "platform/random_draw.h"

namespace {

// A phase ends by writing the next one to e->phase, which first acts on the following pass.
// ENTERING leads to VOLLEY, and VOLLEY to a move; a move reverses at the edge or, its travel
// spent, gives way to PAUSING, which returns to VOLLEY.
enum BossPhase : std::int32_t { ENTERING, MOVING_UP, MOVING_DOWN, PAUSING, VOLLEY };
// TRAVEL_OR_PAUSE counts down while the boss travels, then up again during the pause.
enum BossWork { SET_UP, TRAVEL_OR_PAUSE };
constexpr std::int32_t POST_MARGIN = 30;
constexpr std::int32_t PAUSE_LENGTH = 40;
constexpr std::int32_t TRAVEL_BASE = 150;
constexpr std::int32_t TRAVEL_SPREAD = 200;
constexpr std::int32_t MUZZLE_INSET = 20;

std::int32_t post_x(const Enemy* e) {
    return platform::screen_w() - e->sprite->w - POST_MARGIN;
}

// The lowest top edge that keeps the boss above the bottom panel.
std::int32_t lowest_y(const Enemy* e, const EnemyPass& pass) {
    return platform::screen_h() - height_of(pass, obj::HUD_PANEL) - e->sprite->h;
}

void enter(Enemy* e, std::int32_t s) {
    const std::int32_t post = post_x(e);
    if (e->x <= post)
        return;
    e->x -= s;
    // The last step may overshoot: with the post at 490 and a step of 4, 492 becomes 488 and is
    // put back to 490.
    if (e->x <= post) {
        e->x = post;
        e->destructible = YES;
        e->phase = VOLLEY;
    }
}

void move_up(Enemy* e, std::int32_t s) {
    e->y -= s;
    e->work[TRAVEL_OR_PAUSE] -= s;
    // The edge is tested before the travel, so a boss that reaches it turns round and carries the
    // rest of its travel into the other direction.
    if (e->y < 0) {
        e->y = 0;
        e->phase = MOVING_DOWN;
    } else if (e->work[TRAVEL_OR_PAUSE] < 0) {
        e->phase = PAUSING;
    }
}

void move_down(Enemy* e, const EnemyPass& pass) {
    const std::int32_t lowest = lowest_y(e, pass);
    e->y += pass.scroll_step;
    e->work[TRAVEL_OR_PAUSE] -= pass.scroll_step;
    if (e->y > lowest) {
        e->y = lowest;
        e->phase = MOVING_UP;
    } else if (e->work[TRAVEL_OR_PAUSE] < 0) {
        e->phase = PAUSING;
    }
}

void hold_still(Enemy* e, std::int32_t s) {
    // The count resumes from what the travel left below zero. With a step of 2, a travel of 150
    // ends at -2 after 76 passes, and 22 more bring it to 42, the first value above 40.
    e->work[TRAVEL_OR_PAUSE] += s;
    if (e->work[TRAVEL_OR_PAUSE] > PAUSE_LENGTH)
        e->phase = VOLLEY;
}

// Four projectiles, top to bottom: two from the inset corners and two from the nose.
void fire_volley(Enemy* e, const EnemyPass& pass) {
    const std::int32_t x = e->x, y = e->y, h = e->sprite->h;
    const std::int32_t shot_h = height_of(pass, obj::BOSS_SHOT);
    // With h 100 and shot_h 10, the four tops lie 20, 33, 56 and 70 below y.
    release(e, enemy_type::BOSS_SHOT, x + MUZZLE_INSET, y + MUZZLE_INSET, pass);
    release(e, enemy_type::BOSS_SHOT, x, y + h / 3, pass);
    release(e, enemy_type::BOSS_SHOT, x, y + 2 * (h / 3) - shot_h, pass);
    release(e, enemy_type::BOSS_SHOT, x + MUZZLE_INSET, y + h - shot_h - MUZZLE_INSET, pass);
}

void volley(Enemy* e, const EnemyPass& pass) {
    const GameState* state = pass.state;
    e->work[TRAVEL_OR_PAUSE] = draw_random() % TRAVEL_SPREAD + TRAVEL_BASE;
    const std::int32_t ship_centre = state->ship_y + state->ship_sprite_level->h / 2;
    // Level centres count as the ship being below, so a tie sends the boss down.
    e->phase = ship_centre >= e->y + e->sprite->h / 2 ? MOVING_DOWN : MOVING_UP;
    fire_volley(e, pass);
}

}  // namespace

void behave_boss(Enemy* e, const EnemyPass& pass) {
    if (first_time(e)) {
        e->work[SET_UP] = 0;
        e->phase = ENTERING;
    }
    switch (e->phase) {
        case ENTERING:
            enter(e, pass.scroll_step);
            break;
        case MOVING_UP:
            move_up(e, pass.scroll_step);
            break;
        case MOVING_DOWN:
            move_down(e, pass);
            break;
        case PAUSING:
            hold_still(e, pass.scroll_step);
            break;
        case VOLLEY:
            volley(e, pass);
            break;
    }
}

void behave_boss_shot(Enemy* e, const EnemyPass& pass) {
    e->x -= 2 * pass.scroll_step;
    leave_on_the_left(e);
}
