// Aiming, tracing and moving the enemies' bullets.
#include "enemies/enemy_bullets.h"

#include <cstdlib>

#include "platform/platform.h"

namespace {

// Two points for each pixel the landscape scrolls: 400 points a second.
constexpr std::int32_t POINTS_PER_MOVE_TICK = 2;

// Pushes the aim point on by whole steps of `delta` until it reaches the edge the bullet
// flies toward; returns how many steps that took.
std::int32_t steps_to_edge(std::int32_t from, std::int32_t* aim, std::int32_t delta,
                           std::int32_t far_edge) {
    std::int32_t n = 0;
    if (from > *aim) {
        while (*aim > 0) {
            *aim += delta;
            ++n;
        }
    } else if (from < *aim) {
        while (*aim < far_edge) {
            *aim += delta;
            ++n;
        }
    }
    return n;
}

bool off_screen(std::int32_t x, std::int32_t y) {
    return x < 0 || y < 0 || x > platform::screen_w() || y > platform::screen_h();
}

}  // namespace

int find_free_enemy_bullet(const GameState* state) {
    for (int k = 0; k < ENEMY_BULLET_SLOTS; ++k)
        if (state->enemy_bullets[k].active != BULLET_IN_FLIGHT)
            return k;
    return -1;
}

void fire_enemy_bullet(GameState* state, std::int32_t x0, std::int32_t y0) {
    const int k = find_free_enemy_bullet(state);
    if (k < 0)
        return;
    EnemyBullet* b = &state->enemy_bullets[k];
    b->active = BULLET_IN_FLIGHT;
    const BITMAP* ship = state->ship_sprite_level;
    std::int32_t tx = state->ship_x + ship->w / 2;
    std::int32_t ty = state->ship_y + ship->h / 2;
    const std::int32_t dx = tx - x0;
    const std::int32_t dy = ty - y0;
    if (std::abs(dx) > std::abs(dy)) {
        ty += steps_to_edge(x0, &tx, dx, platform::screen_w()) * dy;
    } else {
        if (y0 == ty) {
            // Fired from the ship's very centre: there is nowhere to aim.
            b->active = FREE_BULLET;
            return;
        }
        tx += steps_to_edge(y0, &ty, dy, platform::screen_h()) * dx;
    }
    b->x = x0;
    b->y = y0;
    b->step = 1;
    trace_bullet_path(x0, y0, tx, ty, b);
}

void trace_bullet_path(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       EnemyBullet* slot) {
    const std::int32_t ax = std::abs(x2 - x1);
    const std::int32_t ay = std::abs(y2 - y1);
    const std::int32_t sx = x2 < x1 ? -1 : 1;
    const std::int32_t sy = y2 < y1 ? -1 : 1;
    const bool x_major = ax >= ay;
    const std::int32_t longer = x_major ? ax : ay;
    const std::int32_t shorter = x_major ? ay : ax;
    const std::int32_t straight_x = x_major ? sx : 0;
    const std::int32_t straight_y = x_major ? 0 : sy;
    // A longer line would leave the screen long before its last points could be reached.
    slot->path_len = longer + 1 < MAX_PATH_POINTS ? longer + 1 : MAX_PATH_POINTS;
    std::int32_t e = 2 * shorter - longer;
    std::int32_t x = x1;
    std::int32_t y = y1;
    for (std::int32_t i = 0; i < slot->path_len; ++i) {
        slot->path_x[i] = x;
        slot->path_y[i] = y;
        if (e < 0) {
            x += straight_x;
            y += straight_y;
            e += 2 * shorter;
        } else {
            x += sx;
            y += sy;
            e += 2 * (shorter - longer);
        }
    }
}

void draw_and_move_enemy_bullets(GameState* state, BITMAP* buffer, BITMAP* bullet,
                                 std::int32_t ticks) {
    for (EnemyBullet& b : state->enemy_bullets) {
        if (b.active == FREE_BULLET)
            continue;
        draw_sprite(buffer, bullet, b.x, b.y);
        b.step += POINTS_PER_MOVE_TICK * ticks;
        if (b.step >= b.path_len) {
            b.active = FREE_BULLET;
        } else {
            b.x = b.path_x[b.step - 1];
            b.y = b.path_y[b.step - 1];
        }
        if (off_screen(b.x, b.y))
            b.active = FREE_BULLET;
    }
}
