// Large shaded lettering: the game's name in its own letterforms and enlarged font text.
#include "lettering.h"

#include <map>
#include <vector>

namespace pictures {

namespace {

constexpr int OUTLINE_PX = 2;
constexpr int LETTER_UNITS = 7;  // letter height in grid units
constexpr int GAP_UNITS = 1;     // space between letters
constexpr int GRID = 10;         // grid units are tenths in the tables below

// One letter: its advance and its outline polygons in tenths of a unit, from the top-left;
// polygons after the first `solid` ones are holes.
struct Glyph {
    int width;
    int solid;
    std::vector<std::vector<int>> polygons;  // x0, y0, x1, y1, ...
};

// Built on the first call and shared afterwards. Lookups use at(), which throws for a character
// without an entry, so a logo text may only use the letters below and the space.
const std::map<char, Glyph>& glyphs() {
    static const std::map<char, Glyph> table = {
        {'V', {55, 1, {{0, 0, 18, 0, 28, 50, 37, 0, 55, 0, 37, 70, 18, 70}}}},
        {'E', {55, 1, {{0,  0,  55, 0,  55, 16, 18, 16, 18, 27, 46, 27,
                        46, 43, 18, 43, 18, 54, 55, 54, 55, 70, 0,  70}}}},
        {'X', {58, 2, {{0, 0, 19, 0, 58, 70, 39, 70}, {39, 0, 58, 0, 19, 70, 0, 70}}}},
        {'I', {18, 1, {{0, 0, 18, 0, 18, 70, 0, 70}}}},
        {'L', {52, 1, {{0, 0, 18, 0, 18, 54, 52, 54, 52, 70, 0, 70}}}},
        {'O',
         {55,
          1,
          {{12, 0, 43, 0, 55, 12, 55, 58, 43, 70, 12, 70, 0, 58, 0, 12},
           {20, 16, 35, 16, 37, 18, 37, 52, 35, 54, 20, 54, 18, 52, 18, 18}}}},
        {'R',
         {55,
          1,
          {{0, 0, 43, 0, 55, 12, 55, 30, 46, 39, 55, 70, 36, 70, 28, 44, 18, 44, 18, 70, 0, 70},
           {18, 16, 35, 16, 37, 18, 37, 26, 35, 28, 18, 28}}}},
        {' ', {30, 0, {}}},
    };
    return table;
}

// Adds each advance plus a gap, then removes the gap after the last letter. VEXILOR gives 348 + 70
// - 10 = 408 tenths. The text must not be empty, since that would leave -10.
int text_units(const std::string& text) {
    int tenths = 0;
    for (char c : text) {
        tenths += glyphs().at(c).width + GAP_UNITS * GRID;
    }
    return tenths - GAP_UNITS * GRID;
}

void draw_glyph(BITMAP* mask, const Glyph& glyph, int left, int unit, int lean_percent) {
    int height = LETTER_UNITS * unit;
    for (size_t p = 0; p < glyph.polygons.size(); ++p) {
        const std::vector<int>& tenths = glyph.polygons[p];
        std::vector<int> points;
        for (size_t i = 0; i < tenths.size(); i += 2) {
            int y = tenths[i + 1] * unit / GRID;
            // Shifts a point right in proportion to its height above the base line. At unit 5 and
            // 20 percent the top of a letter moves 7 pixels and its foot stays put.
            int lean = (height - y) * lean_percent / 100;
            points.push_back(left + tenths[i] * unit / GRID + lean);
            points.push_back(y);
        }
        // Holes are drawn in colour 0 over the solid shapes, so they must come after them in the
        // table.
        int colour = static_cast<int>(p) < glyph.solid ? 1 : 0;
        polygon(mask, static_cast<int>(points.size() / 2), points.data(), colour);
    }
}

bool stroke_at(BITMAP* mask, int x, int y) {
    // The bounds must be tested first because _getpixel() does no clipping. Everything outside the
    // mask counts as empty, so strokes that touch its border still get an edge.
    return x >= 0 && y >= 0 && x < mask->w && y < mask->h && _getpixel(mask, x, y) != 0;
}

bool stroke_near(BITMAP* mask, int x, int y, int radius) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            // Leaving out the four corners rounds the outline. A radius of 0 would treat its only
            // pixel as a corner and always return false.
            bool corner = (dx == -radius || dx == radius) && (dy == -radius || dy == radius);
            if (!corner && stroke_at(mask, x + dx, y + dy)) {
                return true;
            }
        }
    }
    return false;
}

// Inside the letters or their extruded sides.
bool solid_at(BITMAP* mask, int x, int y, int depth_px) {
    // Looks back up and to the left, so the sides extend down and to the right of the letters.
    for (int d = 0; d <= depth_px; ++d) {
        if (stroke_at(mask, x - d, y - d)) {
            return true;
        }
    }
    return false;
}

