// The drawing rule: upright, mirrored and half turned, from runs or from the bitmap, every
// pixel must land exactly where the library's own drawing and rotation put it, for sprites of
// odd and even sizes, wherever they stand.
#include <gtest/gtest.h>

#include <string>

#include "data/angles.h"
#include "enemies/enemy.h"
#include "enemies/enemy_drawing.h"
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

// What the library draws for the enemy's angle and mirroring, straight from its bitmap.
void draw_by_the_library(BITMAP* to, const Enemy& e) {
    if (e.angle == 0 && e.mirrored)
        draw_sprite_h_flip(to, e.sprite, e.x, e.y);
    else if (e.angle == 0)
        draw_sprite(to, e.sprite, e.x, e.y);
    else if (e.mirrored)
        rotate_sprite_v_flip(to, e.sprite, e.x, e.y, itofix(e.angle));
    else
        rotate_sprite(to, e.sprite, e.x, e.y, itofix(e.angle));
}

TEST(EnemyDrawing, RunsAndFlipsDrawWhatTheLibraryDrawsFromTheBitmap) {
    headless::init_allegro();
    BITMAP* drawn = create_bitmap_ex(8, 200, 120);
    BITMAP* expected = create_bitmap_ex(8, 200, 120);
    const int sizes[][2] = {{16, 16}, {17, 9}, {31, 28}, {61, 40}};
    const int places[][2] = {{10, 10}, {-5, -3}, {180, 100}, {-30, 90}};
    for (const auto& size : sizes) {
        BITMAP* sprite = lopsided(size[0], size[1]);
        EnemyRuns with_runs;
        add_picture_runs(&with_runs, sprite);
        const EnemyRuns without_runs;
        const EnemyRuns* const both[] = {&with_runs, &without_runs};
        for (const EnemyRuns* runs : both)
            for (const auto& at : places)
                for (std::int32_t angle : {0, HALF_TURN, 40})
                    for (std::int32_t mirrored : {0, -1}) {
                        SCOPED_TRACE(testing::Message()
                                     << size[0] << "x" << size[1] << " at " << at[0] << "," << at[1]
                                     << " angle " << angle << " mirrored " << mirrored
                                     << (runs == &with_runs ? " from runs" : " from the bitmap"));
                        Enemy e{};
                        e.id = 0;
                        e.sprite = sprite;
                        e.x = at[0];
                        e.y = at[1];
                        e.angle = angle;
                        e.mirrored = mirrored;
                        clear_to_color(drawn, 3);
                        clear_to_color(expected, 3);
                        draw_enemies(&e, *runs, drawn);
                        draw_by_the_library(expected, e);
                        EXPECT_TRUE(same_pixels(drawn, expected));
                    }
        free_enemy_runs(&with_runs);
        EXPECT_TRUE(with_runs.empty());
        destroy_bitmap(sprite);
    }
    destroy_bitmap(drawn);
    destroy_bitmap(expected);
}

}  // namespace
