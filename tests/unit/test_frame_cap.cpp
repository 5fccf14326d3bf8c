// The opt-in frame cap: how frame_limit is read, that a cap holds every screen to its rate
// by resting on the clock, and that motion still follows the tick counters under it.
#include <gtest/gtest.h>

#include <allegro.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/frame_cap.h"
#include "platform/settings.h"
#include "play/reset_game_state.h"
#include "shell/title_menu.h"
#include "stage/stage_script.h"
#include "tests/support/case_names.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"
#include "data/indexes.h"
#include "ticks/ticks.h"

namespace {

using case_names::operator<<;

constexpr long MS = TIMER_TICKS_PER_MS;

struct SettingCase {
    const char* name;
    const char* line;  // the [vexilor] section's line, or nullptr for none
    int frames_per_second;
    bool complaint;
};

class FrameLimitSetting_ : public testing::TestWithParam<SettingCase> {};

TEST_P(FrameLimitSetting_, AWholeNumberUpToTheLimitIsTakenAnythingElseIsZeroWithALine) {
    const SettingCase& c = GetParam();
    headless::init_allegro();
    const std::string text =
        std::string("[vexilor]\nbutton_fire = 0\n") + (c.line ? c.line : "") + "\n";
    set_config_data(text.c_str(), static_cast<int>(text.size()));
    const std::vector<std::string> lines = load_settings();
    EXPECT_EQ(setting("frame_limit"), c.frames_per_second);
    if (c.complaint) {
        EXPECT_EQ(lines, std::vector<std::string>{
                             std::string("vexilor: allegro.cfg: [vexilor] frame_limit = ") +
                             get_config_string("vexilor", "frame_limit", "") +
                             " no es valido (de 0 a 1000); se usa 0"});
    } else {
        EXPECT_EQ(lines, std::vector<std::string>{});
    }
    set_config_data("", 0);
    load_settings();
}

INSTANTIATE_TEST_SUITE_P(Values, FrameLimitSetting_,
                         testing::Values(SettingCase{"unset", nullptr, 0, false},
                                         SettingCase{"zero", "frame_limit = 0", 0, false},
                                         SettingCase{"sixty", "frame_limit = 60", 60, false},
                                         SettingCase{"one", "frame_limit = 1", 1, false},
                                         // Every digit counts, the nine too.
                                         SettingCase{"fifty_nine", "frame_limit = 59", 59, false},
                                         SettingCase{"ninety", "frame_limit = 90", 90, false},
                                         SettingCase{"all_nines", "frame_limit = 999", 999, false},
                                         SettingCase{"the_top", "frame_limit = 1000", 1000, false},
                                         SettingCase{"past_the_top", "frame_limit = 1001", 0, true},
                                         SettingCase{"negative", "frame_limit = -60", 0, true},
                                         SettingCase{"a_word", "frame_limit = sixty", 0, true},
                                         SettingCase{"a_fraction", "frame_limit = 59.94", 0, true},
                                         SettingCase{"hexadecimal", "frame_limit = 0x3c", 0, true},
                                         SettingCase{"huge", "frame_limit = 99999999999999999999",
                                                     0, true},
                                         SettingCase{"empty_as_unset", "frame_limit =", 0, false}),
                         case_names::by_name);

class CappedLife : public testing::Test {
  protected:
    void SetUp() override {
        headless::init_allegro();
        headless::reset();
        state.reset(reset_game_state(data.get(), nullptr, true));
        script = empty_script();
    }
    void TearDown() override { set_frame_limit(0); }

    // A life whose frames take `frame_us` each, under a cap of `limit`.
    LevelDriver& start(int limit, long frame_us) {
        set_frame_limit(limit);
        driver = std::make_unique<LevelDriver>(state.get(), data.get(), script.data());
        driver->set_frame_us(frame_us);
        return *driver;
    }

