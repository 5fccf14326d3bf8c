// How the game's 800x600 frame sits on a screen of whole-number scale.
#include "platform/screen_scale.h"

#include <algorithm>
#include <cstring>

namespace {

// Palette index 0 is the black of every screen's background.
constexpr int BORDER_COLOUR = 0;

// Each pixel repeated across its block's first row, and that row copied down the block: far
// cheaper than Allegro's stretch_blit, whose general stepping suits any ratio.
void grow(BITMAP* frame, BITMAP* grown, int scale) {
    const int w = GAME_WIDTH * scale;
    for (int y = 0; y < GAME_HEIGHT; ++y) {
        const unsigned char* from = frame->line[y];
        unsigned char* const row = grown->line[y * scale];
        unsigned char* to = row;
        for (int x = 0; x < GAME_WIDTH; ++x)
            for (int k = 0; k < scale; ++k)
                *to++ = from[x];
        for (int r = 1; r < scale; ++r)
            std::memcpy(grown->line[y * scale + r], row, w);
    }
}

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

BITMAP* create_grown_bitmap(int scale) {
    return create_bitmap_ex(8, GAME_WIDTH * scale, GAME_HEIGHT * scale);
}

void draw_scaled(BITMAP* frame, BITMAP* grown, BITMAP* target, const ScreenFit& fit) {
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
    grow(frame, grown, fit.scale);
    // One blit, so that a screen converts and sends the picture in one go.
    blit(grown, target, 0, 0, fit.x, fit.y, w, h);
}
