// Large shaded lettering: the game's name in its own letterforms and enlarged font text.
#pragma once

#include "picture_kit.h"

#include <allegro.h>

#include <string>

namespace pictures {

// How lettering is painted. The face runs through `upper` from the top of the letters down to
// the horizon (at `horizon_percent` of their height), then through `lower`; each ramp is taken
// from its dark end to its light end, like chrome mirroring a sky over a bright ground.
struct LetterStyle {
    Ramp upper;
    Ramp lower;
    int horizon_percent;
    int horizon;    // the line at the horizon
    int highlight;  // upper-left edge of every stroke
    int shade;      // lower-right edge of every stroke
    int outline;    // the ring round letters and depth
    int depth;      // colour of the extruded sides
    int depth_px;   // how far the letters stand out, down and right
};

// Stroke masks: 8-bit bitmaps, nonzero where a letter is; the caller destroys them.
// The game's name and other capitals in the logo letterforms, `unit` pixels to a letter stroke
// grid of 7 units high, leaning right by `lean_percent` of the height.
BITMAP* logo_mask(const std::string& text, int unit, int lean_percent);
// The built-in font, enlarged sx by sy times.
BITMAP* font_mask(const std::string& text, int sx, int sy);

// Paints the lettering of `mask`, outline included, with its top-left corner at (x, y). It
// covers the mask's size plus twice `lettering_margin` plus the depth each way.
void paint_lettering(BITMAP* bmp, BITMAP* mask, int x, int y, const LetterStyle& style);
int lettering_margin();

// Paints the mask centred horizontally in `bmp` with its top at y, and destroys the mask.
void paint_centred(BITMAP* bmp, BITMAP* mask, int y, const LetterStyle& style);

}  // namespace pictures