    FixtureDatafile data;
    std::unique_ptr<GameState> state;
    std::vector<SpawnEntry> script;
    std::unique_ptr<LevelDriver> driver;
};

TEST_F(CappedLife, FramesComeAtTheCapAndASlowOneIsNotMadeUpByAHurry) {
    struct Case {
        int limit;
        long frame_us;
        long frames_in_5_s;
    } cases[] = {
        {60, 330, 300}, {60, 16700, 300}, {30, 330, 150}, {60, 40000, 125}, {0, 330, 15151}};
    for (const Case& c : cases) {
        LevelDriver& d = start(c.limit, c.frame_us);
        d.run_until(1000);
        const long frames = d.run_until(6000);
        EXPECT_GE(frames, c.frames_in_5_s - 1) << c.limit << " a second, " << c.frame_us;
        EXPECT_LE(frames, c.frames_in_5_s + 1) << c.limit << " a second, " << c.frame_us;
        driver.reset();
    }
}

// The rest comes between the frame shown and the keys, so the ship moves by the trail ticks
// of the whole frame; the world scrolls by its move ticks.
TEST_F(CappedLife, AHeldShipAndTheScrollMoveAsFarAtSixtyFramesAsUncapped) {
    struct Moved {
        long ship;
        long scroll;
    };
    auto moved = [&](int limit) {
        LevelDriver& d = start(limit, 330);
        d.add_keys({{1000, KEY_RIGHT, true}, {2000, KEY_RIGHT, false}});
        d.run_until(1000);
        const long x = state->ship_x;
        long scroll = 0;
        while (d.now_ms() < 2000 && d.step())
            scroll += d.loop().scroll_step;
        return Moved{state->ship_x - x, scroll};
    };
    const Moved uncapped = moved(0);
    const Moved capped = moved(60);
    EXPECT_NEAR(uncapped.ship, 200, 8);
    EXPECT_NEAR(capped.ship, uncapped.ship, 8);
    EXPECT_NEAR(uncapped.scroll, 200, 4);
    EXPECT_NEAR(capped.scroll, uncapped.scroll, 4);
}

TEST_F(CappedLife, ThePauseHoldsTheCapToo) {
    LevelDriver& d = start(60, 330);
    d.tap(1000, KEY_F1);
    d.tap(4000, KEY_F1);
    d.run_until(990);
    const long shown = headless::presents();
    ASSERT_TRUE(d.step());  // the frame that pauses, until the second F1
    EXPECT_GE(d.now_ms(), 4000);
    // About 60 frames a second for the three seconds paused.
    EXPECT_GE(headless::presents() - shown, 175);
    EXPECT_LE(headless::presents() - shown, 185);
}

// The title's screens, each held to the cap: polls (a frame shown, or a look at the keys in
// the intro's wait) per virtual second.
TEST(CappedTitle, EveryScreenOfTheTitleHoldsTheCap) {
    headless::init_allegro();
    headless::reset();
    FixtureDatafile data;
    size_title_pictures(&data);
    data.select();
    install_start_tickers();
    set_frame_limit(60);
    long polls = 0;
    long long attract_at = 0, menu_at = 0;
    long presents_before_menu = 0;
    headless::set_poll_hook([&] {
        headless::advance_us(300);
        ++polls;
        BITMAP* f = headless::last_frame();
        const bool attract =
            f && getpixel(f, 0, 0) == fixture_colour::FIRST_BITMAP + obj::ATTRACT_PICTURE;
        if (menu_at == 0 && f &&
            getpixel(f, 400, 61) == fixture_colour::FIRST_BITMAP + obj::MENU_LOGO) {
            menu_at = headless::now();
            presents_before_menu = headless::presents();
        }
        if (attract && attract_at == 0)
            attract_at = headless::now();
        if (attract_at > 0 && headless::now() > attract_at + 2000 * MS &&
            !headless::keys_waiting()) {
            headless::push_key(KEY_SPACE);
            attract_at = -1;
        }
        if (attract_at == -1 && !attract && !headless::keys_waiting())
            headless::push_key(KEY_F12);
    });
    EXPECT_EQ(title_menu(data.get()), MENU_QUIT);
    const double seconds = static_cast<double>(headless::now()) / (1000 * MS);
    // The intro (7.5 s), the menu's idle time (7.5 s) and two seconds of the attract screen.
    EXPECT_GT(seconds, 17);
    EXPECT_LE(headless::presents() / seconds, 61.0);
    // The menu and the attract screen show frames at the cap.
    const double menu_seconds = static_cast<double>(headless::now() - menu_at) / (1000 * MS);
    EXPECT_GT(menu_seconds, 9);
    EXPECT_NEAR((headless::presents() - presents_before_menu) / menu_seconds, 60.0, 1.0);
    // The intro's wait shows nothing and rests too: a look at the keys with each frame.
    EXPECT_LE(polls / seconds, 2 * 61.0);
    headless::set_poll_hook(nullptr);
    set_frame_limit(0);
}

}  // namespace
