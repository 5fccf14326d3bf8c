// The nine tick counters that time the whole game, and the timer callbacks that raise them.
#pragma once

#include <atomic>
#include <cstdint>

// A counter raised by a timer callback and read or zeroed by the game thread without a lock;
// relaxed atomics make every read see the current value, and a tick that lands between a
// read and a reset is simply lost.
class TickCounter {
  public:
    operator std::int32_t() const { return value_.load(std::memory_order_relaxed); }
    TickCounter& operator=(std::int32_t v) {
        value_.store(v, std::memory_order_relaxed);
        return *this;
    }
    void raise(std::int32_t step) { value_.fetch_add(step, std::memory_order_relaxed); }

  private:
    std::atomic<std::int32_t> value_{0};
};

inline TickCounter anim_ticks;
inline TickCounter wait_ticks;
inline TickCounter enemy_ticks;
inline TickCounter move_ticks;
inline TickCounter shot_ticks;
inline TickCounter key_repeat_ticks;
inline TickCounter stage_seconds;
inline TickCounter fine_ticks;
inline TickCounter trail_ticks;

// All nine, for what treats them alike.
inline constexpr TickCounter* ALL_TICK_COUNTERS[] = {&anim_ticks,    &wait_ticks, &enemy_ticks,
                                                     &move_ticks,    &shot_ticks, &key_repeat_ticks,
                                                     &stage_seconds, &fine_ticks, &trail_ticks};
constexpr int TICK_COUNTERS = sizeof ALL_TICK_COUNTERS / sizeof ALL_TICK_COUNTERS[0];

// Sets every counter to 0, and forgets the calls waiting while the counters are held.
void zero_tick_counters();

// The periods of the three start-up callbacks.
constexpr int GAME_TICK_MS = 5;
constexpr int STAGE_SECOND_MS = 1000;
constexpr int FINE_TICK_MS = 2;
// The move ticks of one stage second; the landscape scrolls a pixel for each.
constexpr std::int32_t MOVE_TICKS_PER_SECOND = STAGE_SECOND_MS / GAME_TICK_MS;

// How many times each callback ran: what a frame of a recorded game is given.
struct TickerCalls {
    std::int32_t game = 0;
    std::int32_t second = 0;
    std::int32_t fine = 0;
    std::int32_t trail = 0;
};

// While held (a game being recorded or replayed), the callbacks leave the counters alone and
// only count their calls; the frame hands the calls over at fixed moments, so that what a
// frame sees no longer depends on where in it the timer thread woke.
void hold_tick_counters(bool held);
bool tick_counters_held();
// The calls counted since the last take, and the count back to 0: of the three start-up
// callbacks, and of trail_ticker alone, which a frame takes at another moment.
TickerCalls take_start_ticker_calls();
std::int32_t take_trail_ticker_calls();
void forget_waiting_calls();
// Raises the counters as that many calls of each callback would have.
void apply_ticker_calls(const TickerCalls& calls);

// Every GAME_TICK_MS: the six 200 Hz counters.
void game_ticker();
// Every second: the stage clock.
void second_ticker();
// Every FINE_TICK_MS: the weapons' fine clock, 3 a call.
void fine_ticker();
// At the ship's speed period: 4 a call.
void trail_ticker();

// Allegro timer ticks in one millisecond, as MSEC_TO_TIMER counts them.
constexpr long TIMER_TICKS_PER_MS = 1193;

// The three callbacks that run from start-up to shutdown.
void install_start_tickers();
// Removes all four callbacks, trail_ticker last.
void remove_all_tickers();
