// The heads-up display at the bottom of each frame, and the numbered screenshots.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>

#include "play/reset_game_state.h"

// The panel along the bottom of the screen, as a run-length sprite (the panel is as wide as
// the screen, drawn in every frame); the power-up bar is drawn over it.
void draw_hud_panel(BITMAP* bitmap, RLE_SPRITE* panel);
// Spare lives, score and hi-score over the panel; the hi-score follows the score at once.
void draw_hud_numbers(BITMAP* bitmap, GameState* state);

// "vexilor%d%d%d.bmp" of number / 100, its tens and its units: vexilor000.bmp, vexilor1234.bmp.
std::string screenshot_name(std::int32_t number);
// Writes the bitmap with the palette under that name; a file that cannot be written is lost.
void save_screenshot(std::int32_t number, BITMAP* bitmap, RGB* palette);
