// The tick counters and their timer callbacks.
#include "ticks/ticks.h"

#include "platform/platform.h"

void zero_tick_counters() {
    for (TickCounter* counter : ALL_TICK_COUNTERS)
        *counter = 0;
}

void game_ticker() {
    anim_ticks.raise(1);
    wait_ticks.raise(1);
    enemy_ticks.raise(1);
    move_ticks.raise(1);
    shot_ticks.raise(1);
    key_repeat_ticks.raise(1);
}

void second_ticker() {
    stage_seconds.raise(1);
}

void fine_ticker() {
    fine_ticks.raise(3);
}

void trail_ticker() {
    trail_ticks.raise(4);
}

void install_start_tickers() {
    platform::install_int_ex(game_ticker, GAME_TICK_MS * TIMER_TICKS_PER_MS);
    platform::install_int(second_ticker, STAGE_SECOND_MS);
    platform::install_int_ex(fine_ticker, FINE_TICK_MS * TIMER_TICKS_PER_MS);
}

void remove_all_tickers() {
    platform::remove_int(game_ticker);
    platform::remove_int(second_ticker);
    platform::remove_int(fine_ticker);
    platform::remove_int(trail_ticker);
}
