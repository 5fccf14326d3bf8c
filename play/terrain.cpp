// The terrain strip and the ground row: set up each life, drawn and scrolled every frame.
#include "play/terrain.h"

#include <initializer_list>

#include "data/angles.h"
#include "data/flags.h"
#include "data/indexes.h"
#include "data/objects.h"
#include "platform/platform.h"

namespace {

// Pixels that are transparent in the tile come out opaque black in the copy.
BITMAP* half_turned(BITMAP* tile) {
    // The copy is the caller's to destroy. create_bitmap leaves its pixels unset and rotate_sprite
    // skips the tile's transparent ones, so without the fill stray bytes would show through.
    // makecol8 looks for black in the palette current at this moment.
    BITMAP* copy = create_bitmap(tile->w, tile->h);
    clear_to_color(copy, makecol8(0, 0, 0));
    rotate_sprite(copy, tile, 0, 0, itofix(HALF_TURN));
    return copy;
}

void scroll_strip(Terrain* t, LevelSwitches* s, std::int32_t scroll_step) {
    // The pattern repeats every two columns.
    const std::int32_t period = 2 * t->tile_a->w;
    t->strip_x -= scroll_step;
    // Wrapping by two columns keeps the alternation in step, as drawing begins with the same kind
    // at strip_x. With tiles 50 wide, -98 less a step of 5 gives -103, which becomes -3. A loop,
    // because scroll_terrain may pass several periods at once.
    while (t->strip_x < -period)
        t->strip_x += period;
    if (!s->strip_ending)
        return;
    // Until the strip is ending, strip_end stays at the right edge and columns keep coming in.
    // From here it moves in step with strip_x, so the same column stays the last.
    t->strip_end -= scroll_step;
    if (t->strip_end < -t->ground_tile->w) {
        s->strip_on = NO;
        s->strip_ending = NO;
    }
}

void scroll_row(Terrain* t, LevelSwitches* s, std::int32_t scroll_step) {
    const std::int32_t period = t->ground_tile->w;
    t->row_x -= scroll_step;
    while (t->row_x < -period)
        t->row_x += period;
    if (!s->row_ending)
        return;
    t->row_end -= scroll_step;
    // The last tile starts left of row_end: with tiles 50 wide and row_end at -51, it is wholly
    // off the screen.
    if (t->row_end < -period) {
        s->row_on = NO;
        s->row_ending = NO;
    }
}

}  // namespace

void set_up_terrain(Terrain* t, DATAFILE* datafile) {
    t->tile_a = bitmap_object(datafile, obj::TERRAIN_A);
    t->tile_b = bitmap_object(datafile, obj::TERRAIN_B);
    t->ground_tile = bitmap_object(datafile, obj::GROUND_TILE);
    t->margin = bitmap_object(datafile, obj::HUD_PANEL)->h;
    t->rotated_a = half_turned(t->tile_a);
    t->rotated_b = half_turned(t->tile_b);
    // With start and end equal, the drawing loops put down nothing until the first scroll moves
    // the start left.
    t->strip_x = platform::screen_w();
    t->strip_end = platform::screen_w();
    t->row_x = platform::screen_w();
    t->row_end = platform::screen_w();
    t->ceiling_limit = t->tile_a->h;
    t->rle_a = get_rle_sprite(t->tile_a);
    t->rle_b = get_rle_sprite(t->tile_b);
    // These read the half-turned bitmaps, which must exist by now.
    t->rle_rotated_a = get_rle_sprite(t->rotated_a);
    t->rle_rotated_b = get_rle_sprite(t->rotated_b);
    t->rle_ground = get_rle_sprite(t->ground_tile);
}

// The tiles taken from the datafile are left alone. The nulls make a second call harmless, as both
// destroy functions accept null.
void free_terrain(Terrain* t) {
    destroy_bitmap(t->rotated_a);
    destroy_bitmap(t->rotated_b);
    t->rotated_a = nullptr;
    t->rotated_b = nullptr;
    for (RLE_SPRITE** rle :
         {&t->rle_a, &t->rle_b, &t->rle_rotated_a, &t->rle_rotated_b, &t->rle_ground}) {
        destroy_rle_sprite(*rle);
        *rle = nullptr;
    }
}

void draw_terrain_strip(BITMAP* bitmap, RLE_SPRITE* tile_a, RLE_SPRITE* tile_b,
                        RLE_SPRITE* rotated_a, RLE_SPRITE* rotated_b, std::int32_t x,
                        std::int32_t end, std::int32_t margin) {
    const std::int32_t floor_top = platform::screen_h() - tile_a->h - margin;
    bool first_kind = true;
    for (; x < end; x += tile_a->w) {
        draw_rle_sprite(bitmap, first_kind ? rotated_a : rotated_b, x, 0);
        // The floor takes the other kind from the one overhead.
        draw_rle_sprite(bitmap, first_kind ? tile_b : tile_a, x, floor_top);
        first_kind = !first_kind;
    }
}

void draw_ground_row(BITMAP* bitmap, RLE_SPRITE* tile, std::int32_t x, std::int32_t end,
                     std::int32_t margin, std::int32_t floor_height) {
    const std::int32_t top = platform::screen_h() - tile->h - margin - floor_height;
    for (; x < end; x += tile->w)
        draw_rle_sprite(bitmap, tile, x, top);
}

void update_terrain(Terrain* t, LevelSwitches* s, BITMAP* bitmap, std::int32_t scroll_step) {
    if (s->strip_on) {
        draw_terrain_strip(bitmap, t->rle_a, t->rle_b, t->rle_rotated_a, t->rle_rotated_b,
                           t->strip_x, t->strip_end, t->margin);
        scroll_strip(t, s, scroll_step);
    }
    if (s->row_on) {
        draw_ground_row(bitmap, t->rle_ground, t->row_x, t->row_end, t->margin, t->tile_a->h);
        scroll_row(t, s, scroll_step);
    }
}

void scroll_terrain(Terrain* t, LevelSwitches* s, std::int32_t distance) {
    if (s->strip_on)
        scroll_strip(t, s, distance);
    if (s->row_on)
        scroll_row(t, s, distance);
}
