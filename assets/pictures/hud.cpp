// The HUD panel under the play area and the three looks of the power-up bar's cells.
#include "letter_styles.h"
#include "lettering.h"
#include "palette_indexes.h"
#include "picture_kit.h"
#include "screens.h"

#include <array>

namespace pictures {

namespace {

constexpr int CELL_W = 100;
constexpr int CELL_COUNT = 6;
// The six cells cover columns 100 to 699, leaving both ends of the panel free for the chevrons.
constexpr int FIRST_CELL_X = 100;
constexpr int LABEL_Y = 7;  // the built-in font's 8 rows, centred in the 22-row cell

constexpr std::array<const char*, CELL_COUNT> CELL_LABELS = {"VELOC.", "MISIL",  "DOBLE",
                                                             "LASER",  "OPCION", "ESCUDO"};

// Where the game prints its numbers, relative to the panel's top-left corner.
constexpr int NUMBER_Y = 33;
constexpr int DIGIT_W = 8;
// x is the left edge of the first digit, not of the box. The box and the label are placed from it,
// so moving a field means changing x alone.
struct NumberField {
    const char* label;
    int x;
    int digits;
};
constexpr std::array<NumberField, 3> NUMBER_FIELDS = {{
    {"NAVES", 100, 2},
    {"PUNTOS", 240, 8},
    {"RECORD", 540, 8},
}};

// How one look of a cell is painted.
struct CellLook {
    Ramp face;
    int label;
    int label_shadow;
    bool sunken;
};

constexpr CellLook IDLE_CELL = {{pal::STEEL, 6}, pal::GREY + 6, pal::OUTLINE, true};
// A power-up at its limit: a deep, pressed-in cell whose label still reads at a glance.
constexpr CellLook TAKEN_CELL = {{pal::CARAPACE, 4}, pal::CARAPACE + 7, pal::OUTLINE, true};
constexpr CellLook LIMIT_CELL = {{pal::RED + 1, 6}, pal::RED + 7, pal::RED, false};
constexpr CellLook BUYABLE_CELL = {{pal::GOLD + 2, 6}, pal::OUTLINE_WARM, pal::GOLD + 7, false};

// Cells always start at row 0 of the bitmap, and k must be below CELL_COUNT because it also picks
// the label.
void draw_cell(BITMAP* bmp, int k, const CellLook& look) {
    int x0 = FIRST_CELL_X + CELL_W * k;
    bevel_box(bmp, x0, 0, x0 + CELL_W - 1, BAR_H - 1, look.face, look.sunken);
    centred_label(bmp, CELL_LABELS[k], x0 + CELL_W / 2, LABEL_Y, look.label, look.label_shadow);
}

// Paints all six cells in one look, in the same places as in hud_panel(), so a cell from here fits
// exactly over its idle counterpart. The caller owns the bitmap.
BITMAP* bar_picture(const CellLook& look) {
    BITMAP* bmp = create_bitmap_ex(8, PANEL_W, BAR_H);
    // A new bitmap holds undefined pixels, and the cells do not fill the columns before the first
    // one.
    clear_to_color(bmp, pal::BLACK);
    for (int k = 0; k < CELL_COUNT; ++k) {
        draw_cell(bmp, k, look);
    }
    return bmp;
}

void draw_number_field(BITMAP* bmp, const NumberField& field) {
    int x0 = field.x - 3;
    // Leaves three pixels round the digits on each side. PUNTOS has digits in columns 240 to 303,
    // so its box runs from 237 to 306.
    int x1 = field.x + field.digits * DIGIT_W + 2;
    bevel_box(bmp, x0, NUMBER_Y - 3, x1, NUMBER_Y + 10, {pal::NIGHT, 6}, true);
    int label_w = text_length(font, field.label);
    // The shadow goes first, one pixel right and down, so the label lies on top. Background -1
    // leaves the panel visible between the letters.
    textout_ex(bmp, font, field.label, x0 - 6 - label_w + 1, NUMBER_Y + 1, pal::OUTLINE, -1);
    textout_ex(bmp, font, field.label, x0 - 6 - label_w, NUMBER_Y, pal::ENERGY + 6, -1);
}

// Chevrons that point from the panel's ends at the bar.
void chevrons(BITMAP* bmp, int x, int direction) {
    for (int k = 0; k < 3; ++k) {
        int tip = x + direction * (k * 9 + 6);
        int back = tip - direction * 6;
        int colour = pal::ENERGY + 3 + k * 2;
        // Three copies, each shifted one pixel away from the tip, make the stroke thicker.
        for (int t = 0; t < 3; ++t) {
            line(bmp, back - direction * t, 5, tip - direction * t, 11, colour);
            line(bmp, tip - direction * t, 11, back - direction * t, 17, colour);
        }
    }
}

void rivets(BITMAP* bmp) {
    for (int x : {6, 793}) {
        for (int y : {6, 16, 30, 41}) {
            putpixel(bmp, x, y, pal::STEEL + 6);
            putpixel(bmp, x + 1, y + 1, pal::STEEL);
        }
    }
}

void wordmark(BITMAP* bmp) {
    BITMAP* mask = logo_mask("VEXILOR", 2, 20);
    // A copy, because the shared chrome style must keep its deeper sides for the other pictures.
    LetterStyle small = CHROME_LETTERS;
    small.depth_px = 1;
    paint_lettering(bmp, mask, 690, 28, small);
    destroy_bitmap(mask);
}

}  // namespace

// The gradient covers the whole bitmap, so no clearing is needed, and everything else is painted
// over it. The unnamed palette parameter only keeps the signature equal to attract_picture(), as
// nothing is blended here.
BITMAP* hud_panel(const RGB*) {
    BITMAP* bmp = create_bitmap_ex(8, PANEL_W, PANEL_H);
    vertical_gradient(bmp, 0, 0, PANEL_W - 1, PANEL_H - 1, {pal::STEEL, 5}, true);
    hline(bmp, 0, 0, PANEL_W - 1, pal::STEEL + 7);
    for (int k = 0; k < CELL_COUNT; ++k) {
        draw_cell(bmp, k, IDLE_CELL);
    }
    for (const NumberField& field : NUMBER_FIELDS) {
        draw_number_field(bmp, field);
    }
    chevrons(bmp, 58, 1);
    chevrons(bmp, 741, -1);
    rivets(bmp);
    wordmark(bmp);
    return bmp;
}

BITMAP* bar_taken(const RGB*) {
    return bar_picture(TAKEN_CELL);
}
BITMAP* bar_at_limit(const RGB*) {
    return bar_picture(LIMIT_CELL);
}
BITMAP* bar_buyable(const RGB*) {
    return bar_picture(BUYABLE_CELL);
}

}  // namespace pictures
