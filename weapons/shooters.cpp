// The emitter positions of the ship and of the options.
#include "weapons/shooters.h"

namespace {

// The diagonal shot leaves a little behind the nose, so its tilted picture clears the ship.
constexpr std::int32_t DIAGONAL_SETBACK = 10;

}  // namespace

Emitters shooter_emitters(const GameState* s, int shooter, const BITMAP* ship_bitmap,
                          const BITMAP* option_bitmap) {
    if (shooter == SHIP_SHOOTER) {
        const std::int32_t x = s->ship_x;
        const std::int32_t y = s->ship_y;
        const std::int32_t w = ship_bitmap->w;
        const std::int32_t h = ship_bitmap->h;
        return {x + w, y + h / 2, x + w - DIAGONAL_SETBACK, y, x + w / 2, y + h};
    }
    const TrailPoint& at = s->trail[s->option_trail_index[shooter - 1]];
    const std::int32_t w = option_bitmap->w;
    const std::int32_t h = option_bitmap->h;
    return {at.x + w,     at.y + h / 2, at.x + w - DIAGONAL_SETBACK,
            at.y + h / 2, at.x + w / 2, at.y + h};
}
