// A game stopped and continued does not jump ahead: the burst of calls Allegro's timer makes
// for the stopped time reaches no counter, while a late wake of the timer, however bunched,
// still counts every tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "data/kinds.h"
#include "platform/platform.h"
#include "platform/tick_pace.h"
#include "play/reset_game_state.h"
#include "stage/stage_script.h"
#include "tests/support/case_names.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"
#include "ticks/ticks.h"

namespace {

using case_names::operator<<;

std::vector<std::int32_t> counters() {
    std::vector<std::int32_t> values;
    for (TickCounter* c : ALL_TICK_COUNTERS)
        values.push_back(*c);
    return values;
}

// The four callbacks running, the trail at the ship's slowest period, `ms` into the run.
void run_tickers_for(long ms) {
    headless::init_allegro();
    headless::reset();
    zero_tick_counters();
    install_start_tickers();
    platform::install_int_ex(trail_ticker, MSEC_TO_TIMER(20));
    headless::advance_ms(ms);
}

struct StopCase {
    const char* name;
    long stop_ms;
    bool counted;
};

class Stops : public testing::TestWithParam<StopCase> {};

TEST_P(Stops, ALateWakeCountsEveryTickAndAStallNone) {
    const StopCase& c = GetParam();
    // The same time run smoothly: what every counter reaches when nothing stops.
    run_tickers_for(1003);
    headless::advance_ms(c.stop_ms);
    const std::vector<std::int32_t> smooth = counters();

    run_tickers_for(1003);
    const std::vector<std::int32_t> before = counters();
    headless::stop_ms(c.stop_ms);
    EXPECT_EQ(counters(), c.counted ? smooth : before);

    // Then the clock goes on at its rates; at most the first period after a stall is lost.
    const std::vector<std::int32_t> after_stop = counters();
    headless::advance_ms(2000);
    const std::int32_t rates[] = {400, 400, 400, 400, 400, 400, 2, 3000, 400};
    const std::int32_t steps[] = {1, 1, 1, 1, 1, 1, 1, 3, 4};
    for (int k = 0; k < TICK_COUNTERS; ++k) {
        const std::int32_t risen = counters()[k] - after_stop[k];
        EXPECT_LE(risen, rates[k]) << "counter " << k;
        EXPECT_GE(risen, rates[k] - steps[k]) << "counter " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(TimerGaps, Stops,
                         testing::Values(StopCase{"late_wake_of_30_ms", 30, true},
                                         StopCase{"late_wake_of_240_ms", 240, true},
                                         StopCase{"stop_of_300_ms", 300, false},
                                         StopCase{"stop_of_40_s", 40000, false},
                                         StopCase{"stop_of_an_hour", 3600 * 1000, false}),
                         case_names::by_name);

// Allegro calls a callback at the first wake of its thread after each period: late by the
// scheduler's whim, several at once after a late wake (its first wake after the install may
// come long after), in a phase a little ahead of the install (its thread counts from its own
// last wake), and all of them drifting slowly behind the monotonic clock as it counts whole
// timer ticks. None of that may lose a call.
TEST(TickPace, AllegroJitterNeverDropsACall) {
    for (long speed :
         {MSEC_TO_TIMER(2), MSEC_TO_TIMER(5), MSEC_TO_TIMER(20), MSEC_TO_TIMER(1000)}) {
        std::mt19937 random(7);
        std::uniform_int_distribution<std::int64_t> lateness(0, 3'000'000);
        std::bernoulli_distribution late_wake(0.01);
        const std::int64_t installed = 1'000'000'000;
        TickPace pace;
        start_pace(&pace, speed, installed);
        const std::int64_t period = timer_ticks_to_ns(speed);
        const std::int64_t phase_ahead = period / 3;
        std::int64_t observed = installed + 25'000'000;
        long refused = 0;
        const long calls = 100'000'000'000 / period + 50;
        for (long k = 1; k <= calls; ++k) {
            // 0.05 % slower than the monotonic clock.
            const std::int64_t nominal = installed - phase_ahead + k * period + k * period / 2000;
            std::int64_t at = nominal + lateness(random);
            if (late_wake(random))
                at += 100'000'000;
            observed = std::max(observed, at);
            if (!pace_call(&pace, observed))
                ++refused;
        }
        EXPECT_EQ(refused, 0) << "period " << period << " ns";
    }
}

// A stopped game, wherever it stands in its frame, resumes where it was.
struct PaceCase {
    const char* name;
    long frame_us;
};

class StoppedLife : public testing::TestWithParam<PaceCase> {
  protected:
    void SetUp() override {
        headless::init_allegro();
        headless::reset();
        state.reset(reset_game_state(data.get(), nullptr, true));
        // A wave at second 3 and the terrain at second 4: a jump shows both at once.
        script.assign(STAGE_SCRIPT_ENTRIES, SpawnEntry{0, 0, 0, 0});
        script[0] = {enemy_type::RISING_LOOPER, 800, 200, 2};
        script[1] = {switch_kind::STRIP_ON, 0, 0, 3};
        script[2] = {SCRIPT_END, 0, 0, 0};
        driver = std::make_unique<LevelDriver>(state.get(), data.get(), script.data(), 10, 400);
        driver->set_frame_us(GetParam().frame_us);
    }

    FixtureDatafile data;
    std::unique_ptr<GameState> state;
    std::vector<SpawnEntry> script;
    std::unique_ptr<LevelDriver> driver;
};

TEST_P(StoppedLife, FortySecondsStoppedOneSecondInIsTimeThatDidNotPass) {
    const long start_ms = driver->now_ms();
    driver->run_until(start_ms + 1000);
    const std::int32_t seconds_before = stage_seconds;
    // Stopped right after the frame is shown, before the keys and the next frame.
    bool stopped = false;
    driver->set_poll_observer([&](long) {
        if (!stopped) {
            stopped = true;
            headless::stop_ms(40000);
        }
    });
    ASSERT_TRUE(driver->step());
    ASSERT_TRUE(driver->step());
    EXPECT_LE(driver->loop().scroll_step, 1 + GetParam().frame_us / 5000);
    EXPECT_EQ(static_cast<std::int32_t>(stage_seconds), seconds_before);
    EXPECT_EQ(driver->loop().script_cursor, 0) << "nothing of the timetable is due yet";
    EXPECT_EQ(driver->loop().enemies, nullptr);
    EXPECT_FALSE(driver->loop().switches.strip_on);

    // The stage then goes on from where it stood: the wave and the terrain come on time.
    const long resumed_ms = driver->now_ms();
    driver->run_until(resumed_ms + 800);
    EXPECT_EQ(driver->loop().script_cursor, 0);
    driver->run_until(resumed_ms + 4000);
    EXPECT_EQ(driver->loop().script_cursor, -1) << "the wave, the terrain and the end marker";
    EXPECT_TRUE(driver->loop().switches.strip_on);
    EXPECT_LE(stage_seconds, seconds_before + 5);
}

INSTANTIATE_TEST_SUITE_P(FramePaces, StoppedLife,
                         testing::Values(PaceCase{"frames_of_0_33_ms", 330},
                                         PaceCase{"frames_of_16_7_ms", 16700}),
                         case_names::by_name);

}  // namespace
