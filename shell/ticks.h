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

extern TickCounter anim_ticks;
extern TickCounter wait_ticks;
extern TickCounter enemy_ticks;
extern TickCounter move_ticks;
extern TickCounter shot_ticks;
extern TickCounter key_repeat_ticks;
extern TickCounter stage_seconds;
extern TickCounter fine_ticks;
extern TickCounter trail_ticks;

// Every 5 ms: the six 200 Hz counters.
void game_ticker();
// Every second: the stage clock.
void second_ticker();
// Every 2 ms: the weapons' fine clock, 3 a call.
void fine_ticker();
// At the ship's speed period: 4 a call.
void trail_ticker();

// Allegro timer ticks in one millisecond, as MSEC_TO_TIMER counts them.
constexpr long TIMER_TICKS_PER_MS = 1193;

// The three callbacks that run from start-up to shutdown.
void install_start_tickers();
// Removes all four callbacks, trail_ticker last.
void remove_all_tickers();
