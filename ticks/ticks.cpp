// The tick counters and their timer callbacks.
#include "ticks/ticks.h"

#include "platform/platform.h"

namespace {

// Timer callbacks advance the tick counters directly, or, while the counters are held, only tally
// their calls in the waiting counts. Code stepping time by hand takes those tallies, which empties
// them, and passes them to apply_ticker_calls to raise the counters in one go. Both routes use the
// same step sizes, so a fine call is worth 3 either way.
constexpr std::int32_t FINE_STEP = 3;
constexpr std::int32_t TRAIL_STEP = 4;

std::atomic<bool> held{false};
std::atomic<std::int32_t> waiting_game{0};
std::atomic<std::int32_t> waiting_second{0};
std::atomic<std::int32_t> waiting_fine{0};
std::atomic<std::int32_t> waiting_trail{0};

// Reads and clears in one atomic step, so a call tallied by a timer at that moment is kept for
// this take or the next.
std::int32_t take(std::atomic<std::int32_t>& calls) {
    return calls.exchange(0, std::memory_order_relaxed);
}

// A held counter's call is only counted.
bool counted_while_held(std::atomic<std::int32_t>& calls) {
    if (!held.load(std::memory_order_relaxed))
        return false;
    calls.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void raise_game_counters(std::int32_t calls) {
    anim_ticks.raise(calls);
    wait_ticks.raise(calls);
    enemy_ticks.raise(calls);
    move_ticks.raise(calls);
    shot_ticks.raise(calls);
    key_repeat_ticks.raise(calls);
}

}  // namespace

// Waiting calls go too, or applying them later would add time from before the zeroing. The hold
// itself stays as it was.
void zero_tick_counters() {
    for (TickCounter* counter : ALL_TICK_COUNTERS)
        *counter = 0;
    forget_waiting_calls();
}

// Switching either way drops the waiting calls; to keep them, take and apply them before releasing
// the hold.
void hold_tick_counters(bool on) {
    held.store(on, std::memory_order_relaxed);
    forget_waiting_calls();
}

bool tick_counters_held() {
    return held.load(std::memory_order_relaxed);
}

// Does not fill in calls.trail, since the trail tally is taken separately.
TickerCalls take_start_ticker_calls() {
    TickerCalls calls;
    calls.game = take(waiting_game);
    calls.second = take(waiting_second);
    calls.fine = take(waiting_fine);
    return calls;
}

std::int32_t take_trail_ticker_calls() {
    return take(waiting_trail);
}

void forget_waiting_calls() {
    take_start_ticker_calls();
    take_trail_ticker_calls();
}

// With 25 fine calls, fine_ticks is raised once by 75.
void apply_ticker_calls(const TickerCalls& calls) {
    raise_game_counters(calls.game);
    stage_seconds.raise(calls.second);
    fine_ticks.raise(FINE_STEP * calls.fine);
    trail_ticks.raise(TRAIL_STEP * calls.trail);
}

void game_ticker() {
    if (!counted_while_held(waiting_game))
        raise_game_counters(1);
}

void second_ticker() {
    if (!counted_while_held(waiting_second))
        stage_seconds.raise(1);
}

void fine_ticker() {
    if (!counted_while_held(waiting_fine))
        fine_ticks.raise(FINE_STEP);
}

void trail_ticker() {
    if (!counted_while_held(waiting_trail))
        trail_ticks.raise(TRAIL_STEP);
}

// Leaves trail_ticker out, though remove_all_tickers removes it with the others.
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
