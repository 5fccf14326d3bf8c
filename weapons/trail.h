// The ship's trail of past positions and the options that retrace it.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "data/game_state.h"

// Option 1 stands this many trail entries behind the newest, option 2 as many again.
constexpr std::int32_t OPTION_SPACING = 100;

// After one arrow key has moved the ship: writes its position into as many entries as the
// trail ticks say and moves the options on by as many.
void update_trail(GameState* s);
// Puts the options at their distances behind the newest entry.
void place_options(GameState* s);
// Draws the options with their blinking picture.
void draw_options(GameState* s, BITMAP* buffer, DATAFILE* d);
