// Drawing helpers shared by the code-drawn pictures: gradients, dithering, polygons and frames.
#include "picture_kit.h"

namespace pictures {

// Paints straight into the caller's bitmap with palette indexes: a ramp's first index plus a shade
// number is the colour, so a ramp's shades must be consecutive. Dithered gradients turn each row
// into a position in sixteenths of a shade, which a per-pixel threshold then rounds down or up.
// Rectangle corners are inclusive.
void vertical_gradient(BITMAP* bmp, int x0, int y0, int x1, int y1, Ramp ramp, bool light_on_top) {
    int rows = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y) {
        // Stays within 0..shades-1 because y - y0 is below rows: with 8 shades over 20 rows, row 2
        // gives 0 and row 19 gives 7.
        int band = (y - y0) * ramp.shades / rows;
        int shade = light_on_top ? ramp.shades - 1 - band : band;
        hline(bmp, x0, y, x1, ramp.first + shade);
    }
}

int dither_threshold(int x, int y) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return bayer[y & 3][x & 3];
}

int dithered_shade(Ramp ramp, int position, int x, int y) {
    int top = ramp.shades * 16 - 1;
    position = position < 0 ? 0 : (position > top ? top : position);
    int shade = position / 16;
    // Position 24 is shade 1 with remainder 8, so the 8 cells with thresholds 0..7 step up to
    // shade 2.
    if (position % 16 > dither_threshold(x, y) && shade + 1 < ramp.shades) {
        ++shade;
    }
    return ramp.first + shade;
}

void dithered_gradient(BITMAP* bmp, int x0, int y0, int x1, int y1, Ramp ramp) {
    int rows = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y) {
        // Dividing by rows - 1 puts the last row exactly on the ramp's end.
        int position = (y - y0) * (ramp.shades * 16 - 1) / (rows > 1 ? rows - 1 : 1);
        for (int x = x0; x <= x1; ++x) {
            putpixel(bmp, x, y, dithered_shade(ramp, position, x, y));
        }
    }
}

void edged_polygon(BITMAP* bmp, const int* points, int count, int fill, int edge) {
    polygon(bmp, count, points, fill);
    for (int i = 0; i < count; ++i) {
        int j = (i + 1) % count;
        line(bmp, points[2 * i], points[2 * i + 1], points[2 * j], points[2 * j + 1], edge);
    }
}

void bevel_box(BITMAP* bmp, int x0, int y0, int x1, int y1, Ramp ramp, bool sunken) {
    int light = ramp.first + ramp.shades - 1;
    int dark = ramp.first + 1;
    rectfill(bmp, x0, y0, x1, y1, ramp.first + ramp.shades / 2);
    int top_left = sunken ? dark : light;
    int bottom_right = sunken ? light : dark;
    hline(bmp, x0 + 1, y0 + 1, x1 - 1, top_left);
    vline(bmp, x0 + 1, y0 + 1, y1 - 1, top_left);
    hline(bmp, x0 + 1, y1 - 1, x1 - 1, bottom_right);
    // Drawn after the top and left edges, so the shared corners take this colour.
    vline(bmp, x1 - 1, y0 + 1, y1 - 1, bottom_right);
    rect(bmp, x0, y0, x1, y1, ramp.first);
}

void centred_label(BITMAP* bmp, const std::string& text, int centre_x, int y, int colour,
                   int shadow) {
    int x = centre_x - text_length(font, text.c_str()) / 2;
    if (shadow >= 0) {
        textout_ex(bmp, font, text.c_str(), x + 1, y + 1, shadow, -1);
    }
    textout_ex(bmp, font, text.c_str(), x, y, colour, -1);
}

}  // namespace pictures
