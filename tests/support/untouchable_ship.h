// A ship nothing can touch, for lives that must run without input for as long as a test or a
// soak needs.
#pragma once

#include <allegro.h>

#include <initializer_list>

#include "data/indexes.h"
#include "data/objects.h"

// Clears the three ship pictures to the transparent index: a ship without a solid pixel is
// touched by nothing under the game's own rules.
inline void make_ship_untouchable(DATAFILE* data) {
    for (int ship : {obj::SHIP_LEVEL, obj::SHIP_UP, obj::SHIP_DOWN})
        clear_to_color(bitmap_object(data, ship), 0);
}
