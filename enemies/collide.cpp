// Box and pixel overlap of two sprites placed by their top-left corners.
#include "enemies/collide.h"

#include <cstdlib>

#include "platform/platform.h"

namespace {

constexpr std::int32_t NO_HIT = 0;
constexpr std::int32_t BOX_HIT = 1;
constexpr std::int32_t PIXEL_HIT = -1;

// How two boxes meet along one axis.
struct Span {
    std::int32_t limit;   // the extent of the box that starts first
    std::int32_t entry1;  // where the tested run starts inside sprite 1
    std::int32_t entry2;  // and inside sprite 2
    std::int32_t length;  // the tested run
};

Span overlap(std::int32_t p1, std::int32_t size1, std::int32_t p2, std::int32_t size2) {
    if (p2 > p1)
        return {size1, p2 - p1, 0, size1 - (p2 - p1)};
    return {size2, 0, p1 - p2, size2 - (p1 - p2)};
}

// A pixel outside the sprite's own size counts as empty.
bool solid(const BITMAP* sprite, std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || x >= sprite->w || y >= sprite->h)
        return false;
    return sprite->line[y][x] != 0;
}

// Reads the sprites in place rather than through copies: the same pixels, without a
// temporary bitmap for every ship-sized overlap.
bool pixels_meet(BITMAP* s1, BITMAP* s2, const Span& across, const Span& down) {
    for (std::int32_t i = 0; i < across.length; ++i)
        for (std::int32_t j = 0; j < down.length; ++j)
            if (solid(s1, across.entry1 + i, down.entry1 + j) &&
                solid(s2, across.entry2 + i, down.entry2 + j))
                return true;
    return false;
}

std::int32_t cut_at_right_edge(std::int32_t x, std::int32_t w) {
    const std::int32_t screen_w = platform::screen_w();
    return x + w > screen_w ? screen_w - x : w;
}

}  // namespace

std::int32_t sprites_collide(std::int32_t x1, std::int32_t y1, std::int32_t w1, std::int32_t h1,
                             std::int32_t x2, std::int32_t y2, std::int32_t w2, std::int32_t h2,
                             BITMAP* sprite1, BITMAP* sprite2) {
    w1 = cut_at_right_edge(x1, w1);
    w2 = cut_at_right_edge(x2, w2);
    const Span across = overlap(x1, w1, x2, w2);
    const Span down = overlap(y1, h1, y2, h2);
    if (std::abs(x1 - x2) >= across.limit || std::abs(y1 - y2) >= down.limit)
        return NO_HIT;
    if (!sprite1 || !sprite2)
        return BOX_HIT;
    return pixels_meet(sprite1, sprite2, across, down) ? PIXEL_HIT : NO_HIT;
}
