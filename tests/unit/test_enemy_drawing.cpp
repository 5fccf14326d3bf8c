// The drawing rule's half turn: drawn with the flips, it must land every pixel exactly where
// the rotation puts it, for sprites of odd and even sizes, wherever they stand.
#include <gtest/gtest.h>

#include <string>

#include "data/angles.h"
#include "enemies/enemy.h"
#include "enemies/enemy_update.h"
#include "tests/support/headless.h"

namespace {

BITMAP* lopsided(int w, int h) {
    BITMAP* b = create_bitmap_ex(8, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            putpixel(b, x, y, (x * 13 + y * 7 + x * y) % 5 == 0 ? 0 : 1 + (x * 3 + y * 11) % 250);
    return b;
}

bool same_pixels(BITMAP* a, BITMAP* b) {
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return false;
    return true;
}

TEST(EnemyDrawing, AHalfTurnDrawsWhatTheRotationDraws) {
    headless::init_allegro();
    BITMAP* drawn = create_bitmap_ex(8, 200, 120);
    BITMAP* rotated = create_bitmap_ex(8, 200, 120);
    const int sizes[][2] = {{16, 16}, {17, 9}, {31, 28}, {61, 40}};
    const int places[][2] = {{10, 10}, {-5, -3}, {180, 100}, {-30, 90}};
    for (const auto& size : sizes) {
        BITMAP* sprite = lopsided(size[0], size[1]);
        for (const auto& at : places)
            for (std::int32_t mirrored : {0, -1}) {
                SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << " at " << at[0]
                                                << "," << at[1] << " mirrored " << mirrored);
                Enemy e{};
                e.id = 0;
                e.sprite = sprite;
                e.x = at[0];
                e.y = at[1];
                e.angle = HALF_TURN;
                e.mirrored = mirrored;
                clear_to_color(drawn, 3);
                clear_to_color(rotated, 3);
                draw_enemies(&e, drawn);
                if (mirrored)
                    rotate_sprite_v_flip(rotated, sprite, e.x, e.y, itofix(HALF_TURN));
                else
                    rotate_sprite(rotated, sprite, e.x, e.y, itofix(HALF_TURN));
                EXPECT_TRUE(same_pixels(drawn, rotated));
            }
        destroy_bitmap(sprite);
    }
    destroy_bitmap(drawn);
    destroy_bitmap(rotated);
}

}  // namespace
