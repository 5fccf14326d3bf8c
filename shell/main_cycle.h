// The cycle of the whole run: title menu, new game, lives, back to the title.
#pragma once

#include <allegro.h>

#include "play/level_loop.h"

// Runs title and games until the player quits from the menu or a stopping signal comes.
void main_cycle(DATAFILE* datafile, const LifeOptions& options = {});
