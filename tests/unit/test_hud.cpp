// The heads-up display and the screenshot files.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/indexes.h"
#include "data/objects.h"
#include "play/hud.h"
#include "play/reset_game_state.h"
#include "play/screenshot.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"

namespace {

// On a frame 600 high this puts the panel's top row at y = 559.
constexpr int PANEL_H = 41;

class HudTest : public ::testing::Test {
  protected:
    // The panel bitmap is resized before get_rle_sprite copies it, so the sprite comes out 800
    // wide and PANEL_H high. The frame is made 8 bits deep, so getpixel gives palette indices that
    // can be compared with the fixture's colours.
    void SetUp() override {
        headless::init_allegro();
        headless::reset();
        data.select();
        data.resize_bitmap(obj::HUD_PANEL, 800, PANEL_H);
        frame = create_bitmap_ex(8, 800, 600);
        clear_to_color(frame, 0);
        state = reset_game_state(data.get(), nullptr, true);
        panel = get_rle_sprite(bitmap_object(data.get(), obj::HUD_PANEL));
    }
    // The sprite is a separate copy and is freed here; the bitmap it was made from stays with the
    // datafile.
    void TearDown() override {
        destroy_rle_sprite(panel);
        destroy_bitmap(frame);
        delete state;
    }

    // Whether `text` in the HUD's white stands at (x, y) on the panel, and nothing else is
    // lit in the text row's cells around it.
    bool shows(int x, int y, const std::string& text) {
        // Eight extra columns to the right of the text must show bare panel, so a number with a
        // digit too many fails.
        const int w = text_length(font, text.c_str()) + 8;
        const int h = text_height(font);
        BITMAP* expected = create_bitmap_ex(8, w, h);
        clear_to_color(expected, fixture_colour::FIRST_BITMAP + obj::HUD_PANEL);
        // Background -1 leaves the panel colour between the strokes, as it must look on the frame.
        textout_ex(expected, font, text.c_str(), 0, 0, fixture_colour::NEAR_WHITE, -1);
        bool same = true;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (getpixel(frame, x + i, y + j) != getpixel(expected, i, j))
                    same = false;
        // The loops record a mismatch instead of returning, so this is reached either way.
        destroy_bitmap(expected);
        return same;
    }

