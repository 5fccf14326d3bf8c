// The frame cap, on the monotonic clock.
#include "platform/frame_cap.h"

#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace {

// Reads the frame limit from the configuration and paces the screens by it. show_frame presents a
// frame and then rests until next_frame_ns, a deadline that moves on by one period a frame; a
// limit of 0 skips the rest altogether.
constexpr const char* SECTION = "vexilor";
constexpr const char* KEY = "frame_limit";
constexpr std::int64_t NS_PER_SECOND = 1'000'000'000;

int limit = 0;
std::int64_t next_frame_ns = 0;

// Digits only, and not so many that they run past the limit.
bool whole_number_in_range(const char* text, int* value) {
    if (*text == '\0')
        return false;
    // At most five digits pass, so atoi cannot overflow before the range check.
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9' || c - text > 4)
            return false;
    *value = std::atoi(text);
    return *value <= MAX_FRAME_LIMIT;
}

}  // namespace

FrameLimitSetting read_frame_limit() {
    const char* given = get_config_string(SECTION, KEY, nullptr);
    FrameLimitSetting setting;
    if (!given)
        return setting;
    int value = 0;
    if (whole_number_in_range(given, &value)) {
        setting.frames_per_second = value;
        return setting;
    }
    setting.complaint = std::string("vexilor: allegro.cfg: [vexilor] ") + KEY + " = " + given +
                        " no es valido (de 0 a " + std::to_string(MAX_FRAME_LIMIT) +
                        "); se usa 0, sin limite";
    return setting;
}

void load_frame_limit() {
    const FrameLimitSetting setting = read_frame_limit();
    if (!setting.complaint.empty())
        std::fprintf(stderr, "%s\n", setting.complaint.c_str());
    set_frame_limit(setting.frames_per_second);
}

void set_frame_limit(int frames_per_second) {
    limit = frames_per_second;
    // Zero marks that no deadline is set, so the next frame starts the count from its own time.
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
    // A frame up to one period late keeps the old rhythm. At a limit of 50 the period is 20 ms:
    // with a deadline of 100 ms, a frame at 110 does not rest and the next is due at 120, while
    // one at 125 restarts the count and the next is due at 145.
    if (next_frame_ns == 0 || next_frame_ns < now - period)
        next_frame_ns = now;
    else
        platform::rest_until_ns(next_frame_ns);
    next_frame_ns += period;
}
