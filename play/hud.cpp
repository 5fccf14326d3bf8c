// Drawing the heads-up display.
#include "play/hud.h"

#include "platform/platform.h"

namespace {

constexpr int TEXT_Y = 585;
constexpr int LIVES_X = 100;
constexpr int SCORE_X = 240;
constexpr int HISCORE_X = 540;
// In the gap between the score's box and the record's label.
constexpr int PRACTICE_X = 362;
// Without accents: the built-in font has none.
constexpr const char* PRACTICE_MARK = "PRACTICA";
constexpr int TEXT_GREY = 250;
// A background of -1 makes Allegro print only the glyphs, so the panel drawn before them stays
// visible around the digits.
constexpr int NO_BACKGROUND = -1;

}  // namespace

void draw_hud_panel(BITMAP* bitmap, RLE_SPRITE* panel) {
    draw_rle_sprite(bitmap, panel, 0, platform::screen_h() - panel->h);
}

void draw_hud_numbers(BITMAP* bitmap, GameState* state, bool practice) {
    const int white = makecol8(TEXT_GREY, TEXT_GREY, TEXT_GREY);
    textprintf_ex(bitmap, font, LIVES_X, TEXT_Y, white, NO_BACKGROUND, "%d", state->lives);
    textprintf_ex(bitmap, font, SCORE_X, TEXT_Y, white, NO_BACKGROUND, "%08d", state->score);
    if (practice)
        textout_ex(bitmap, font, PRACTICE_MARK, PRACTICE_X, TEXT_Y, white, NO_BACKGROUND);
    else if (state->score > state->hiscore)
        state->hiscore = state->score;
    textprintf_ex(bitmap, font, HISCORE_X, TEXT_Y, white, NO_BACKGROUND, "%08d", state->hiscore);
}
