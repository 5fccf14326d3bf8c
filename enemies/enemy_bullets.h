// Enemy bullets: fired at the ship along a straight path worked out once, then moved along it.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "data/game_state.h"

constexpr std::int32_t BULLET_IN_FLIGHT = -1;
// The most points a path can hold: its y table is one shorter than its x table.
constexpr std::int32_t MAX_PATH_POINTS = BULLET_PATH_Y_POINTS;

// The first slot not in flight, or -1 when all twenty are.
int find_free_enemy_bullet(const GameState* state);
// Fires from (x0, y0) through the ship's centre on to the screen's edge; a shot with no free
// slot, or fired from the ship's very centre, is lost.
void fire_enemy_bullet(GameState* state, std::int32_t x0, std::int32_t y0);
// Bresenham's line from (x1, y1) to (x2, y2), both ends included, into the slot's path. A
// line longer than the path can hold keeps its first MAX_PATH_POINTS points.
void trace_bullet_path(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       EnemyBullet* slot);
// Draws every bullet where it stands, then moves it two path points for each of `ticks` move
// ticks, freeing it once its path runs out or it leaves the screen.
void draw_and_move_enemy_bullets(GameState* state, BITMAP* buffer, BITMAP* bullet,
                                 std::int32_t ticks);
