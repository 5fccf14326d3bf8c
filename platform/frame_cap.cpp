// The frame cap, on the monotonic clock.
#include "platform/frame_cap.h"

#include <allegro.h>

#include <cstdint>

#include "platform/platform.h"

namespace {

// Paces frames against one absolute deadline that moves on by a whole period each time, so small
// oversleeps do not add up.
constexpr std::int64_t NS_PER_SECOND = 1'000'000'000;

int limit = 0;
std::int64_t next_frame_ns = 0;

}  // namespace

void set_frame_limit(int frames_per_second) {
    limit = frames_per_second;
    next_frame_ns = 0;
}

int frame_limit() {
    return limit;
}

void show_frame(BITMAP* frame) {
    platform::present(frame);
    rest_until_next_frame();
}

void rest_until_next_frame() {
    if (limit == 0)
        return;
    const std::int64_t period = NS_PER_SECOND / limit;
    const std::int64_t now = platform::monotonic_ns();
    // At 50 frames a second the period is 20 ms: a frame 15 ms late keeps the schedule, one 25 ms
    // late restarts it.
    if (next_frame_ns == 0 || next_frame_ns < now - period)
        next_frame_ns = now;
    else
        platform::rest_until_ns(next_frame_ns);
    next_frame_ns += period;
}
