// The star layers: placement, colours, the 2x2 blocks, scrolling and wrapping.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>

#include "play/background.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"

namespace {

// Checks the star functions from the bottom up: the arithmetic for a star's next x and for a
// colour component first, with no graphics set up, then whole fields filled by place_stars and
// drawn by draw_stars on an 8-bit bitmap. Where exact pixels matter, the random stars are
// overwritten with known ones after place_stars.
TEST(StarWrap, StarsReappearAtTheRightAndStayOnTheBitmap) {
    const struct {
        int x, step, after;
    } cases[] = {
        {10, 3, 7},  {0, 0, 0},          {798, 0, 798},
        {5, 5, 0},   {5, 6, 798},        {0, 3, 796},
        {0, 799, 0}, {400, 100000, 275}, {798, INT_MAX / 2, (798 - INT_MAX / 2) % 799 + 799},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " by " << c.step);
        const int after = star_x_after(c.x, c.step, 800);
        EXPECT_EQ(after, c.after);
        EXPECT_GE(after, 0);
        EXPECT_LE(after, 798);
    }
}

TEST(StarColour, ComponentsOfAnyDrawAreFoldedIntoRange) {
    const struct {
        int draw, component;
    } cases[] = {{0, 200}, {1, 250}, {2, 300}, {7, 38}, {32767, 150}, {INT_MAX, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        EXPECT_EQ(star_component(c.draw), c.component);
    }
}

class StarFieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::init_allegro();
        headless::reset();
        data.select();
        sky = create_bitmap_ex(8, 800, 600);
        clear_to_color(sky, 0);
    }
    void TearDown() override { destroy_bitmap(sky); }
    FixtureDatafile data;
    BITMAP* sky = nullptr;
};

TEST_F(StarFieldTest, StarsAreScatteredOverTheSkyInManyColours) {
    StarField f;
    place_stars(&f, 48);
    std::set<int> colours;
    for (const Star* layer : {f.steady_stars, f.twinkling_stars})
        for (int k = 0; k < STAR_COUNT; ++k) {
            EXPECT_GE(layer[k].x, 0);
            EXPECT_LE(layer[k].x, 798);
            EXPECT_GE(layer[k].y, 0);
            // The 48 given to place_stars is the height kept free at the bottom.
            EXPECT_LT(layer[k].y, 600 - 48);
            EXPECT_GE(layer[k].colour, 0);
            EXPECT_LE(layer[k].colour, 255);
            colours.insert(layer[k].colour);
        }
    EXPECT_GT(colours.size(), 10u);
}

TEST_F(StarFieldTest, SteadyStarsAreTwoByTwoBlocksThatMoveOnlyWhenAsked) {
    StarField f;
    place_stars(&f, 48);
    for (int k = 0; k < STAR_COUNT; ++k) {
        // Stars 30 apart cannot touch each other's blocks. The pattern fits up to 24 stars, as
        // getpixel returns -1 from x 800 on.
        f.steady_stars[k] = {100 + 30 * k, 10 + k, 40 + k};
        f.twinkling_stars[k] = {5, 500, 99};
    }
    draw_stars(&f, sky, 4, false);
    for (int k = 0; k < STAR_COUNT; ++k) {
        SCOPED_TRACE(k);
        const int x = 100 + 30 * k, y = 10 + k;
        EXPECT_EQ(getpixel(sky, x, y), 40 + k);
        EXPECT_EQ(getpixel(sky, x + 1, y + 1), 40 + k);
        EXPECT_EQ(getpixel(sky, x + 2, y), 0);
        EXPECT_EQ(getpixel(sky, x, y + 2), 0);
        EXPECT_EQ(f.steady_stars[k].x, x);
    }
    draw_stars(&f, sky, 4, true);
    for (int k = 0; k < STAR_COUNT; ++k) {
        // Both layers move by the same 4 pixels, whether or not a twinkling star was shown.
        EXPECT_EQ(f.steady_stars[k].x, 96 + 30 * k);
        EXPECT_EQ(f.twinkling_stars[k].x, 1);
    }
}

TEST_F(StarFieldTest, TwinklingStarsShowInSomeFramesOnly) {
    StarField f;
    place_stars(&f, 48);
    f.twinkling_stars[0] = {5, 500, 99};
    int shown = 0;
    const int frames = 2000;
    for (int i = 0; i < frames; ++i) {
        // Clearing every frame keeps a star shown once from being counted again.
        clear_to_color(sky, 0);
        draw_stars(&f, sky, 0, false);
        if (getpixel(sky, 5, 500) == 99)
            ++shown;
    }
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, frames / 10);
}

}  // namespace
