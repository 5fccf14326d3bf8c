// Setting up and shutting down the library, the screen, the sound and the timers.
#pragma once

#include <allegro.h>

// Sets everything up and loads the datafile; nullptr when the screen mode or the file fails.
DATAFILE* init_game();

// Shows why a loaded datafile is not the game's and releases what init_game set up.
void reject_datafile(DATAFILE* datafile, int bad_index);

void close_game(DATAFILE* datafile);
