// The title logo, the picture under it and the menu logo.
#include "letter_styles.h"
#include "lettering.h"
#include "palette_indexes.h"
#include "picture_kit.h"
#include "screens.h"

#include <string>

namespace pictures {

namespace {

const std::string GAME_NAME = "VEXILOR";
constexpr int LEAN_PERCENT = 20;

BITMAP* blank(int w, int h) {
    BITMAP* bmp = create_bitmap_ex(8, w, h);
    clear_to_color(bmp, pal::TRANSPARENT);
    return bmp;
}

// Tapering stripes that streak away from the middle, as if the letters sped past.
void speed_stripes(BITMAP* bmp, int y, int inner_left, int inner_right, int colours[], int rows) {
    for (int r = 0; r < rows; ++r) {
        int reach = 90 - r * 14;
        hline(bmp, inner_left - reach, y + r * 3, inner_left, colours[r]);
        hline(bmp, inner_right, y + r * 3, inner_right + reach, colours[r]);
        hline(bmp, inner_left - reach + 6, y + r * 3 + 1, inner_left, colours[r]);
        hline(bmp, inner_right, y + r * 3 + 1, inner_right + reach - 6, colours[r]);
    }
}

}  // namespace

BITMAP* title_logo(const RGB*) {
    BITMAP* bmp = blank(TITLE_LOGO_W, TITLE_LOGO_H);
    BITMAP* mask = logo_mask(GAME_NAME, 11, LEAN_PERCENT);
    paint_centred(bmp, mask, 4, CHROME_LETTERS);
    return bmp;
}

// "THE REMAKE" in gold letters, centred, between speed stripes `gap` pixels away from it.
void remake_banner(BITMAP* bmp, int scale, int text_y, int stripe_y, int gap) {
    BITMAP* mask = font_mask("THE REMAKE", scale, scale);
    int text_w = mask->w + 2 * lettering_margin() + GOLD_LETTERS.depth_px;
    int left = (bmp->w - text_w) / 2;
    paint_centred(bmp, mask, text_y, GOLD_LETTERS);
    int colours[] = {pal::FIRE + 7, pal::FIRE + 5, pal::FIRE + 3, pal::RED + 3};
    speed_stripes(bmp, stripe_y, left - gap, left + text_w + gap, colours, 4);
}

BITMAP* title_subpicture(const RGB*) {
    BITMAP* bmp = blank(SUBPICTURE_W, SUBPICTURE_H);
    remake_banner(bmp, 3, 10, 16, 12);
    return bmp;
}

BITMAP* menu_logo(const RGB*) {
    BITMAP* bmp = blank(MENU_LOGO_W, MENU_LOGO_H);
    BITMAP* mask = logo_mask(GAME_NAME, 9, LEAN_PERCENT);
    paint_centred(bmp, mask, 6, CHROME_LETTERS);
    remake_banner(bmp, 2, 86, 90, 10);
    return bmp;
}

}  // namespace pictures
