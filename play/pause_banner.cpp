// The banner a paused game may show: PAUSA, large, in a box over the middle of the frame.
#include "play/pause_banner.h"

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr const char* WORD = "PAUSA";
// The built-in font's letters are 8x8; at four times that the word reads across the room, as
// the title's pictures do.
constexpr int GLYPH = 8;
constexpr int ENLARGED = 4;
constexpr int PADDING = 16;
constexpr int BORDER = 2;
// The HUD's white, on black.
constexpr int TEXT_GREY = 250;
// Above the HUD panel, so that the score stays in sight.
constexpr int RAISED = 24;

int word_w() {
    return static_cast<int>(std::strlen(WORD)) * GLYPH * ENLARGED;
}

}  // namespace

BannerBox pause_banner_box() {
    const int w = word_w() + 2 * PADDING;
    const int h = GLYPH * ENLARGED + 2 * PADDING;
    return {platform::screen_w() / 2 - w / 2, platform::screen_h() / 2 - h / 2 - RAISED, w, h};
}

void draw_pause_banner(BITMAP* frame) {
    const BannerBox box = pause_banner_box();
    const int white = makecol8(TEXT_GREY, TEXT_GREY, TEXT_GREY);
    const int black = makecol8(0, 0, 0);
    rectfill(frame, box.x, box.y, box.x + box.w - 1, box.y + box.h - 1, white);
    rectfill(frame, box.x + BORDER, box.y + BORDER, box.x + box.w - 1 - BORDER,
             box.y + box.h - 1 - BORDER, black);
    BITMAP* word = create_bitmap(word_w() / ENLARGED, GLYPH);
    clear_to_color(word, black);
    textout_ex(word, font, WORD, 0, 0, white, black);
    stretch_blit(word, frame, 0, 0, word->w, word->h, box.x + PADDING, box.y + PADDING, word_w(),
                 GLYPH * ENLARGED);
    destroy_bitmap(word);
}
