// The pause banner: PAUSA, four times the font's size, boxed over the paused frame while the
// pause lasts, the frame itself left as it was; off, the pause shows the bare frame.
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>

#include "platform/settings.h"
#include "play/pause.h"
#include "play/pause_banner.h"
#include "tests/support/case_names.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"

namespace {

using case_names::operator<<;

// Pauses the game on a patterned frame under headless Allegro and compares pixels before, during
// and after, for the banner on, off and unset. The poll hook drives the pause from within: it
// moves the clock, copies a presented frame and later types the key. A second test draws the
// banner straight onto a plain bitmap and matches it against the word written at the font's own
// size. Both ask pause_banner_box where the banner lies instead of repeating its coordinates.
constexpr int ENLARGED = 4;
constexpr int GLYPH = 8;
constexpr int PADDING = 16;

struct BannerCase {
    const char* name;
    const char* config;
    bool banner;
};

class PauseBanner : public testing::TestWithParam<BannerCase> {
  protected:
    void SetUp() override {
        headless::init_allegro();
        headless::reset();
        data.select();
        frame = create_bitmap(800, 600);
        // Colours run from 16 to 47 in squares of 8 pixels, so a flat box drawn over them must
        // change some. The pixel at (16, 8) gets 16 + (2 + 1) % 32 = 19.
        for (int y = 0; y < frame->h; ++y)
            for (int x = 0; x < frame->w; ++x)
                putpixel(frame, x, y, 16 + (x / 8 + y / 8) % 32);
        before = create_bitmap(800, 600);
        blit(frame, before, 0, 0, 0, 0, 800, 600);
        during = create_bitmap(800, 600);
    }
    void TearDown() override {
        destroy_bitmap(frame);
        destroy_bitmap(before);
        destroy_bitmap(during);
        set_config_data("", 0);
        load_settings();
        // The hook captures this fixture, so it goes before the fixture does.
        headless::set_poll_hook(nullptr);
        headless::reset();
    }

    // Pauses on `frame`, keeps a copy of what the pause shows a while in, and types F1 later.
    void pause_and_look() {
        // Tests of the count use ==, and the hook may run more than once at the same count. A
        // repeated copy does no harm, but a repeated key would pile up, hence the check that none
        // is waiting.
        headless::set_poll_hook([this] {
            headless::advance_ms(5);
            if (headless::presents() == 10)
                blit(headless::last_frame(), during, 0, 0, 0, 0, 800, 600);
            if (headless::presents() == 20 && headless::keys_waiting() == 0)
                headless::push_key(KEY_F1);
        });
        pause_game(frame, nullptr, 0, 255);
    }

    static bool same_pixel(BITMAP* a, BITMAP* b, int x, int y) {
        return getpixel(a, x, y) == getpixel(b, x, y);
    }

    FixtureDatafile data;
    BITMAP* frame = nullptr;
    BITMAP* before = nullptr;
    BITMAP* during = nullptr;
};

// Right and bottom edges are exclusive: with box.x 10 and box.w 5, columns 10 to 14 are inside and
// 15 is not.
bool inside(const BannerBox& box, int x, int y) {
    return x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
}

TEST_P(PauseBanner, ShowsOverTheFrameWhilePausedAndLeavesTheFrameAlone) {
    const std::string text = std::string("[vexilor]\n") + GetParam().config + "\n";
    set_config_data(text.c_str(), static_cast<int>(text.size()));
    // The config text has to be in place before this call, and the call has to come before the
    // pause, for the case's setting to count.
    load_settings();
    pause_and_look();
    const BannerBox box = pause_banner_box();
    int outside_changed = 0;
    int frame_changed = 0;
    int inside_changed = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            frame_changed += !same_pixel(frame, before, x, y);
            if (inside(box, x, y))
                inside_changed += !same_pixel(during, before, x, y);
            else
                outside_changed += !same_pixel(during, before, x, y);
        }
    EXPECT_EQ(frame_changed, 0);
    EXPECT_EQ(outside_changed, 0);
    // With the banner off this demands zero changes inside the box too, which together with the
    // count outside means the whole frame shows bare.
    EXPECT_EQ(inside_changed > 0, GetParam().banner);
}

INSTANTIATE_TEST_SUITE_P(Settings, PauseBanner,
                         testing::Values(BannerCase{"On", "pause_banner = 1", true},
                                         BannerCase{"Off", "pause_banner = 0", false},
                                         BannerCase{"Unset", "", false}),
                         case_names::by_name);

// Each pixel of the font's PAUSA is a 4x4 block of the HUD's white, on black, in a white
// frame; the box stands in the middle, over the play and clear of the HUD panel at the bottom.
TEST(PauseBannerPicture, ReadsPausaFourTimesTheFontsSizeInAWhiteFramedBlackBox) {
    headless::init_allegro();
    FixtureDatafile data;
    data.select();
    const int white = makecol8(250, 250, 250);
    const int black = makecol8(0, 0, 0);
    BITMAP* frame = create_bitmap(800, 600);
    clear_to_color(frame, fixture_colour::BLUE);
    draw_pause_banner(frame);
    BITMAP* word = create_bitmap(5 * GLYPH, GLYPH);
    clear_to_color(word, black);
    textout_ex(word, font, "PAUSA", 0, 0, white, black);
    const BannerBox box = pause_banner_box();
    EXPECT_EQ(box.x + box.w / 2, 400);
    EXPECT_LT(box.y + box.h, 600 - 64);
    EXPECT_EQ(getpixel(frame, box.x, box.y), white);
    EXPECT_EQ(getpixel(frame, box.x + box.w - 1, box.y + box.h - 1), white);
    EXPECT_EQ(getpixel(frame, box.x + 3, box.y + 3), black);
    EXPECT_EQ(getpixel(frame, box.x - 1, box.y), fixture_colour::BLUE);
    int wrong = 0;
    int lit = 0;
    for (int y = 0; y < GLYPH * ENLARGED; ++y)
        for (int x = 0; x < 5 * GLYPH * ENLARGED; ++x) {
            // Dividing by ENLARGED maps a 4x4 block back to one font pixel: x 13, y 6 reads the
            // word at (3, 1).
            const int want = getpixel(word, x / ENLARGED, y / ENLARGED);
            const int got = getpixel(frame, box.x + PADDING + x, box.y + PADDING + y);
            wrong += got != want;
            lit += got == white;
        }
    EXPECT_EQ(wrong, 0);
    // Guards against a blank word matching a blank box. The bound is 1280 screen pixels, or 80
    // font pixels at 16 each.
    EXPECT_GT(lit, 5 * 16 * ENLARGED * ENLARGED) << "five letters, a dozen pixels and more each";
    destroy_bitmap(word);
    destroy_bitmap(frame);
}

}  // namespace
