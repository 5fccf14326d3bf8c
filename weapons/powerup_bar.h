// The power-up bar: its cursor, the take key that buys the power-up under it, and its cells.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "data/game_state.h"

namespace powerup_cell {
constexpr std::int32_t NONE = 0;
constexpr std::int32_t SPEED = 1;
constexpr std::int32_t MISSILE = 2;
constexpr std::int32_t DOUBLE = 3;
constexpr std::int32_t LASER = 4;
constexpr std::int32_t OPTION = 5;
constexpr std::int32_t SHIELD = 6;
}  // namespace powerup_cell

// One cell on, from the last cell round to the first; from none to the first.
void advance_powerup_cursor(GameState* s);
// Draws which cells are taken and the selected one, on the HUD panel.
void draw_powerup_bar(GameState* s, BITMAP* buffer, DATAFILE* d);
// Buys the power-up under the cursor unless it is at its limit (the take key, held).
void take_powerup(GameState* s);
// The next-cell key, held: moves the cursor at most once per key-repeat interval.
void next_powerup(GameState* s);
