// Drawing helpers shared by the code-drawn pictures: gradients, frames and shaded lettering.
#include "picture_kit.h"

namespace pictures {

void vertical_gradient(BITMAP* bmp, int x0, int y0, int x1, int y1, Ramp ramp, bool light_on_top) {
    int rows = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y) {
        int band = (y - y0) * ramp.shades / rows;
        int shade = light_on_top ? ramp.shades - 1 - band : band;
        hline(bmp, x0, y, x1, ramp.first + shade);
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
