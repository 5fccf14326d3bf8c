// What every enemy behaviour reads in one pass over the list.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "data/game_state.h"

// The record of the game, the datafile's pictures, and the two distances of this pass: the
// enemy clock (enemy_ticks at the start of the pass), by which free flyers move, and the
// landscape's scroll step, by which everything that travels with the landscape moves.
struct EnemyPass {
    GameState* state;
    DATAFILE* datafile;
    std::int32_t enemy_clock;
    std::int32_t scroll_step;
};