    FixtureDatafile data;
    BITMAP* frame = nullptr;
    RLE_SPRITE* panel = nullptr;
    GameState* state = nullptr;
};

TEST_F(HudTest, ThePanelCoversTheBottomOfTheFrame) {
    draw_hud_panel(frame, panel);
    // This local hides the fixture's sprite of the same name from here on, so the drawing has to
    // come first.
    const int panel = fixture_colour::FIRST_BITMAP + obj::HUD_PANEL;
    EXPECT_EQ(getpixel(frame, 0, 600 - PANEL_H - 1), 0);
    EXPECT_EQ(getpixel(frame, 0, 600 - PANEL_H), panel);
    EXPECT_EQ(getpixel(frame, 799, 599), panel);
}

// Lives are shown unpadded, scores with eight digits. When the score passes the record, as 5001
// does 5000, draw_hud_numbers shows the new record in the same call and also stores it in the
// state.
TEST_F(HudTest, LivesScoreAndHiscoreStandInTheTextRow) {
    const struct {
        int lives, score, hiscore;
        const char *lives_text, *score_text, *hiscore_text;
        int hiscore_after;
    } cases[] = {
        {2, 1234, 5000, "2", "00001234", "00005000", 5000},
        {0, 5001, 5000, "0", "00005001", "00005001", 5001},
        {1, 0, 0, "1", "00000000", "00000000", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score_text);
        // The frame is shared by the cases, so it is cleared and the panel redrawn to remove the
        // last case's digits.
        clear_to_color(frame, 0);
        state->lives = c.lives;
        state->score = c.score;
        state->hiscore = c.hiscore;
        draw_hud_panel(frame, panel);
        draw_hud_numbers(frame, state, false);
        EXPECT_TRUE(shows(100, 585, c.lives_text));
        EXPECT_TRUE(shows(240, 585, c.score_text));
        EXPECT_TRUE(shows(540, 585, c.hiscore_text));
        EXPECT_EQ(state->hiscore, c.hiscore_after);
    }
}

TEST_F(HudTest, APracticeGameSaysSoAndNeverRaisesTheRecord) {
    // Both cases beat the record by one point and differ only in the practice flag, so the flag
    // alone decides whether 5000 stays.
    const struct {
        bool practice;
        int hiscore_after;
    } cases[] = {{false, 5001}, {true, 5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.practice ? "practice" : "a game from the start");
        clear_to_color(frame, 0);
        state->score = 5001;
        state->hiscore = 5000;
        draw_hud_panel(frame, panel);
        draw_hud_numbers(frame, state, c.practice);
        EXPECT_TRUE(shows(240, 585, "00005001"));
        EXPECT_TRUE(shows(540, 585, c.practice ? "00005000" : "00005001"));
        // Between the score's box and the record's label, in the HUD's white.
        EXPECT_EQ(shows(362, 585, "PRACTICA"), c.practice);
        EXPECT_EQ(state->hiscore, c.hiscore_after);
    }
}

// Three digits is a least width, so 1000 simply takes four. The name for INT_MIN matches
// -2147483648 split into its hundreds, tens and units, each with its own sign: -21474836, -4 and
// -8.
TEST(ScreenshotName, ThreeDigitsAndWiderNumbersAreNeverCut) {
    const struct {
        std::int32_t number;
        const char* name;
    } cases[] = {
        {0, "vexilor000.bmp"},
        {7, "vexilor007.bmp"},
        {42, "vexilor042.bmp"},
        {999, "vexilor999.bmp"},
        {1000, "vexilor1000.bmp"},
        {1234, "vexilor1234.bmp"},
        {12345, "vexilor12345.bmp"},
        {INT_MAX, "vexilor2147483647.bmp"},
        {INT_MIN, "vexilor-21474836-4-8.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(screenshot_name(c.number), c.name);
}

TEST_F(HudTest, AScreenshotIsTheFrameWithTheGamePalette) {
    namespace fs = std::filesystem;
    // The screenshot is written to the current directory, so the test works in a temporary one and
    // remembers where to return.
    const fs::path old_dir = fs::current_path();
    // A writable array, because mkdtemp replaces the X's in place with the name it created.
    char dir_template[] = "/tmp/vexilor_shot_XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    fs::current_path(dir_template);

    draw_hud_panel(frame, panel);
    draw_hud_numbers(frame, state, false);
    // Puts something other than 0 in the frame above the panel, so the pixel comparison has
    // content there too.
    rectfill(frame, 10, 10, 40, 30, 9);
    // Takes the number to use and returns the next one: 12 names the file, 13 comes back.
    EXPECT_EQ(save_screenshot(12, frame, data.palette()), 13);
    PALETTE loaded_palette;
    BITMAP* loaded = load_bitmap("vexilor012.bmp", loaded_palette);
    // The directory is restored and removed before the assertions below, since a failed ASSERT
    // leaves the test at once and later tests would run in the wrong place.
    fs::current_path(old_dir);
    fs::remove_all(dir_template);

    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 800);
    EXPECT_EQ(loaded->h, 600);
    EXPECT_EQ(bitmap_color_depth(loaded), 8);
    // Allegro palette components run from 0 to 63 while a BMP stores whole bytes, so this checks
    // that the values survive the conversion both ways.
    for (int i = 0; i < PAL_SIZE; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded_palette[i].r, data.palette()[i].r);
        EXPECT_EQ(loaded_palette[i].g, data.palette()[i].g);
        EXPECT_EQ(loaded_palette[i].b, data.palette()[i].b);
    }
    // A sparse grid is enough: rows 14, 21 and 28 cross the rectangle, 560 onwards the panel, and
    // 588 the text row.
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 3)
            ASSERT_EQ(getpixel(loaded, x, y), getpixel(frame, x, y));
    destroy_bitmap(loaded);
}

}  // namespace
