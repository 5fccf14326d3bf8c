// What the level loop hands to the weapon steps each frame: where they draw, what they hit.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "enemies/enemy.h"
#include "weapons/kill_table.h"

struct WeaponStep {
    BITMAP* buffer;  // the frame being drawn
    DATAFILE* datafile;
    BITMAP* ship_bitmap;  // the picture that stands for the ship this frame
    Enemy* enemies;       // list head
    KillRecord* kill_table;
    std::int32_t travel;    // fine ticks read once this frame: how far everything moves
    std::int32_t strip_on;  // nonzero while the terrain strip, and so its floor, is in play
    std::int32_t strip_x;   // the strip's left edge
};
