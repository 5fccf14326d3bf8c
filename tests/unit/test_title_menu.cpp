// The title screen driven headless: the intro's rules, the menu keys, the attract screen and
// the cursor blink, all on a virtual clock.
#include <gtest/gtest.h>

#include "data/indexes.h"
#include "ticks/ticks.h"
#include "shell/title_menu.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace {

using fixture_colour::FIRST_BITMAP;

constexpr long MS = TIMER_TICKS_PER_MS;

enum class Screen { other, blue, menu, attract };

// Runs title_menu with the clock moving `step_ms` at every poll, and calls `on_poll` each
// time with the screen being shown so that a test can press keys at the right moment.
class TitleRun {
  public:
    explicit TitleRun(long step_ms = 1) : step_ms_(step_ms) {
        headless::init_allegro();
        headless::reset();
        size_title_pictures(&data_);
        data_.select();
        install_start_tickers();
    }

    int run(std::function<void(TitleRun&)> on_poll) {
        headless::set_poll_hook([this, on_poll] {
            headless::advance_ms(step_ms_);
            on_poll(*this);
        });
        return title_menu(data_.get());
    }

    Screen screen() const {
        BITMAP* f = headless::last_frame();
        if (!f)
            return Screen::other;
        // The menu logo stands at the top centre of a black menu screen; the stretched
        // attract picture covers every pixel.
        if (getpixel(f, 0, 0) == FIRST_BITMAP + obj::ATTRACT_PICTURE)
            return Screen::attract;
        if (getpixel(f, 0, 0) == fixture_colour::BLUE)
            return Screen::blue;
        if (getpixel(f, 400, 61) == FIRST_BITMAP + obj::MENU_LOGO)
            return Screen::menu;
        return Screen::other;
    }

    // The picture under the logo: left-aligned with the 64x20 logo, right under its resting
    // place at y 280.
    bool shows_subpicture() const {
        return getpixel(headless::last_frame(), 400 - 32, 300) ==
               FIRST_BITMAP + obj::TITLE_SUBPICTURE;
    }

    // Presses a key once, the first time `when` holds.
    void press_once(int scancode, bool when) {
        if (when && !pressed_.count(scancode)) {
            pressed_.insert(scancode);
            headless::push_key(scancode);
        }
    }

    std::multiset<int> pressed_;
    FixtureDatafile data_;

  private:
    long step_ms_;
};

int plays_of(const void* object) {
    int n = 0;
    for (const auto& c : headless::sound_log())
        if ((c.name == "play_sample" || c.name == "play_midi") && c.object == object)
            ++n;
    return n;
}

TEST(TitleIntro, KeyDuringSlideStopsItIsSwallowedAndSkipsTheJingle) {
    TitleRun t;
    bool saw_subpicture = false;
    int ys_seen = 0;
    const int result = t.run([&](TitleRun& r) {
        if (r.screen() == Screen::blue) {
            ++ys_seen;
            saw_subpicture |= r.shows_subpicture();
        }
        // Space during the slide must not choose a line in the menu.
        r.press_once(KEY_SPACE, ys_seen == 3);
        r.press_once(KEY_F12, r.screen() == Screen::menu);
    });
    EXPECT_EQ(result, MENU_QUIT);
    EXPECT_FALSE(saw_subpicture);
    EXPECT_EQ(plays_of(t.data_.get()[obj::JINGLE_SOUND].dat), 0);
}

