// The heads-up display at the bottom of each frame.
#pragma once

#include <allegro.h>

#include "data/game_state.h"

// The panel along the bottom of the screen, as a run-length sprite (the panel is as wide as
// the screen, drawn in every frame); the power-up bar is drawn over it.
void draw_hud_panel(BITMAP* bitmap, RLE_SPRITE* panel);
// Spare lives, score and hi-score over the panel; the hi-score follows the score at once, but
// for a practice game, which says it is practice and leaves the hi-score as it stood.
void draw_hud_numbers(BITMAP* bitmap, GameState* state, bool practice);
