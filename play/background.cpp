// The two layers of stars: placed at random each life, drawn and scrolled every frame.
#include "play/background.h"

#include "platform/platform.h"
#include "platform/random_draw.h"

namespace {

constexpr long long COMPONENT_BASE = 200;
constexpr long long COMPONENT_SPREAD = 50;
// makecol8 hands a component, divided by 4, to the palette search, which compares it with the
// palette's 6-bit values modulo 128: whatever lies above 512 makes no difference to the entry it
// picks.
constexpr int COMPONENT_FOLD = 512;
// One frame in this many shows a given twinkling star.
constexpr int TWINKLE_CHANCE = 100;

Star random_star(int panel_h) {
    Star s;
    s.x = draw_random() % (platform::screen_w() - 1);
    s.y = draw_random() % (platform::screen_h() - panel_h);
    const int b = star_component(draw_random());
    const int g = star_component(draw_random());
    const int r = star_component(draw_random());
    s.colour = makecol8(r, g, b);
    return s;
}

void draw_star(BITMAP* bitmap, const Star& s) {
    _putpixel(bitmap, s.x, s.y, s.colour);
    _putpixel(bitmap, s.x + 1, s.y, s.colour);
    _putpixel(bitmap, s.x, s.y + 1, s.colour);
    _putpixel(bitmap, s.x + 1, s.y + 1, s.colour);
}

}  // namespace

int star_component(int draw) {
    // Wide enough that rand()'s full range cannot overflow it.
    const long long wide = COMPONENT_BASE + COMPONENT_SPREAD * static_cast<long long>(draw);
    return static_cast<int>(wide % COMPONENT_FOLD);
}

void place_stars(StarField* stars, int panel_h) {
    for (int k = 0; k < STAR_COUNT; ++k) {
        stars->steady_stars[k] = random_star(panel_h);
        stars->twinkling_stars[k] = random_star(panel_h);
    }
}

std::int32_t star_x_after(std::int32_t x, std::int32_t step, int screen_w) {
    // Stars wrap over screen_w - 1 columns, so that a star's right pixel stays on screen.
    const std::int32_t columns = screen_w - 1;
    std::int32_t moved = x - step;
    if (moved < 0) {
        moved %= columns;
        if (moved < 0)
            moved += columns;
    }
    return moved;
}

void draw_stars(StarField* stars, BITMAP* bitmap, std::int32_t scroll_step, bool moving) {
    const int screen_w = platform::screen_w();
    for (int k = 0; k < STAR_COUNT; ++k) {
        Star& twinkling = stars->twinkling_stars[k];
        Star& steady = stars->steady_stars[k];
        if (draw_random() % TWINKLE_CHANCE == 0)
            draw_star(bitmap, twinkling);
        draw_star(bitmap, steady);
        if (!moving)
            continue;
        steady.x = star_x_after(steady.x, scroll_step, screen_w);
        twinkling.x = star_x_after(twinkling.x, scroll_step, screen_w);
    }
}
