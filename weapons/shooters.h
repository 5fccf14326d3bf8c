// Where the ship and each option fire their shots, missiles and beams from.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "data/game_state.h"

constexpr int SHIP_SHOOTER = 0;

struct Emitters {
    // Forward shots and the laser beam leave from here; the beam is centred on forward_y.
    std::int32_t forward_x;
    std::int32_t forward_y;
    std::int32_t diagonal_x;
    std::int32_t diagonal_y;
    std::int32_t missile_x;
    std::int32_t missile_y;
};

// Shooter 0 is the ship, sized by `ship_bitmap` as it stands now; shooter k is option k at
// its trail entry, always sized by `option_bitmap`.
Emitters shooter_emitters(const GameState* s, int shooter, const BITMAP* ship_bitmap,
                          const BITMAP* option_bitmap);