TEST(TitleIntro, WithoutKeysTheLogoArrivesTheJinglePlaysAndTheMenuComesAfter1500Ticks) {
    TitleRun t;
    long long menu_at = 0;
    bool saw_subpicture = false;
    const int result = t.run([&](TitleRun& r) {
        if (r.screen() == Screen::blue)
            saw_subpicture |= r.shows_subpicture();
        if (r.screen() == Screen::menu && menu_at == 0)
            menu_at = headless::now();
        r.press_once(KEY_F12, menu_at != 0);
    });
    EXPECT_EQ(result, MENU_QUIT);
    EXPECT_TRUE(saw_subpicture);
    const auto& log = headless::sound_log();
    int jingles = 0;
    for (const auto& c : log)
        if (c.name == "play_sample" && c.object == t.data_.get()[obj::JINGLE_SOUND].dat) {
            ++jingles;
            EXPECT_EQ(c.volume, 200);
            EXPECT_EQ(c.pan, 128) << "centred";
            EXPECT_EQ(c.frequency, 1000);
            EXPECT_EQ(c.loop, 0);
        }
    EXPECT_EQ(jingles, 1);
    // The 1500-tick wait counts from the start of the intro, slide included.
    EXPECT_GE(menu_at, 7500 * MS);
    EXPECT_LE(menu_at, 7510 * MS);
}

struct MenuCase {
    std::vector<int> keys;
    int expected;
};

std::string key_word(int scancode) {
    switch (scancode) {
        case KEY_SPACE:
            return "Space";
        case KEY_UP:
            return "Up";
        case KEY_DOWN:
            return "Down";
        case KEY_ESC:
            return "Esc";
        case KEY_ENTER:
            return "Enter";
        case KEY_F12:
            return "F12";
        default:
            return "Key" + std::to_string(scancode);
    }
}

std::string keys_in_words(const MenuCase& c) {
    std::string words;
    for (int k : c.keys)
        words += (words.empty() ? "" : "_") + key_word(k);
    return words;
}

void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << keys_in_words(c) << " gives " << c.expected;
}

