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

// How lettering is coloured: face shades from top (light) to bottom (dark) of each letter.
struct LetterStyle {
    Ramp face;
    int highlight;  // upper-left edge of every stroke
    int shade;      // lower-right edge of every stroke
    int outline;    // the ring round the strokes
    int shadow;     // the drop shadow, -1 for none
    int slant;      // rows per pixel of italic lean, 0 for upright
};

// Draws `text` in the built-in font enlarged `sx` by `sy` times, with its top-left at (x, y).
void shaded_text(BITMAP* bmp, const std::string& text, int x, int y, int sx, int sy,
                 const LetterStyle& style);

// The width and height that shaded_text covers, outline and shadow included.
int shaded_text_width(const std::string& text, int sx, int sy, const LetterStyle& style);
int shaded_text_height(int sy);

// One line of the built-in font centred on `centre_x`, with a one-pixel shadow down and right
// (none when `shadow` is -1).
void centred_label(BITMAP* bmp, const std::string& text, int centre_x, int y, int colour,
                   int shadow);

}  // namespace pictures
