// The player's ship: steering within its bounds, the hit and crash tests, and the explosion
// that ends a life.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "data/game_state.h"
#include "enemies/enemy.h"
#include "weapons/kill_table.h"

constexpr std::int32_t HIT_COUNTDOWN = 33333;
constexpr std::int32_t CRASH_COUNTDOWN = 3333;

// The ship lives while its explosion countdown is 0.
inline bool ship_alive(const GameState* state) {
    return state->death_countdown == 0;
}

// The arrow keys held: each moves the ship by trail_ticks within its bounds and writes the
// trail; up and down choose the climbing or diving picture, neither or both the level one.
void steer_ship(GameState* state, BITMAP** ship_bitmap, std::int32_t ceiling_limit,
                std::int32_t panel_h);

// Nonzero when an enemy or an enemy bullet touches the ship's pixels. A touched enemy scores
// and is destroyed, if it can be; a touching bullet is removed.
std::int32_t ship_hit_test(GameState* state, Enemy* enemies, BITMAP* ship_bitmap,
                           BITMAP* bullet_bitmap, KillRecord* kill_table);

// True when the terrain strip is in play and the ship has sunk into its floor row.
bool ship_crashed(const GameState* state, const BITMAP* ship_bitmap, std::int32_t strip_x,
                  std::int32_t floor_top);

// Starts the explosion: the countdown, the music silenced, the ship-lost sample.
void start_ship_explosion(GameState* state, std::int32_t countdown, const SAMPLE* ship_lost);

// One frame of the explosion: its picture by the countdown, then the countdown falls by the
// time since the explosion began. True once the countdown has run out (the life ends).
bool ship_explosion_step(GameState* state, BITMAP** ship_bitmap, DATAFILE* datafile);
