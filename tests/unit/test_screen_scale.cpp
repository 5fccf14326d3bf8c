// The scaled screen: the largest whole scale a desktop holds, where the grown frame is centred,
// and the blit that makes every game pixel an exact block with black around.
#include <gtest/gtest.h>

#include <allegro.h>

#include "platform/screen_scale.h"
#include "tests/support/case_names.h"
#include "tests/support/headless.h"

namespace {

using case_names::operator<<;

struct FitCase {
    const char* name;
    int asked;
    int desktop_w;
    int desktop_h;
    int scale;
    bool too_large;
    // Where the grown frame lands in full screen, on the desktop itself.
    int x;
    int y;
};

const FitCase fit_cases[] = {
    {"AsAlways", 1, 800, 600, 1, false, 0, 0},
    {"TwoOnAWideDesktop", 2, 2560, 1440, 2, false, 480, 120},
    {"TheLargestOnAWideDesktop", 0, 2560, 1440, 2, false, 480, 120},
    {"TheHeightDecides", 0, 3840, 1200, 2, false, 1120, 0},
    {"TheWidthDecides", 0, 1700, 2000, 2, false, 50, 400},
    {"ExactlyThreeFits", 3, 2400, 1800, 3, false, 0, 0},
    {"OnePixelShortOfThree", 3, 2399, 1800, 2, true, 399, 300},
    {"TooLargeIsTheLargest", 5, 2560, 1600, 2, true, 480, 200},
    {"LessThanTheLargestStays", 2, 3840, 2160, 2, false, 1120, 480},
    {"TheLargestOnFourK", 0, 3840, 2160, 3, false, 720, 180},
    {"AnOddBorderRoundsDown", 1, 1025, 769, 1, false, 112, 84},
    {"ASmallDesktopStillGetsTheGame", 0, 640, 480, 1, false, 0, 0},
    {"TwoOnASmallDesktopIsTooLarge", 2, 1024, 768, 1, true, 112, 84},
};

class ScaleFits : public testing::TestWithParam<FitCase> {};

TEST_P(ScaleFits, TakeTheAskedScaleNoLargerThanTheDesktopAndCentreIt) {
    const FitCase& c = GetParam();
    const ScaleChoice choice = choose_scale(c.asked, c.desktop_w, c.desktop_h);
    EXPECT_EQ(choice.scale, c.scale);
    EXPECT_EQ(choice.too_large, c.too_large);
    const ScreenFit fit = fit_on_screen(choice.scale, c.desktop_w, c.desktop_h);
    EXPECT_EQ(fit.scale, c.scale);
    EXPECT_EQ(fit.x, c.x);
    EXPECT_EQ(fit.y, c.y);
    // A window is made the grown frame's own size: nothing around it.
    const ScreenFit window =
        fit_on_screen(choice.scale, GAME_WIDTH * c.scale, GAME_HEIGHT * c.scale);
    EXPECT_EQ(window.scale, c.scale);
    EXPECT_EQ(window.x, 0);
    EXPECT_EQ(window.y, 0);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScaleFits, testing::ValuesIn(fit_cases), case_names::by_name);

TEST(ScaleFit, AScreenSmallerThanTheScaleAskedGetsTheLargestItHolds) {
    const ScreenFit fit = fit_on_screen(3, 1920, 1200);
    EXPECT_EQ(fit.scale, 2);
    EXPECT_EQ(fit.x, 160);
    EXPECT_EQ(fit.y, 0);
}

// A frame in which no two neighbouring pixels share a colour, so a block a pixel too wide or
// too narrow anywhere shows.
BITMAP* patterned_frame() {
    BITMAP* frame = create_bitmap_ex(8, GAME_WIDTH, GAME_HEIGHT);
    for (int y = 0; y < GAME_HEIGHT; ++y)
        for (int x = 0; x < GAME_WIDTH; ++x)
            putpixel(frame, x, y, 1 + (x * 7 + y * 13) % 250);
    return frame;
}

struct BlitCase {
    const char* name;
    int scale;
    int screen_w;
    int screen_h;
};

class ScaledBlits : public testing::TestWithParam<BlitCase> {
  protected:
    void SetUp() override { headless::init_allegro(); }
};

TEST_P(ScaledBlits, MakeEveryGamePixelAnExactBlockWithBlackAround) {
    const BlitCase& c = GetParam();
    BITMAP* frame = patterned_frame();
    BITMAP* screen_bitmap = create_bitmap_ex(8, c.screen_w, c.screen_h);
    // What was on the screen before, left there by nothing but the blit.
    clear_to_color(screen_bitmap, 255);
    const ScreenFit fit = fit_on_screen(c.scale, c.screen_w, c.screen_h);
    BITMAP* grown = create_grown_bitmap(fit.scale);
    draw_scaled(frame, grown, screen_bitmap, fit);
    destroy_bitmap(grown);
    int wrong = 0;
    for (int y = 0; y < c.screen_h; ++y) {
        for (int x = 0; x < c.screen_w; ++x) {
            const int gx = x - fit.x;
            const int gy = y - fit.y;
            const bool inside =
                gx >= 0 && gy >= 0 && gx < GAME_WIDTH * fit.scale && gy < GAME_HEIGHT * fit.scale;
            const int expected = inside ? getpixel(frame, gx / fit.scale, gy / fit.scale) : 0;
            if (getpixel(screen_bitmap, x, y) != expected && ++wrong <= 5)
                ADD_FAILURE() << "(" << x << ", " << y << ") is " << getpixel(screen_bitmap, x, y)
                              << ", not " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
    destroy_bitmap(screen_bitmap);
    destroy_bitmap(frame);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScaledBlits,
                         testing::Values(BlitCase{"NativeFullScreenCentred", 1, 1025, 769},
                                         BlitCase{"ATwoWindow", 2, 1600, 1200},
                                         BlitCase{"AThreeWindow", 3, 2400, 1800},
                                         BlitCase{"TwoCentredOnAWideDesktop", 2, 2560, 1440},
                                         BlitCase{"TwoWithAnOddBorder", 2, 1601, 1205},
                                         BlitCase{"FourOnATallerDesktop", 4, 3440, 2600}),
                         case_names::by_name);

}  // namespace
