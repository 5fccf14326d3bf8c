// Reading a picture, or a screen drawn with pictures, by the pixels that are not transparent.
#pragma once

#include <allegro.h>

#include "assets/pictures/palette_indexes.h"

// Outside the bitmap counts as transparent.
inline bool opaque(BITMAP* b, int x, int y) {
    return x >= 0 && y >= 0 && x < b->w && y < b->h && b->line[y][x] != pal::TRANSPARENT;
}

// The opaque pixels of row y from column `left` to column `right`, both included.
inline int opaque_in_row(BITMAP* b, int y, int left, int right) {
    int n = 0;
    for (int x = left; x <= right; x++)
        n += opaque(b, x, y);
    return n;
}

inline int opaque_in_row(BITMAP* b, int y) {
    return opaque_in_row(b, y, 0, b->w - 1);
}
