// What the game relies on in vexilor.dat: the type of every object and the sizes its code uses.
#pragma once

#include <allegro.h>

#include "data/indexes.h"

namespace catalogue {

// Objects are grouped by type; each range runs from `first` to `last` inclusive.
struct TypeRange {
    int first;
    int last;
    int type;
};

inline constexpr TypeRange type_ranges[] = {
    {obj::GROUND_TILE, obj::TERRAIN_B, DAT_BITMAP},
    {obj::HALT_TUNE, obj::STAGE_TUNE, DAT_MIDI},
    {obj::PALETTE, obj::PALETTE, DAT_PALETTE},
    {obj::SHOT_SOUND, obj::PAUSE_SOUND, DAT_SAMPLE},
};

// The power-up bar pictures hold six cells of 100x22 at x = 100k, k = 1..6.
inline constexpr int BAR_MIN_W = 700;
inline constexpr int BAR_MIN_H = 22;

// No picture is larger than the 800x600 screen the game sets up: the game places, rotates and
// stretches pictures in fixed-point and plain arithmetic that a larger one would overflow.
inline constexpr int PICTURE_MAX_W = 800;
inline constexpr int PICTURE_MAX_H = 600;
// The stars are scattered over the screen above the HUD panel, so at least one row must stay.
inline constexpr int PANEL_MAX_H = PICTURE_MAX_H - 1;

// The Allegro type id expected at `index`, or 0 for an index outside the catalogue.
int object_type(int index);

// -1 when `data` fits the catalogue, else the first index that does not: an object of the
// wrong type or shape, or the first missing index. Objects past the catalogue are ignored.
int first_bad_object(const DATAFILE* data);

}  // namespace catalogue
