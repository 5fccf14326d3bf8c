// The overlap test: boxes that touch, the cut at the right edge, and pixels that must both be
// set for sprites to collide.
#include <gtest/gtest.h>

#include <string>

#include "enemies/collide.h"
#include "tests/support/case_names.h"
#include "tests/support/headless.h"

namespace {

using case_names::operator<<;

// Two boxes, given by top left corner and size, and the exact value wanted back. With no bitmaps a
// hit is 1, not the -1 that a pixel hit gives, so `expected` here is 0 or 1.
struct BoxCase {
    const char* name;
    int x1, y1, w1, h1, x2, y2, w2, h2;
    int expected;
};

// Starts Allegro headless before a case. No bitmaps are made here, so there is nothing to tear
// down.
class BoxOnly : public ::testing::TestWithParam<BoxCase> {
  protected:
    void SetUp() override { headless::init_allegro(); }
};

// Both bitmaps are null, which leaves the decision to the boxes. EXPECT_EQ compares the exact
// number, so a change that returned -1 for a box hit would fail here even though it still reads as
// true.
TEST_P(BoxOnly, DecidesByTheBoxes) {
    const BoxCase& c = GetParam();
    EXPECT_EQ(sprites_collide(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2, nullptr, nullptr),
              c.expected);
}

// A box covers x to x + w - 1: one at 0 with width 10 ends at 9, so a neighbour at 10 shares
// nothing while one at (9, 9) shares one pixel. What lies at x 800 or beyond is cut before the
// comparison. Boxes 795..814 and 790..797 share 795..797 and hit; 790..809 and 802..806 share only
// columns past 799 and do not. Negative places are not cut: -15..-6 and -6..3 share -6, while
// -20..-11 and -10..-1 merely touch.
INSTANTIATE_TEST_SUITE_P(Boxes, BoxOnly,
                         ::testing::Values(BoxCase{.name = "touching_side_by_side",
                                                   .x1 = 0,
                                                   .y1 = 0,
                                                   .w1 = 10,
                                                   .h1 = 10,
                                                   .x2 = 10,
                                                   .y2 = 0,
                                                   .w2 = 10,
                                                   .h2 = 10,
                                                   .expected = 0},
                                           BoxCase{.name = "touching_one_above_the_other",
                                                   .x1 = 0,
                                                   .y1 = 0,
                                                   .w1 = 10,
                                                   .h1 = 10,
                                                   .x2 = 0,
                                                   .y2 = 10,
                                                   .w2 = 10,
                                                   .h2 = 10,
                                                   .expected = 0},
                                           BoxCase{.name = "one_pixel_corner_overlap",
                                                   .x1 = 0,
                                                   .y1 = 0,
                                                   .w1 = 10,
                                                   .h1 = 10,
                                                   .x2 = 9,
                                                   .y2 = 9,
                                                   .w2 = 10,
                                                   .h2 = 10,
                                                   .expected = 1},
                                           BoxCase{.name = "second_box_first",
                                                   .x1 = 9,
                                                   .y1 = 9,
                                                   .w1 = 10,
                                                   .h1 = 10,
                                                   .x2 = 0,
                                                   .y2 = 0,
                                                   .w2 = 10,
                                                   .h2 = 10,
                                                   .expected = 1},
                                           BoxCase{.name = "far_apart",
                                                   .x1 = 0,
                                                   .y1 = 0,
                                                   .w1 = 10,
                                                   .h1 = 10,
                                                   .x2 = 100,
                                                   .y2 = 100,
                                                   .w2 = 10,
                                                   .h2 = 10,
                                                   .expected = 0},
                                           BoxCase{.name = "left_edge_at_screen_width",
                                                   .x1 = 800,
                                                   .y1 = 0,
                                                   .w1 = 10,
                                                   .h1 = 10,
                                                   .x2 = 795,
                                                   .y2 = 0,
                                                   .w2 = 20,
                                                   .h2 = 10,
                                                   .expected = 0},
                                           BoxCase{
                                               .name = "straddling_right_edge_meets_on_screen_part",
                                               .x1 = 795,
                                               .y1 = 0,
                                               .w1 = 20,
                                               .h1 = 10,
                                               .x2 = 790,
                                               .y2 = 0,
                                               .w2 = 8,
                                               .h2 = 10,
                                               .expected = 1},
                                           BoxCase{.name = "straddling_right_edge_beyond_is_cut",
                                                   .x1 = 790,
                                                   .y1 = 0,
                                                   .w1 = 20,
                                                   .h1 = 10,
                                                   .x2 = 802,
                                                   .y2 = 0,
                                                   .w2 = 5,
                                                   .h2 = 10,
                                                   .expected = 0},
                                           BoxCase{.name = "negative_coordinates",
                                                   .x1 = -15,
                                                   .y1 = -15,
                                                   .w1 = 10,
                                                   .h1 = 10,
                                                   .x2 = -6,
                                                   .y2 = -6,
                                                   .w2 = 10,
                                                   .h2 = 10,
                                                   .expected = 1},
                                           BoxCase{.name = "negative_coordinates_touching",
                                                   .x1 = -20,
                                                   .y1 = -20,
                                                   .w1 = 10,
                                                   .h1 = 10,
                                                   .x2 = -10,
                                                   .y2 = -20,
                                                   .w2 = 10,
                                                   .h2 = 10,
                                                   .expected = 0}),
                         case_names::by_name);

// An 8-bit sprite with the given pixels set to `colour`, everything else transparent.
BITMAP* sprite(int w, int h, std::initializer_list<std::pair<int, int>> set, int colour = 7) {
    // Depth 8 makes a pixel a palette index, where Allegro takes 0 as transparent. Bitmaps have to
    // be made after Allegro is started, which the PixelExact fixture sees to.
    BITMAP* b = create_bitmap_ex(8, w, h);
    // A new memory bitmap has undefined contents, so without this a stray pixel could count as set
    // and make a hit at random.
    clear_to_color(b, 0);
    // The places count from the sprite's own top left corner, not from the screen's, so a test
    // adds the sprite's position to find where a pixel lands.
    for (auto [x, y] : set)
        putpixel(b, x, y, colour);
    // The caller owns the bitmap and has to give it to destroy_bitmap.
    return b;
}

// Starts Allegro before a test makes its sprites; create_bitmap_ex needs that. The tests free
// their own bitmaps, as the fixture keeps no list of them.
class PixelExact : public ::testing::Test {
  protected:
    void SetUp() override { headless::init_allegro(); }
};

// The boxes overlap but neither set pixel lies in the shared square: a's is at screen (0, 0) and
// b's, at (3, 3) in a sprite placed at (2, 2), is at (5, 5).
TEST_F(PixelExact, OverlapOnlyWhereOneSpriteIsTransparentIsNoHit) {
    BITMAP* a = sprite(4, 4, {{0, 0}});
    BITMAP* b = sprite(4, 4, {{3, 3}});
    // a at (0,0), b at (2,2): the overlap is a's (2..3, 2..3), b's (0..1, 0..1).
    EXPECT_EQ(sprites_collide(0, 0, 4, 4, 2, 2, 4, 4, a, b), 0);
    // With one bitmap missing there are no pixel pairs to compare, so the same placing falls back
    // to the boxes and gives their 1.
    EXPECT_EQ(sprites_collide(0, 0, 4, 4, 2, 2, 4, 4, a, nullptr), 1);
    // The checks above are EXPECT, not ASSERT, so a failed one still lets the test reach these
    // lines and free the sprites.
    destroy_bitmap(a);
    destroy_bitmap(b);
}

// a's pixel (3, 3) with a at the origin and b's pixel (1, 1) with b at (2, 2) both land on screen
// (3, 3). One such meeting is enough, and it is reported as -1.
TEST_F(PixelExact, OneSharedPixelIsAHitWhicheverComesFirst) {
    BITMAP* a = sprite(4, 4, {{3, 3}});
    BITMAP* b = sprite(4, 4, {{1, 1}});
    EXPECT_EQ(sprites_collide(0, 0, 4, 4, 2, 2, 4, 4, a, b), -1);
    // The same scene with the arguments exchanged, so that the start of the overlap is found
    // inside the second sprite instead of the first. A mistake in the offsets of one order would
    // show here alone.
    EXPECT_EQ(sprites_collide(2, 2, 4, 4, 0, 0, 4, 4, b, a), -1);
    // Shifted by one, the two set pixels no longer meet.
    EXPECT_EQ(sprites_collide(0, 0, 4, 4, 3, 2, 4, 4, a, b), 0);
    // With b at x 3 its pixel is at (4, 3) while a's stays at (3, 3): the boxes still overlap, yet
    // no place has both set.
    destroy_bitmap(a);
    destroy_bitmap(b);
}

// Guards the step from screen places to each sprite's own rows and columns when the two bitmaps
// differ in size. Reading the large one with the small one's offsets or width would find solid
// pixels where there are none.
TEST_F(PixelExact, ASmallSpriteInsideALargeOneCollidesOnlyByItsOwnPixels) {
    // The large sprite is solid except for the region right of the small one.
    BITMAP* large = create_bitmap_ex(8, 20, 20);
    clear_to_color(large, 0);
    // rectfill includes both corners, so columns 10 to 19 are solid over the full height and
    // columns 0 to 9 stay transparent.
    rectfill(large, 10, 0, 19, 19, 5);
    // The colour differs from the large sprite's 5, so a hit cannot come from comparing colours:
    // what counts is that both are non-zero.
    BITMAP* small = sprite(4, 4, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 9);
    // The small one's box (2..5) lies left of every set pixel of the large one: no hit, even
    // though the tested rectangle reaches the large box's right edge.
    EXPECT_EQ(sprites_collide(0, 0, 20, 20, 2, 2, 4, 4, large, small), 0);
    // At x 8 the small one's top row covers columns 8 to 11 in row 2. Columns 8 and 9 meet
    // transparent pixels, 10 and 11 meet solid ones, hence the hit.
    EXPECT_EQ(sprites_collide(0, 0, 20, 20, 8, 2, 4, 4, large, small), -1);
    // The same places with the small sprite first; the answer has to be the same.
    EXPECT_EQ(sprites_collide(8, 2, 4, 4, 0, 0, 20, 20, small, large), -1);
    destroy_bitmap(large);
    destroy_bitmap(small);
}

// The cut applies at the right edge and not at the left or top: pixels at negative places still
// collide.
TEST_F(PixelExact, SpritesPartlyOffTheTopLeftAreTestedNormally) {
    BITMAP* a = sprite(6, 6, {{5, 5}});
    BITMAP* b = sprite(6, 6, {{0, 0}});
    // a's pixel is at -10 + 5 = -5 on both axes, and b's corner pixel is at (-5, -5) too.
    EXPECT_EQ(sprites_collide(-10, -10, 6, 6, -5, -5, 6, 6, a, b), -1);
    // One step to the right and a's columns -10..-5 end just before b's first at -4, so the boxes
    // no longer overlap.
    EXPECT_EQ(sprites_collide(-10, -10, 6, 6, -4, -5, 6, 6, a, b), 0);
    destroy_bitmap(a);
    destroy_bitmap(b);
}

// Solid sprites take transparency out of the question, so the cut at x 800 alone decides the
// result.
TEST_F(PixelExact, PixelsBeyondTheRightEdgeNeverCollide) {
    BITMAP* a = create_bitmap_ex(8, 10, 4);
    BITMAP* b = create_bitmap_ex(8, 10, 4);
    clear_to_color(a, 3);
    clear_to_color(b, 3);
    // Both solid; they overlap only at x 800..804, beyond the screen.
    EXPECT_EQ(sprites_collide(795, 0, 10, 4, 800, 0, 10, 4, a, b), 0);
    // With b at 799 the overlap is 799..804. The cut leaves column 799, the last one on the
    // screen, and that single column is enough for a hit.
    EXPECT_EQ(sprites_collide(795, 0, 10, 4, 799, 0, 10, 4, a, b), -1);
    destroy_bitmap(a);
    destroy_bitmap(b);
}

}  // namespace
