// Pacing of the timer callbacks against the monotonic clock.
#include "platform/tick_pace.h"

namespace {

constexpr std::int64_t NS_PER_SECOND = 1'000'000'000;
constexpr std::int64_t TIMER_TICKS_PER_SECOND = 1'193'181;

}  // namespace

std::int64_t timer_ticks_to_ns(long speed) {
    return static_cast<std::int64_t>(speed) * NS_PER_SECOND / TIMER_TICKS_PER_SECOND;
}

void start_pace(TickPace* pace, long speed, std::int64_t now_ns) {
    pace->period_ns = timer_ticks_to_ns(speed);
    pace->due_ns = now_ns + pace->period_ns;
    pace->last_call_ns = now_ns;
}

void change_pace_period(TickPace* pace, long speed) {
    pace->period_ns = timer_ticks_to_ns(speed);
}

bool pace_call(TickPace* pace, std::int64_t now_ns) {
    const std::int64_t period = pace->period_ns;
    const bool stalled = now_ns - pace->last_call_ns > period + STALL_NS;
    pace->last_call_ns = now_ns;
    if (stalled) {
        // The rest of the burst finds the callback a whole period ahead and runs nothing.
        pace->due_ns = now_ns + period;
        return false;
    }
    // Allegro's timer counts whole timer ticks of the wall clock and can fall slowly behind
    // the monotonic one; the debt it may run up is bounded, never dropped.
    if (pace->due_ns < now_ns - STALL_NS)
        pace->due_ns = now_ns - STALL_NS;
    // Half a period of leeway: Allegro's thread counts a new callback's first period from its own
    // last wake, a little before the install.
    if (pace->due_ns > now_ns + period / 2)
        return false;
    pace->due_ns += period;
    return true;
}