int face_colour(BITMAP* mask, int x, int y, const LetterStyle& style) {
    // Tested before the shade, so a stroke one pixel thin shows the highlight.
    if (!stroke_at(mask, x, y - 1) || !stroke_at(mask, x - 1, y)) {
        return style.highlight;
    }
    if (!stroke_at(mask, x, y + 1) || !stroke_at(mask, x + 1, y)) {
        return style.shade;
    }
    int horizon_y = mask->h * style.horizon_percent / 100;
    if (y == horizon_y) {
        return style.horizon;
    }
    if (y < horizon_y) {
        // With 35 rows and a horizon at 52 percent, the horizon is row 18. Rows above it spread
        // over the upper ramp, and row 17 gives 17 * 7 / 18 = 6, the last of seven shades. The
        // division cannot meet a horizon of 0, because no row lies above that.
        return style.upper.first + y * style.upper.shades / horizon_y;
    }
    int below = mask->h - horizon_y;
    return style.lower.first + (y - horizon_y) * style.lower.shades / below;
}

}  // namespace

// Draws the text in colour 1 on 0, leaving all colouring to paint_lettering(). The caller must
// destroy the mask or hand it to paint_centred().
BITMAP* logo_mask(const std::string& text, int unit, int lean_percent) {
    int height = LETTER_UNITS * unit;
    // The lean needs extra columns at the top right. VEXILOR at unit 5 and 20 percent takes 204 +
    // 7 + 1 = 212 columns.
    int width = text_units(text) * unit / GRID + height * lean_percent / 100 + 1;
    BITMAP* mask = create_bitmap_ex(8, width, height);
    clear_to_color(mask, 0);
    int left_tenths = 0;
    for (char c : text) {
        const Glyph& glyph = glyphs().at(c);
        // The position is kept in tenths and rounded per letter, so errors do not add up: after V
        // and E at unit 5 it is 65 pixels, not 32 + 32.
        draw_glyph(mask, glyph, left_tenths * unit / GRID, unit, lean_percent);
        left_tenths += glyph.width + GAP_UNITS * GRID;
    }
    return mask;
}

// Writes the text at its natural size and enlarges it by whole factors, so each font pixel becomes
// a block of sx by sy. The caller owns the result.
BITMAP* font_mask(const std::string& text, int sx, int sy) {
    BITMAP* small = create_bitmap_ex(8, text_length(font, text.c_str()), text_height(font));
    clear_to_color(small, 0);
    textout_ex(small, font, text.c_str(), 0, 0, 1, 0);
    BITMAP* mask = create_bitmap_ex(8, small->w * sx, small->h * sy);
    stretch_blit(small, mask, 0, 0, small->w, small->h, 0, 0, mask->w, mask->h);
    destroy_bitmap(small);
    return mask;
}

// The distance from the x and y given to paint_lettering() to the letters themselves, for callers
// that align by the faces.
int lettering_margin() {
    return OUTLINE_PX;
}

// Picks one colour per pixel, with the face first, then the extruded side, then the outline round
// both; other pixels keep the background. The painted area starts at x, y and exceeds the mask by
// 2 * OUTLINE_PX + depth_px each way, so a 212 by 35 mask with depth 4 takes 220 by 43. The mask
// is left intact.
void paint_lettering(BITMAP* bmp, BITMAP* mask, int x, int y, const LetterStyle& style) {
    int reach = OUTLINE_PX + style.depth_px;
    for (int my = -OUTLINE_PX; my < mask->h + reach; ++my) {
        for (int mx = -OUTLINE_PX; mx < mask->w + reach; ++mx) {
            int colour = -1;
            if (stroke_at(mask, mx, my)) {
                colour = face_colour(mask, mx, my, style);
            } else if (solid_at(mask, mx, my, style.depth_px)) {
                colour = style.depth;
            } else {
                // Repeats the outline test for each step of the extrusion, so the border follows
                // the sides as well as the face.
                for (int d = 0; d <= style.depth_px && colour < 0; ++d) {
                    if (stroke_near(mask, mx - d, my - d, OUTLINE_PX)) {
                        colour = style.outline;
                    }
                }
            }
            if (colour >= 0) {
                putpixel(bmp, x + OUTLINE_PX + mx, y + OUTLINE_PX + my, colour);
            }
        }
    }
}

// Centres the full painted width, outline and sides included. It takes over the mask and destroys
// it, unlike paint_lettering(), so the caller must not use it again.
void paint_centred(BITMAP* bmp, BITMAP* mask, int y, const LetterStyle& style) {
    int full_w = mask->w + 2 * OUTLINE_PX + style.depth_px;
    paint_lettering(bmp, mask, (bmp->w - full_w) / 2, y, style);
    destroy_bitmap(mask);
}

}  // namespace pictures
