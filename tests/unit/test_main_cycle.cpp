// The cycle of a run driven headless: the title starts a game, ESC ends the whole game and
// brings the title back, and F12 there ends the cycle.
#include <gtest/gtest.h>

#include <vector>

#include "data/indexes.h"
#include "shell/main_cycle.h"
#include "ticks/ticks.h"
#include "tests/support/case_names.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"

namespace {

using case_names::operator<<;

constexpr int LEVEL_FRAMES_BEFORE_ESC = 50;

// What the fake player does at each poll: at the title, cut the intro and pick a line; in a
// game, hold ESC after a while; once the games asked for are played, F12 at the title.
struct Player {
    int games_wanted;
    std::vector<int> menu_keys;
    DATAFILE* data;
    std::size_t next_key = 0;
    int games_started = 0;
    int level_frames = 0;
    bool in_level = false;

    void poll() {
        headless::advance_ms(5);
        const int stage_tunes = stage_tunes_started();
        if (stage_tunes > games_started) {
            games_started = stage_tunes;
            in_level = true;
            level_frames = 0;
        }
        if (in_level) {
            key[KEY_ESC] = ++level_frames > LEVEL_FRAMES_BEFORE_ESC;
            // The title makes a fresh buffer and asks for the keyboard buffer to be cleared.
            if (title_started_since_level(data)) {
                key[KEY_ESC] = 0;
                in_level = false;
                next_key = 0;
            }
            return;
        }
        if (headless::keys_waiting() > 0)
            return;
        // The first key only cuts the intro short.
        if (next_key == 0) {
            headless::push_key(KEY_A);
            ++next_key;
        } else if (games_started == games_wanted) {
            headless::push_key(KEY_F12);
        } else if (next_key <= menu_keys.size()) {
            headless::push_key(menu_keys[next_key++ - 1]);
        }
    }

    int stage_tunes_started() const {
        int n = 0;
        for (const auto& c : headless::sound_log())
            if (c.name == "play_midi" && c.object == data[obj::STAGE_TUNE].dat)
                ++n;
        return n;
    }
};

struct CycleCase {
    const char* name;
    int games;
    std::vector<int> menu_keys;
};

class MainCycle : public testing::TestWithParam<CycleCase> {};

TEST_P(MainCycle, EscEndsEachGameAndF12EndsTheRun) {
    FixtureDatafile data;
    data.resize_bitmap(obj::SHIP_LEVEL, 32, 16);
    data.resize_bitmap(obj::HUD_PANEL, 800, 48);
    data.select();
    headless::reset();
    install_start_tickers();
    const CycleCase& c = GetParam();
    Player player{c.games, c.menu_keys, data.get()};
    headless::set_poll_hook([&] { player.poll(); });

    main_cycle(data.get());

    // ESC sets lives to 0, so each game is a single life and the title follows it.
    EXPECT_EQ(player.games_started, c.games);
    EXPECT_EQ(key[KEY_ESC], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Games, MainCycle,
    testing::Values(
        CycleCase{.name = "quit_at_once", .games = 0, .menu_keys = {KEY_SPACE}},
        CycleCase{.name = "one_game", .games = 1, .menu_keys = {KEY_SPACE}},
        CycleCase{.name = "two_games", .games = 2, .menu_keys = {KEY_SPACE}},
        CycleCase{.name = "two_players_chosen", .games = 1, .menu_keys = {KEY_DOWN, KEY_SPACE}}),
    case_names::by_name);

}  // namespace
