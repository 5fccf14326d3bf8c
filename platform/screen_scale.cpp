// How the game's 800x600 frame sits on a screen of whole-number scale.
#include "platform/screen_scale.h"

#include <algorithm>

namespace {

// Palette index 0 is the black of every screen's background.
constexpr int BORDER_COLOUR = 0;

}  // namespace

int largest_scale(int screen_w, int screen_h) {
    return std::max(NATIVE_SCALE, std::min(screen_w / GAME_WIDTH, screen_h / GAME_HEIGHT));
}

ScaleChoice choose_scale(int asked, int desktop_w, int desktop_h) {
    const int largest = largest_scale(desktop_w, desktop_h);
    if (asked == LARGEST_SCALE)
        return {largest, false};
    if (asked > largest)
        return {largest, true};
    return {asked, false};
}

ScreenFit fit_on_screen(int scale, int screen_w, int screen_h) {
    const int s = std::min(scale, largest_scale(screen_w, screen_h));
    return {s, std::max(0, (screen_w - GAME_WIDTH * s) / 2),
            std::max(0, (screen_h - GAME_HEIGHT * s) / 2)};
}

void draw_scaled(BITMAP* frame, BITMAP* target, const ScreenFit& fit) {
    const int w = GAME_WIDTH * fit.scale;
    const int h = GAME_HEIGHT * fit.scale;
    // Only the bands around the picture: the picture itself covers the rest.
    if (fit.y > 0)
        rectfill(target, 0, 0, target->w - 1, fit.y - 1, BORDER_COLOUR);
    if (fit.y + h < target->h)
        rectfill(target, 0, fit.y + h, target->w - 1, target->h - 1, BORDER_COLOUR);
    if (fit.x > 0)
        rectfill(target, 0, fit.y, fit.x - 1, fit.y + h - 1, BORDER_COLOUR);
    if (fit.x + w < target->w)
        rectfill(target, fit.x + w, fit.y, target->w - 1, fit.y + h - 1, BORDER_COLOUR);
    stretch_blit(frame, target, 0, 0, GAME_WIDTH, GAME_HEIGHT, fit.x, fit.y, w, h);
}
