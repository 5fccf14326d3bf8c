// Drawing helpers shared by the code-drawn pictures: gradients, frames and shaded lettering.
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

// A raised (or, when `sunken`, pressed-in) rectangle: face colour inside, a light edge on the
// top and left, a dark edge on the bottom and right, and a dark outline round it all.
void bevel_box(BITMAP* bmp, int x0, int y0, int x1, int y1, Ramp ramp, bool sunken);

// One line of the built-in font centred on `centre_x`, with a one-pixel shadow down and right
// (none when `shadow` is -1).
void centred_label(BITMAP* bmp, const std::string& text, int centre_x, int y, int colour,
                   int shadow);

}  // namespace pictures
