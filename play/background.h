// The black sky with its two layers of stars.
#pragma once

#include <allegro.h>

#include <cstdint>

constexpr int STAR_COUNT = 20;

struct Star {
    std::int32_t x;
    std::int32_t y;
    std::int32_t colour;
};

struct StarField {
    Star steady_stars[STAR_COUNT];
    Star twinkling_stars[STAR_COUNT];
};

// Scatters both layers over the sky above the panel, `panel_h` high, drawing from the game's
// counted rand().
void place_stars(StarField* stars, int panel_h);

// A star's colour component from one draw of rand(), folded into 0..511: makecol8 picks the
// same palette entry for it as for the unfolded 200 + 50 x draw, which can overflow an int.
int star_component(int draw);

// Draws the steady stars and, now and then, the twinkling ones; then moves both left by
// `scroll_step` unless `moving` is false.
void draw_stars(StarField* stars, BITMAP* bitmap, std::int32_t scroll_step, bool moving);

// Where a star at x lands after moving left by `step`, wrapping so that its 2x2 block stays
// on a screen `screen_w` wide.
std::int32_t star_x_after(std::int32_t x, std::int32_t step, int screen_w);
