// The one overlap test of the game: two boxes, refined to their pixels when both sprites are
// given.
#pragma once

#include <allegro.h>

#include <cstdint>

// 0: no overlap (boxes that only touch do not overlap); 1: the boxes overlap and a sprite is
// null; -1: the sprites share a pixel set in both. Both boxes are first cut at the right
// edge of the screen, so nothing collides beyond it.
std::int32_t sprites_collide(std::int32_t x1, std::int32_t y1, std::int32_t w1, std::int32_t h1,
                             std::int32_t x2, std::int32_t y2, std::int32_t w2, std::int32_t h2,
                             BITMAP* sprite1, BITMAP* sprite2);
