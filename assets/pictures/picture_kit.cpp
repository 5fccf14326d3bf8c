// Drawing helpers shared by the code-drawn pictures: gradients, frames and shaded lettering.
#include "picture_kit.h"

namespace pictures {

namespace {

constexpr int GLYPH_SIZE = 8;  // the built-in font's cell
constexpr int OUTLINE_WIDTH = 2;
constexpr int SHADOW_OFFSET = 3;

// The enlarged glyph strokes, leaning by the style's slant; answers "is this a stroke pixel?".
class Strokes {
  public:
    Strokes(const std::string& text, int sx, int sy, int slant) : slant_(slant) {
        BITMAP* glyphs =
            create_bitmap_ex(8, static_cast<int>(text.size()) * GLYPH_SIZE, GLYPH_SIZE);
        clear_to_color(glyphs, 0);
        textout_ex(glyphs, font, text.c_str(), 0, 0, 1, 0);
        big_ = create_bitmap_ex(8, glyphs->w * sx, glyphs->h * sy);
        stretch_blit(glyphs, big_, 0, 0, glyphs->w, glyphs->h, 0, 0, big_->w, big_->h);
        destroy_bitmap(glyphs);
    }
    ~Strokes() { destroy_bitmap(big_); }
    Strokes(const Strokes&) = delete;
    Strokes& operator=(const Strokes&) = delete;

    int lean(int y) const { return slant_ > 0 ? (big_->h - 1 - y) / slant_ : 0; }
    int width() const { return big_->w + lean(0); }
    int height() const { return big_->h; }
    bool at(int x, int y) const {
        if (y < 0 || y >= big_->h) {
            return false;
        }
        int sx = x - lean(y);
        return sx >= 0 && sx < big_->w && _getpixel(big_, sx, y) != 0;
    }
    bool near(int x, int y, int radius) const {
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                bool corner = (dx == -radius || dx == radius) && (dy == -radius || dy == radius);
                if (!corner && at(x + dx, y + dy)) {
                    return true;
                }
            }
        }
        return false;
    }

  private:
    int slant_;
    BITMAP* big_;
};

int face_colour(const Strokes& s, int x, int y, const LetterStyle& style) {
    if (!s.at(x, y - 1) || !s.at(x - 1, y)) {
        return style.highlight;
    }
    if (!s.at(x, y + 1) || !s.at(x + 1, y)) {
        return style.shade;
    }
    int band = y * style.face.shades / s.height();
    return style.face.first + style.face.shades - 1 - band;
}

}  // namespace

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

void shaded_text(BITMAP* bmp, const std::string& text, int x, int y, int sx, int sy,
                 const LetterStyle& style) {
    Strokes s(text, sx, sy, style.slant);
    int margin = OUTLINE_WIDTH;
    int extra = style.shadow >= 0 ? SHADOW_OFFSET : 0;
    for (int py = -margin; py < s.height() + margin + extra; ++py) {
        for (int px = -margin; px < s.width() + margin + extra; ++px) {
            int colour = -1;
            if (s.at(px, py)) {
                colour = face_colour(s, px, py, style);
            } else if (s.near(px, py, OUTLINE_WIDTH)) {
                colour = style.outline;
            } else if (extra > 0 && s.near(px - extra, py - extra, OUTLINE_WIDTH)) {
                colour = style.shadow;
            }
            if (colour >= 0) {
                putpixel(bmp, x + margin + px, y + margin + py, colour);
            }
        }
    }
}

int shaded_text_width(const std::string& text, int sx, int sy, const LetterStyle& style) {
    int big_h = GLYPH_SIZE * sy;
    int lean = style.slant > 0 ? (big_h - 1) / style.slant : 0;
    int extra = style.shadow >= 0 ? SHADOW_OFFSET : 0;
    return static_cast<int>(text.size()) * GLYPH_SIZE * sx + lean + 2 * OUTLINE_WIDTH + extra;
}

int shaded_text_height(int sy) {
    return GLYPH_SIZE * sy + 2 * OUTLINE_WIDTH + SHADOW_OFFSET;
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
