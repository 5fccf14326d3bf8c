// Losing the window's focus in play pauses as F1 does, at the end of that frame, until F1;
// a loss on the title, or during the pause, pauses nothing. At two frame paces.
#include <gtest/gtest.h>

#include <allegro.h>

#include <memory>
#include <vector>

#include "platform/focus_loss.h"
#include "play/reset_game_state.h"
#include "tests/support/case_names.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"
#include "ticks/ticks.h"

namespace {

using case_names::operator<<;

// Drives a whole life through a LevelDriver on virtual time and marks a focus loss by hand with
// note_focus_lost. The observer that start() installs counts pauses from the poll numbers the
// driver reports, and scheduled F1 taps end or begin them. The loss mark lives outside the
// fixture, so it is cleared before and after each test. Both tests run with short and long frames.
struct Pace {
    const char* name;
    long frame_us;
};

class FocusPause : public testing::TestWithParam<Pace> {
  protected:
    void SetUp() override {
        headless::init_allegro();
        headless::reset();
        forget_focus_lost();
        state.reset(reset_game_state(data.get(), nullptr, true));
        script = empty_script();
    }
    void TearDown() override {
        driver.reset();
        forget_focus_lost();
    }

    void start() {
        driver = std::make_unique<LevelDriver>(state.get(), data.get(), script.data());
        driver->set_frame_us(GetParam().frame_us);
        // Adds one as a frame's polls reach exactly 2, so a long pause counts once however many
        // polls follow.
        driver->set_poll_observer([this](long polls) { pauses += polls == 2; });
    }

    FixtureDatafile data;
    std::unique_ptr<GameState> state;
    std::vector<SpawnEntry> script;
    std::unique_ptr<LevelDriver> driver;
    int pauses = 0;
};

TEST_P(FocusPause, ALossInPlayPausesAtTheEndOfThatFrameUntilF1) {
    start();
    driver->tap(3000, KEY_F1);
    driver->run_until(1000);
    ASSERT_EQ(pauses, 0);
    const std::int32_t seconds = stage_seconds;
    note_focus_lost();
    // The whole pause happens inside this one step: the clock goes from about 1000 ms to the tap
    // at 3000.
    ASSERT_TRUE(driver->step());
    EXPECT_EQ(pauses, 1);
    EXPECT_GE(driver->now_ms(), 3000) << "only F1 ends it";
    EXPECT_EQ(static_cast<std::int32_t>(stage_seconds), seconds) << "no game time passed";
    EXPECT_EQ(static_cast<std::int32_t>(key_repeat_ticks), 0);
    driver->run_until(4500);
    EXPECT_EQ(pauses, 1) << "the loss was taken once";
}

TEST_P(FocusPause, ALossOnTheTitleOrInThePauseIsNoPauseOfPlay) {
    note_focus_lost();
    start();
    driver->tap(1000, KEY_F1);
    driver->tap(2000, KEY_F1);
    // Replaces the observer set by start(), so it must count pauses itself; the fifth poll falls
    // inside F1's pause.
    driver->set_poll_observer([this](long polls) {
        pauses += polls == 2;
        if (polls == 5)
            note_focus_lost();
    });
    driver->run_until(4000);
    EXPECT_EQ(pauses, 1) << "F1's pause alone";
    EXPECT_GT(static_cast<std::int32_t>(stage_seconds), 1);
}

INSTANTIATE_TEST_SUITE_P(Paces, FocusPause,
                         testing::Values(Pace{"Fast", 333}, Pace{"Sixty", 16'700}),
                         case_names::by_name);

}  // namespace
