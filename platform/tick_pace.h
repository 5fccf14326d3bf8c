// Keeps a timer callback in step with the monotonic clock, so that a stopped and continued
// process does not take the whole stop as play.
#pragma once

#include <atomic>
#include <cstdint>

// After SIGSTOP and SIGCONT, a suspend or a debugger's stop, Allegro's timer thread calls
// each callback back to back for every period it missed. A call is let through only while
// the callback is not ahead of the clock; a gap between two calls longer than the period and
// STALL_NS is a stall, whose missed periods are dropped: for play that time did not pass.
// Allegro's own jitter (a late wake catching up, a phase a little ahead of the install) stays
// well inside both.
constexpr std::int64_t STALL_NS = 250'000'000;

// The timer's thread alone calls pace_call; the period may change from the game's thread.
struct TickPace {
    std::atomic<std::int64_t> period_ns{0};
    // When the next call is due, and when the last one came (or the callback was installed).
    std::int64_t due_ns = 0;
    std::int64_t last_call_ns = 0;
};

// Allegro timer ticks (1,193,181 a second) as nanoseconds.
std::int64_t timer_ticks_to_ns(long speed);

// A callback installed afresh at `now_ns`: its first call is due a period later.
void start_pace(TickPace* pace, long speed, std::int64_t now_ns);
// A new period for a callback already installed: its phase is kept.
void change_pace_period(TickPace* pace, long speed);
// Whether the call the timer makes at `now_ns` should run the callback.
bool pace_call(TickPace* pace, std::int64_t now_ns);
