// Setting up and shutting down the library, the screen, the sound and the timers.
#pragma once

#include <allegro.h>

// Sets everything up, the screen with the given set_gfx_mode card, and loads the datafile;
// nullptr when the screen mode fails or the file is refused, which has been said on standard
// error.
DATAFILE* init_game(int graphics_card);

void close_game(DATAFILE* datafile);
