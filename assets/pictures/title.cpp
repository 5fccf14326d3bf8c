// The title logo, the picture under it and the menu logo.
#include "palette_indexes.h"
#include "picture_kit.h"
#include "screens.h"

#include <string>

namespace pictures {

namespace {

const std::string GAME_NAME = "VEXILOR";

constexpr LetterStyle CHROME = {
    {pal::HULL + 1, 7}, pal::WHITE, pal::STEEL + 1, pal::OUTLINE, pal::DEEP + 3, 4,
};
constexpr LetterStyle GOLD_LETTERS = {
    {pal::GOLD + 2, 6}, pal::GOLD + 7, pal::AMBER + 1, pal::OUTLINE_WARM, pal::DEEP + 3, 0,
};

BITMAP* blank(int w, int h) {
    BITMAP* bmp = create_bitmap_ex(8, w, h);
    clear_to_color(bmp, pal::TRANSPARENT);
    return bmp;
}

// The game's name centred in `bmp` at enlargement sx by sy.
void name_in_chrome(BITMAP* bmp, int sx, int sy, int y) {
    int w = shaded_text_width(GAME_NAME, sx, sy, CHROME);
    shaded_text(bmp, GAME_NAME, (bmp->w - w) / 2, y, sx, sy, CHROME);
}

}  // namespace

BITMAP* title_logo(const RGB*) {
    BITMAP* bmp = blank(TITLE_LOGO_W, TITLE_LOGO_H);
    name_in_chrome(bmp, 8, 10, (TITLE_LOGO_H - shaded_text_height(10)) / 2);
    return bmp;
}

BITMAP* title_subpicture(const RGB*) {
    BITMAP* bmp = blank(SUBPICTURE_W, SUBPICTURE_H);
    const std::string subtitle = "THE REMAKE";
    int w = shaded_text_width(subtitle, 3, 3, GOLD_LETTERS);
    shaded_text(bmp, subtitle, (SUBPICTURE_W - w) / 2, 8, 3, 3, GOLD_LETTERS);
    return bmp;
}

BITMAP* menu_logo(const RGB*) {
    BITMAP* bmp = blank(MENU_LOGO_W, MENU_LOGO_H);
    name_in_chrome(bmp, 6, 9, 12);
    int bar_y = 12 + shaded_text_height(9) + 6;
    vertical_gradient(bmp, 40, bar_y, MENU_LOGO_W - 41, bar_y + 5, {pal::FIRE + 2, 6}, true);
    return bmp;
}

}  // namespace pictures