class MenuKeys : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuKeys, SelectionFlipsAndSpaceOrF12Ends) {
    TitleRun t;
    size_t next = 0;
    const auto& keys = GetParam().keys;
    bool intro_cut = false;
    const int result = t.run([&](TitleRun& r) {
        if (!intro_cut) {
            // Cut the intro short; that key is swallowed.
            headless::push_key(KEY_A);
            intro_cut = true;
            return;
        }
        if (r.screen() == Screen::menu && headless::keys_waiting() == 0 && next < keys.size())
            headless::push_key(keys[next++]);
    });
    EXPECT_EQ(result, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MenuKeys,
    testing::Values(MenuCase{.keys = {KEY_SPACE}, .expected = MENU_ONE_PLAYER},
                    MenuCase{.keys = {KEY_DOWN, KEY_SPACE}, .expected = MENU_TWO_PLAYERS},
                    MenuCase{.keys = {KEY_UP, KEY_SPACE}, .expected = MENU_TWO_PLAYERS},
                    MenuCase{.keys = {KEY_DOWN, KEY_UP, KEY_SPACE}, .expected = MENU_ONE_PLAYER},
                    MenuCase{.keys = {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_SPACE},
                             .expected = MENU_TWO_PLAYERS},
                    MenuCase{.keys = {KEY_ESC, KEY_ENTER, KEY_SPACE}, .expected = MENU_ONE_PLAYER},
                    MenuCase{.keys = {KEY_DOWN, KEY_F12}, .expected = MENU_QUIT}),
    [](const auto& info) { return keys_in_words(info.param); });

TEST(TitleAttract, ComesAfterIdleTimeAndTheKeyThatEndsItIsSwallowed) {
    TitleRun t(5);
    long long menu_at = 0, attract_at = 0;
    bool menu_again = false, pressed_down = false;
    const int result = t.run([&](TitleRun& r) {
        const Screen s = r.screen();
        if (menu_at == 0 && s == Screen::menu) {
            menu_at = headless::now();
            // The attract screen must bring the menu back with this selection.
            headless::push_key(KEY_DOWN);
            pressed_down = true;
            return;
        }
        if (attract_at == 0 && s == Screen::attract)
            attract_at = headless::now();
        // Space ends the attract screen without choosing anything.
        r.press_once(KEY_SPACE, attract_at != 0 && headless::now() > attract_at + 3000 * MS);
        if (r.pressed_.count(KEY_SPACE) && s == Screen::menu && !menu_again) {
            menu_again = true;
            headless::push_key(KEY_SPACE);
        }
    });
    ASSERT_TRUE(pressed_down);
    EXPECT_EQ(result, MENU_TWO_PLAYERS);
    EXPECT_TRUE(menu_again);
    ASSERT_NE(attract_at, 0);
    // Idle time restarts with the Down key, pressed right when the menu came up.
    EXPECT_GE(attract_at - menu_at, 1500 * 5 * MS);
    EXPECT_LE(attract_at - menu_at, 1520 * 5 * MS);
    const auto& log = headless::sound_log();
    int attract_tunes = 0;
    for (const auto& c : log)
        if (c.name == "play_midi" && c.object == t.data_.get()[obj::ATTRACT_TUNE].dat) {
            ++attract_tunes;
            EXPECT_EQ(c.loop, FALSE);
        }
    EXPECT_EQ(attract_tunes, 1);
    EXPECT_GE(headless::count_calls("stop_midi"), 2);  // after the attract screen, on leaving
}

// A game stopped 40 s in the menu and continued counts none of the stop as idle time.
TEST(TitleAttract, AStopInTheMenuIsNotIdleTime) {
    TitleRun t(5);
    long long menu_at = 0, attract_at = 0;
    const long stop_ms = 40000;
    const int result = t.run([&](TitleRun& r) {
        const Screen s = r.screen();
        if (menu_at == 0 && s == Screen::menu) {
            menu_at = headless::now();
            headless::stop_ms(stop_ms);
        }
        if (attract_at == 0 && s == Screen::attract) {
            attract_at = headless::now();
            headless::push_key(KEY_SPACE);
        }
        r.press_once(KEY_F12, attract_at != 0 && s == Screen::menu);
    });
    EXPECT_EQ(result, MENU_QUIT);
    ASSERT_NE(attract_at, 0);
    EXPECT_GE(attract_at - menu_at - stop_ms * MS, 1500 * 5 * MS);
    EXPECT_LE(attract_at - menu_at - stop_ms * MS, 1520 * 5 * MS);
}

// The cursor's phases last a little over 30 ticks whatever the frame rate.
class CursorBlink : public testing::TestWithParam<long> {};

TEST_P(CursorBlink, PhaseLengthDoesNotDependOnFrameRate) {
    const long step_ms = GetParam();
    TitleRun t(step_ms);
    std::vector<long long> flips;
    int last = -1;
    bool intro_cut = false;
    t.run([&](TitleRun& r) {
        if (!intro_cut) {
            headless::push_key(KEY_A);
            intro_cut = true;
            return;
        }
        if (r.screen() != Screen::menu)
            return;
        const int visible = getpixel(headless::last_frame(), 400 - 64 + 1, 600 - 4 * 16 - 8 + 1) ==
                            FIRST_BITMAP + obj::SHIP_LEVEL;
        if (last != -1 && visible != last)
            flips.push_back(headless::now());
        last = visible;
        r.press_once(KEY_F12, flips.size() == 5);
    });
    ASSERT_EQ(flips.size(), 5u);
    for (size_t i = 1; i < flips.size(); ++i) {
        const long long phase = flips[i] - flips[i - 1];
        // A toggle waits for the 31st tick and is seen at the next frame: up to two polls
        // of jitter at each end.
        EXPECT_GE(phase, (30 * 5 - 2 * step_ms) * MS);
        EXPECT_LE(phase, (31 * 5 + 4 * step_ms) * MS);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameSteps, CursorBlink, testing::Values(1L, 3L, 7L),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

// The logo slides a pixel a tick, as it does at 60 frames a second, at either frame pace: from
// the bottom edge to its place 320 pixels up in 1.6 s. The clock moves a frame at every
// picture shown.
class LogoSlide : public testing::TestWithParam<long> {};

TEST_P(LogoSlide, TakesTheSameTimeAtAnyFramePace) {
    const long frame_us = GetParam();
    TitleRun t(0);
    long shown = -1;
    long long arrived = 0;
    int highest_y_seen_halfway = 600;
    t.run([&](TitleRun& r) {
        if (headless::presents() != shown) {
            shown = headless::presents();
            headless::advance_us(frame_us);
        }
        if (r.screen() == Screen::blue && arrived == 0) {
            if (r.shows_subpicture())
                arrived = headless::now();
            else if (headless::now() <= 800 * MS)
                for (int y = 599; y >= 280; --y)
                    if (getpixel(headless::last_frame(), 400, y) == FIRST_BITMAP + obj::TITLE_LOGO)
                        highest_y_seen_halfway = std::min(highest_y_seen_halfway, y);
        }
        r.press_once(KEY_A, arrived != 0);
        r.press_once(KEY_F12, r.screen() == Screen::menu);
    });
    ASSERT_NE(arrived, 0) << "the logo never arrived";
    // A frame of rounding at each end.
    const long long frame = frame_us * MS / 1000 + MS;
    EXPECT_GE(arrived, 1600 * MS - frame);
    EXPECT_LE(arrived, 1600 * MS + 2 * frame);
    // Half way through the time, half way up: 160 pixels from the bottom edge, less what the
    // frame shown last before then and the one being shown move (a pixel a 5 ms tick).
    EXPECT_NEAR(highest_y_seen_halfway, 600 - 160, 4 + 2 * frame_us / 5000);
}

INSTANTIATE_TEST_SUITE_P(FramePaces, LogoSlide, testing::Values(333L, 16667L),
                         [](const auto& info) { return std::to_string(info.param) + "us"; });

// A pad of the Xbox layout: fire is button 0, the directional pad the last of four sticks.
constexpr int PAD_FIRE = 0;
constexpr int PAD_DPAD = 3;

// Pad inputs, one change a poll once the screen wanted is shown.
struct PadStep {
    Screen when;
    int button;  // -1: the directional pad's up and down axis
    int value;
};

void play_pad_steps(const std::vector<PadStep>& steps, std::size_t* next, Screen now) {
    if (*next >= steps.size() || steps[*next].when != now)
        return;
    const PadStep& step = steps[(*next)++];
    if (step.button >= 0)
        headless::set_pad_button(step.button, step.value != 0);
    else
        headless::set_pad_axis(PAD_DPAD, 1, step.value);
}

TEST(TitlePad, APadAloneCutsTheIntroChoosesTheSecondLineAndStarts) {
    TitleRun t;
    headless::plug_pad(4, 11);
    int blue_frames = 0;
    std::size_t next = 0;
    // Fire cuts the slide; were that press not swallowed it would start the first line.
    const std::vector<PadStep> steps = {{Screen::blue, PAD_FIRE, 1},
                                        {Screen::menu, PAD_FIRE, 0},
                                        {Screen::menu, -1, 1},
                                        {Screen::menu, -1, 0},
                                        {Screen::menu, PAD_FIRE, 1}};
    const int result = t.run([&](TitleRun& r) {
        if (r.screen() == Screen::blue && ++blue_frames < 3)
            return;
        play_pad_steps(steps, &next, r.screen());
    });
    EXPECT_EQ(result, MENU_TWO_PLAYERS);
    EXPECT_EQ(next, steps.size());
    EXPECT_EQ(plays_of(t.data_.get()[obj::JINGLE_SOUND].dat), 0);
}

TEST(TitlePad, APadPressEndsTheAttractScreenAndIsSwallowed) {
    TitleRun t(5);
    headless::plug_pad(4, 11);
    bool intro_cut = false;
    std::size_t next = 0;
    const std::vector<PadStep> steps = {{Screen::attract, PAD_FIRE, 1},
                                        {Screen::menu, PAD_FIRE, 0},
                                        {Screen::menu, -1, -1},
                                        {Screen::menu, -1, 0},
                                        {Screen::menu, PAD_FIRE, 1}};
    const int result = t.run([&](TitleRun& r) {
        if (!intro_cut) {
            headless::push_key(KEY_A);
            intro_cut = true;
            return;
        }
        play_pad_steps(steps, &next, r.screen());
    });
    EXPECT_EQ(result, MENU_TWO_PLAYERS);
    EXPECT_EQ(next, steps.size());
}

}  // namespace
