// The scrolling terrain: the ceiling-and-floor strip and the ground row standing on it.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "play/level_switches.h"

struct Terrain {
    BITMAP* tile_a;
    BITMAP* tile_b;
    BITMAP* rotated_a;
    BITMAP* rotated_b;
    BITMAP* ground_tile;
    std::int32_t margin;  // the panel's height: the bottom of all terrain
    std::int32_t strip_x;
    std::int32_t strip_end;
    std::int32_t row_x;
    std::int32_t row_end;
    std::int32_t ceiling_limit;
    // The five tiles as run-length sprites, which draw the same pixels as draw_sprite many
    // times faster: the terrain covers a fifth of the screen in every frame.
    RLE_SPRITE* rle_a;
    RLE_SPRITE* rle_b;
    RLE_SPRITE* rle_rotated_a;
    RLE_SPRITE* rle_rotated_b;
    RLE_SPRITE* rle_ground;
};

// Takes the tiles and the panel from the datafile, makes the two half-turned tiles and puts
// both terrains beyond the right edge.
void set_up_terrain(Terrain* terrain, DATAFILE* datafile);
// Frees what set_up_terrain made: the half-turned tiles and the five run-length tiles.
void free_terrain(Terrain* terrain);

// Columns from x while x < end: half-turned tiles along the top, upright ones on the floor
// row, the two kinds alternating.
void draw_terrain_strip(BITMAP* bitmap, RLE_SPRITE* tile_a, RLE_SPRITE* tile_b,
                        RLE_SPRITE* rotated_a, RLE_SPRITE* rotated_b, std::int32_t x,
                        std::int32_t end, std::int32_t margin);
// Tiles from x while x < end, standing `floor_height` above the bottom margin.
void draw_ground_row(BITMAP* bitmap, RLE_SPRITE* tile, std::int32_t x, std::int32_t end,
                     std::int32_t margin, std::int32_t floor_height);

// Draws and scrolls whichever terrain is switched on, and switches a terrain off once its
// end has scrolled out.
void update_terrain(Terrain* terrain, LevelSwitches* switches, BITMAP* bitmap,
                    std::int32_t scroll_step);
// Scrolls whichever terrain is switched on by `distance` pixels without drawing it, as that
// many frames of a pixel each would, a terrain leaving once its end has scrolled out.
void scroll_terrain(Terrain* terrain, LevelSwitches* switches, std::int32_t distance);
