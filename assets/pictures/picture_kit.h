// Drawing helpers shared by the code-drawn pictures: gradients, dithering, polygons and frames.
#pragma once

#include <allegro.h>

#include <string>

namespace pictures {

// A run of palette shades, darkest first.
struct Ramp {
    int first;
    int shades;
};

// Fills rows y0..y1 of the rectangle x0..x1 with the ramp, from its last shade at the top to its
// first at the bottom when `light_on_top`, else the other way round; banded, no dithering.
void vertical_gradient(BITMAP* bmp, int x0, int y0, int x1, int y1, Ramp ramp, bool light_on_top);

// The 4x4 ordered-dither threshold of (x, y), 0..15, for blending two shades without noise.
int dither_threshold(int x, int y);

// Rows y0..y1 of the rectangle x0..x1 run smoothly through the ramp from its first shade at the
// top to its last at the bottom, neighbouring shades mixed by ordered dithering.
void dithered_gradient(BITMAP* bmp, int x0, int y0, int x1, int y1, Ramp ramp);

// Shade `position` (0..ramp.shades-1 in sixteenths, so 16 * shades - 1 at most) of the ramp at
// pixel (x, y), dithered between its two neighbouring shades.
int dithered_shade(Ramp ramp, int position, int x, int y);

// A closed polygon filled with `fill` and edged with `edge`; points as x0, y0, x1, y1, ...
void edged_polygon(BITMAP* bmp, const int* points, int count, int fill, int edge);

// A raised (or, when `sunken`, pressed-in) rectangle: face colour inside, a light edge on the
// top and left, a dark edge on the bottom and right, and a dark outline round it all.
void bevel_box(BITMAP* bmp, int x0, int y0, int x1, int y1, Ramp ramp, bool sunken);

// One line of the built-in font centred on `centre_x`, with a one-pixel shadow down and right
// (none when `shadow` is -1).
void centred_label(BITMAP* bmp, const std::string& text, int centre_x, int y, int colour,
                   int shadow);

}  // namespace pictures
