// Setting up and shutting down the library, the screen, the sound and the timers.
#pragma once

#include <allegro.h>

#include <optional>

// Sets everything up, the screen with the given set_gfx_mode card at the given scale (the
// scale setting's when none), and loads the datafile; nullptr when the screen mode fails or
// the file is refused, which has been said on standard error.
DATAFILE* init_game(int graphics_card, std::optional<int> scale);

void close_game(DATAFILE* datafile);
