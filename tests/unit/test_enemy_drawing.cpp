// The drawing rule: a picture shown upright, mirrored, turned, or mirrored and then turned,
// lands the way a player expects it to, and the run-length copies show the very pixels of the
// bitmap they were made from.
#include <gtest/gtest.h>

#include <utility>

#include "data/angles.h"
#include "enemies/enemy.h"
#include "enemies/enemy_drawing.h"
#include "tests/support/headless.h"

namespace {

constexpr int BODY = 1;
constexpr int MARK = 2;
constexpr std::int32_t QUARTER_TURN = FULL_TURN / 4;

BITMAP* lopsided(int w, int h) {
    BITMAP* b = create_bitmap_ex(8, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            putpixel(b, x, y, (x * 13 + y * 7 + x * y) % 5 == 0 ? 0 : 1 + (x * 3 + y * 11) % 250);
    return b;
}

// A square body with a mark in its top-left corner.
BITMAP* marked_square(int size) {
    BITMAP* b = create_bitmap_ex(8, size, size);
    clear_to_color(b, BODY);
    rectfill(b, 1, 1, 2, 2, MARK);
    return b;
}

Enemy enemy_showing(BITMAP* sprite, int x, int y, std::int32_t angle, std::int32_t mirrored) {
    Enemy e{};
    e.sprite = sprite;
    e.x = x;
    e.y = y;
    e.angle = angle;
    e.mirrored = mirrored;
    return e;
}

constexpr int SCRATCH_W = 200;
constexpr int SCRATCH_H = 120;
constexpr int BACKGROUND = 3;

// Whether `a` drawn with `runs_a` and `b` drawn with `runs_b`, each on a screen of its own,
// leave every pixel the same.
bool drawn_alike(const Enemy& a, const EnemyRuns& runs_a, const Enemy& b, const EnemyRuns& runs_b) {
    BITMAP* screen_a = create_bitmap_ex(8, SCRATCH_W, SCRATCH_H);
    BITMAP* screen_b = create_bitmap_ex(8, SCRATCH_W, SCRATCH_H);
    clear_to_color(screen_a, BACKGROUND);
    clear_to_color(screen_b, BACKGROUND);
    draw_enemies(&a, runs_a, screen_a);
    draw_enemies(&b, runs_b, screen_b);
    bool alike = true;
    for (int y = 0; y < SCRATCH_H && alike; ++y)
        for (int x = 0; x < SCRATCH_W && alike; ++x)
            alike = getpixel(screen_a, x, y) == getpixel(screen_b, x, y);
    destroy_bitmap(screen_a);
    destroy_bitmap(screen_b);
    return alike;
}

struct Corner {
    bool right;
    bool bottom;
};

// The corner of the drawn picture, about its centre, in which the mark ended up.
Corner corner_of_mark(BITMAP* drawn, int centre_x, int centre_y) {
    long sum_x = 0, sum_y = 0, n = 0;
    for (int y = 0; y < drawn->h; ++y)
        for (int x = 0; x < drawn->w; ++x)
            if (getpixel(drawn, x, y) == MARK) {
                sum_x += x;
                sum_y += y;
                ++n;
            }
    EXPECT_GT(n, 0) << "the mark was not drawn";
    if (n == 0)
        return {};
    return {sum_x > centre_x * n, sum_y > centre_y * n};
}

TEST(EnemyDrawing, AMirroredPictureIsMirroredFirstAndThenTurned) {
    headless::init_allegro();
    const struct {
        std::int32_t angle;
        std::int32_t mirrored;
        Corner mark;
        const char* looks;
    } cases[] = {
        {0, 0, {false, false}, "as drawn"},
        {0, -1, {true, false}, "mirrored"},
        {QUARTER_TURN, 0, {true, false}, "a quarter turn clockwise"},
        {QUARTER_TURN, -1, {true, true}, "mirrored, then a quarter turn"},
        {HALF_TURN, 0, {true, true}, "turned over"},
        {HALF_TURN, -1, {false, true}, "upside down"},
        {3 * QUARTER_TURN, 0, {false, true}, "a quarter turn anticlockwise"},
        {3 * QUARTER_TURN, -1, {false, false}, "mirrored, then three quarters"},
    };
    BITMAP* drawn = create_bitmap_ex(8, 60, 60);
    for (int size : {9, 16}) {
        BITMAP* sprite = marked_square(size);
        EnemyRuns with_runs;
        add_picture_runs(&with_runs, sprite);
        const EnemyRuns without_runs;
        const EnemyRuns* const both[] = {&with_runs, &without_runs};
        for (const EnemyRuns* runs : both)
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message()
                             << size << "x" << size << " " << c.looks
                             << (runs == &with_runs ? " from runs" : " from the bitmap"));
                const Enemy e = enemy_showing(sprite, 20, 20, c.angle, c.mirrored);
                clear_to_color(drawn, 0);
                draw_enemies(&e, *runs, drawn);
                const Corner mark = corner_of_mark(drawn, 20 + size / 2, 20 + size / 2);
                EXPECT_EQ(mark.right, c.mark.right);
                EXPECT_EQ(mark.bottom, c.mark.bottom);
            }
        free_enemy_runs(&with_runs);
        EXPECT_TRUE(with_runs.empty());
        destroy_bitmap(sprite);
    }
    destroy_bitmap(drawn);
}

// Runs stand in for the bitmap only where a flip will do, and there they must show the same
// pixels, clipped the same way at every edge, for sprites of odd and even sizes.
TEST(EnemyDrawing, RunsShowTheSamePixelsAsTheBitmap) {
    headless::init_allegro();
    const int sizes[][2] = {{16, 16}, {17, 9}, {31, 28}, {61, 40}};
    const int places[][2] = {{10, 10}, {-5, -3}, {180, 100}, {-30, 90}};
    for (const auto& size : sizes) {
        BITMAP* sprite = lopsided(size[0], size[1]);
        EnemyRuns runs;
        add_picture_runs(&runs, sprite);
        for (const auto& at : places)
            for (std::int32_t angle : {0, HALF_TURN})
                for (std::int32_t mirrored : {0, -1}) {
                    SCOPED_TRACE(testing::Message()
                                 << size[0] << "x" << size[1] << " at " << at[0] << "," << at[1]
                                 << " angle " << angle << " mirrored " << mirrored);
                    const Enemy e = enemy_showing(sprite, at[0], at[1], angle, mirrored);
                    EXPECT_TRUE(drawn_alike(e, runs, e, EnemyRuns{}));
                }
        free_enemy_runs(&runs);
        destroy_bitmap(sprite);
    }
}

// The flips must agree with the library's own turning, or a half-turned enemy would jump by a
// pixel as its angle passes through the half turn.
TEST(EnemyDrawing, AHalfTurnFromTheFlipsIsTheTurnedPicture) {
    headless::init_allegro();
    for (const auto& size : {std::pair{16, 16}, std::pair{17, 9}, std::pair{31, 28}}) {
        BITMAP* sprite = lopsided(size.first, size.second);
        for (std::int32_t mirrored : {0, -1}) {
            SCOPED_TRACE(testing::Message()
                         << size.first << "x" << size.second << " mirrored " << mirrored);
            const Enemy e = enemy_showing(sprite, 30, 30, HALF_TURN, mirrored);
            // A full turn more is drawn by turning, not by the flips.
            const Enemy turning = enemy_showing(sprite, 30, 30, HALF_TURN + FULL_TURN, mirrored);
            EXPECT_TRUE(drawn_alike(e, EnemyRuns{}, turning, EnemyRuns{}));
        }
        destroy_bitmap(sprite);
    }
}

}  // namespace
