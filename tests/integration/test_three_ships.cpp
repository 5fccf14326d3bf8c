// A game gives three ships: on the built stage a ship left alone is lost, and the game plays
// three lives, each from the start of the stage, before the title comes back.
#include <gtest/gtest.h>

#include "built_datafile.h"
#include "data/indexes.h"
#include "shell/main_cycle.h"
#include "ticks/ticks.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"

namespace {

constexpr long FRAME_MS = 10;
// Far more than three lives of a ship left alone take; past it the game is ended with ESC.
constexpr long GIVE_UP_MS = 30 * 60 * 1000;

// Starts one game from the title and touches nothing in it; once the title is back, F12.
struct IdlePlayer {
    DATAFILE* data;
    long now_ms = 0;
    bool started = false;

    int count(const char* name, int index) const {
        int n = 0;
        for (const auto& c : headless::sound_log())
            n += c.name == name && c.object == data[index].dat;
        return n;
    }
    int lives_played() const { return count("play_midi", obj::STAGE_TUNE); }
    int ships_lost() const { return count("play_sample", obj::SHIP_LOST_SOUND); }

    void poll() {
        headless::advance_ms(FRAME_MS);
        now_ms += FRAME_MS;
        key[KEY_ESC] = now_ms > GIVE_UP_MS;
        if (headless::keys_waiting() > 0)
            return;
        if (!started) {
            // A key past the intro, then Space on 1PLAYER.
            headless::push_key(KEY_A);
            headless::push_key(KEY_SPACE);
            started = true;
        } else if (lives_played() > 0 && title_started_since_level(data)) {
            headless::push_key(KEY_A);
            headless::push_key(KEY_F12);
        }
    }
};

class ThreeShips : public BuiltDatafileSuite {};

TEST_F(ThreeShips, AGameIsThreeLivesAndTheTitleFollowsTheThirdLoss) {
    headless::reset();
    install_start_tickers();
    IdlePlayer player{data};
    headless::set_poll_hook([&] { player.poll(); });
    main_cycle(data);
    headless::set_poll_hook(nullptr);
    key[KEY_ESC] = 0;

    ASSERT_LT(player.now_ms, GIVE_UP_MS) << "the ships were not lost in time";
    EXPECT_EQ(player.lives_played(), 3);
    EXPECT_EQ(player.ships_lost(), 3);
}

}  // namespace
