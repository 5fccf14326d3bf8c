// Readying the game record for a new game or a new life.
#pragma once

#include <allegro.h>

#include "data/game_state.h"

// Readies the record for a life: creates it (with `new`) when `state` is null, starts a new
// game when `new_game` is true, and always resets what one life owns. Returns the record.
GameState* reset_game_state(DATAFILE* datafile, GameState* state, bool new_game);
