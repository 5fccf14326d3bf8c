// The tick counters: what each timer callback raises, the periods they are installed with,
// and the rates that come out of a virtual second.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "ticks/ticks.h"
#include "tests/support/headless.h"

namespace {

// Checks the counters first by calling the callbacks by hand, then through the timers on the
// virtual clock. The counters are shared by the whole program and keep their values between tests,
// so each test zeroes them before it counts.
TEST(Tickers, EachCallbackRaisesOnlyItsOwnCounters) {
    zero_tick_counters();
    game_ticker();
    second_ticker();
    fine_ticker();
    trail_ticker();
    trail_ticker();
    EXPECT_EQ(anim_ticks, 1);
    EXPECT_EQ(wait_ticks, 1);
    EXPECT_EQ(enemy_ticks, 1);
    EXPECT_EQ(move_ticks, 1);
    EXPECT_EQ(shot_ticks, 1);
    EXPECT_EQ(key_repeat_ticks, 1);
    EXPECT_EQ(stage_seconds, 1);
    EXPECT_EQ(fine_ticks, 3);
    EXPECT_EQ(trail_ticks, 8);
}

TEST(Tickers, StartUpPeriodsAndRatesOverOneSecond) {
    headless::init_allegro();
    headless::reset();
    zero_tick_counters();
    install_start_tickers();
    // At 1193 timer ticks to the millisecond these are 5 ms, 1 s and 2 ms. A period of 0 means not
    // installed: the trail ticker is not among the start tickers.
    EXPECT_EQ(headless::period_of(game_ticker), 5965);
    EXPECT_EQ(headless::period_of(second_ticker), 1000 * 1193);
    EXPECT_EQ(headless::period_of(fine_ticker), 2386);
    EXPECT_EQ(headless::period_of(trail_ticker), 0);

    headless::advance_ms(1000);
    EXPECT_EQ(anim_ticks, 200);
    EXPECT_EQ(key_repeat_ticks, 200);
    EXPECT_EQ(stage_seconds, 1);
    // 500 calls in the second, each raising the counter by 3.
    EXPECT_EQ(fine_ticks, 1500);
    EXPECT_EQ(trail_ticks, 0);
}

TEST(Tickers, ShutdownRemovesAllFourIncludingTheTrailTicker) {
    headless::init_allegro();
    headless::reset();
    install_start_tickers();
    // Installed separately, so the removal has to cover more than install_start_tickers put in.
    platform::install_int_ex(trail_ticker, 20 * TIMER_TICKS_PER_MS);
    remove_all_tickers();
    for (void (*proc)() : {game_ticker, second_ticker, fine_ticker, trail_ticker})
        EXPECT_EQ(headless::period_of(proc), 0);
    zero_tick_counters();
    headless::advance_ms(1000);
    EXPECT_EQ(anim_ticks, 0);
    EXPECT_EQ(fine_ticks, 0);
}

// A callback installed again, with no removal between, keeps its phase and runs at its new
// period: the pace that lets its calls through must take the period too, faster or slower.
TEST(Tickers, ACallbackInstalledAgainRunsAtItsNewPeriod) {
    headless::init_allegro();
    headless::reset();
    platform::install_int_ex(trail_ticker, 20 * TIMER_TICKS_PER_MS);
    headless::advance_ms(100);
    for (const long period_ms : {5L, 20L, 5L}) {
        platform::install_int_ex(trail_ticker, period_ms * TIMER_TICKS_PER_MS);
        // The first call at the new period comes where the old one was due.
        headless::advance_ms(20);
        zero_tick_counters();
        headless::advance_ms(400);
        // 4 a call, give or take the call at either end.
        EXPECT_NEAR(trail_ticks, 4 * 400 / period_ms, 4) << period_ms << " ms";
    }
}

}  // namespace
