// The headless platform: replaces the real seam so that whole scenes run without a display.
#include "tests/support/headless.h"

#include "platform/platform.h"
#include "platform/tick_pace.h"
#include "ticks/ticks.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <list>

namespace {

// A callback as Allegro's timer thread keeps it, behind the same pace as the real seam's.
struct Timer {
    void (*proc)();
    long period;
    long long next_due;
    TickPace pace;
};

long long virtual_now = 0;
long long tick_thousandths_carried = 0;
std::list<Timer> timers;
std::deque<int> key_buffer;
std::function<void()> poll_hook;
BITMAP* frame = nullptr;
BITMAP* present_target = nullptr;
long present_count = 0;
std::vector<headless::SoundCall> calls;
bool in_hook = false;
long pad_poll_count = 0;
// The pad's device as the kernel has it: there or not, its layout, and whether the one the
// game installed has gone since (its reads then fail, and joy[] keeps its last state).
bool pad_device = false;
int pad_device_sticks = 0;
int pad_device_buttons = 0;
// Buttons held on the device, which the first poll after an install reads.
unsigned device_buttons_held = 0;
bool first_poll_due = false;
bool installed_pad_gone = false;
long pad_look_count = 0;

constexpr int HEADLESS_SCREEN_W = 800;
constexpr int HEADLESS_SCREEN_H = 600;
// Where Allegro's driver puts a stick pushed all the way.
constexpr int FULL_AXIS = 127;

void poll() {
    // A hook may itself present or poll; it must not recurse into itself.
    if (!poll_hook || in_hook)
        return;
    in_hook = true;
    poll_hook();
    in_hook = false;
}

Timer* find_timer(void (*proc)()) {
    for (auto& t : timers)
        if (t.proc == proc)
            return &t;
    return nullptr;
}

int start_timer(void (*proc)(), long period) {
    if (period <= 0)
        return -1;
    if (Timer* t = find_timer(proc)) {
        // As Allegro does, a new period for an installed callback keeps it in place.
        t->period = period;
        change_pace_period(&t->pace, period);
        return 0;
    }
    Timer& t = timers.emplace_back();
    t.proc = proc;
    t.period = period;
    t.next_due = virtual_now + period;
    start_pace(&t.pace, period, platform::monotonic_ns());
    return 0;
}

void call_timer(Timer* t) {
    if (pace_call(&t->pace, platform::monotonic_ns()))
        t->proc();
}

// Runs every callback that falls due up to `target`, in time order (ties in installation
// order), with the clock at each one's time.
void advance_to(long long target) {
    for (;;) {
        Timer* next = nullptr;
        for (auto& t : timers)
            if (t.next_due <= target && (!next || t.next_due < next->next_due))
                next = &t;
        if (!next)
            break;
        virtual_now = next->next_due;
        next->next_due += next->period;
        call_timer(next);
    }
    virtual_now = target;
}

constexpr long long TIMER_TICKS_PER_SECOND = 1'193'181;
constexpr long long NS_PER_SECOND = 1'000'000'000;

}  // namespace

namespace headless {

void init_allegro(int system_id) {
    static bool done = false;
    if (done)
        return;
    install_allegro(system_id, &errno, atexit);
    set_color_depth(8);
    done = true;
}

void reset() {
    virtual_now = 0;
    tick_thousandths_carried = 0;
    timers.clear();
    key_buffer.clear();
    poll_hook = nullptr;
    in_hook = false;
    if (frame)
        destroy_bitmap(frame);
    frame = nullptr;
    present_count = 0;
    calls.clear();
    unplug_pad();
    device_buttons_held = 0;
}

long long now() {
    return virtual_now;
}

void advance_us(long us) {
    // A microsecond is not a whole number of timer ticks: the fraction is carried on, so that
    // many short steps add up to the same time as one long one.
    const long long thousandths = us * TIMER_TICKS_PER_MS + tick_thousandths_carried;
    tick_thousandths_carried = thousandths % 1000;
    advance_to(virtual_now + thousandths / 1000);
}

void stop_ms(long ms) {
    virtual_now += ms * TIMER_TICKS_PER_MS;
    for (auto& t : timers)
        while (t.next_due <= virtual_now) {
            t.next_due += t.period;
            call_timer(&t);
        }
}

void advance_ms(long ms) {
    advance_us(ms * 1000);
}

long period_of(void (*proc)()) {
    const Timer* t = find_timer(proc);
    return t ? t->period : 0;
}

void set_poll_hook(std::function<void()> hook) {
    poll_hook = std::move(hook);
}

void push_key(int scancode) {
    key_buffer.push_back(scancode << 8);
}
int keys_waiting() {
    return static_cast<int>(key_buffer.size());
}

void insert_pad(int sticks, int buttons) {
    pad_device = true;
    pad_device_sticks = sticks;
    pad_device_buttons = buttons;
}

void pull_pad() {
    pad_device = false;
    installed_pad_gone = num_joysticks > 0;
}

void plug_pad(int sticks, int buttons) {
    insert_pad(sticks, buttons);
    platform::install_joystick();
    pad_poll_count = 0;
    pad_look_count = 0;
}

void unplug_pad() {
    pull_pad();
    platform::remove_joystick();
    pad_poll_count = 0;
    pad_look_count = 0;
}

void hold_device_button(int button, bool down) {
    const unsigned bit = 1u << button;
    device_buttons_held = down ? device_buttons_held | bit : device_buttons_held & ~bit;
}

void set_pad_button(int button, bool down) {
    joy[0].button[button].b = down ? 1 : 0;
}

void set_pad_axis(int stick, int axis, int direction) {
    JOYSTICK_AXIS_INFO& a = joy[0].stick[stick].axis[axis];
    a.pos = direction * FULL_AXIS;
    a.d1 = direction < 0 ? 1 : 0;
    a.d2 = direction > 0 ? 1 : 0;
}

long pad_polls() {
    return pad_poll_count;
}

long pad_device_looks() {
    return pad_look_count;
}

BITMAP* last_frame() {
    return frame;
}
void set_present_target(BITMAP* target) {
    present_target = target;
}
long presents() {
    return present_count;
}

std::vector<SoundCall>& sound_log() {
    return calls;
}

int count_calls(const std::string& name) {
    int n = 0;
    for (const auto& c : calls)
        if (c.name == name)
            ++n;
    return n;
}

}  // namespace headless

namespace platform {

int screen_w() {
    return HEADLESS_SCREEN_W;
}
int screen_h() {
    return HEADLESS_SCREEN_H;
}

void present(BITMAP* buffer) {
    if (!present_target && !frame)
        frame = create_bitmap_ex(8, HEADLESS_SCREEN_W, HEADLESS_SCREEN_H);
    blit(buffer, present_target ? present_target : frame, 0, 0, 0, 0, HEADLESS_SCREEN_W,
         HEADLESS_SCREEN_H);
    ++present_count;
    poll();
}

int install_int_ex(void (*proc)(), long speed) {
    return start_timer(proc, speed);
}
// Virtual timer ticks counted as Allegro's, 1,193,181 a second.
std::int64_t monotonic_ns() {
    return virtual_now / TIMER_TICKS_PER_SECOND * NS_PER_SECOND +
           virtual_now % TIMER_TICKS_PER_SECOND * NS_PER_SECOND / TIMER_TICKS_PER_SECOND;
}
void rest_until_ns(std::int64_t ns) {
    // The first tick at or after `ns`.
    const long long target =
        ns / NS_PER_SECOND * TIMER_TICKS_PER_SECOND +
        (ns % NS_PER_SECOND * TIMER_TICKS_PER_SECOND + NS_PER_SECOND - 1) / NS_PER_SECOND;
    if (target > virtual_now)
        advance_to(target);
}
int install_int(void (*proc)(), long msecs) {
    return start_timer(proc, msecs * TIMER_TICKS_PER_MS);
}
void remove_int(void (*proc)()) {
    for (auto it = timers.begin(); it != timers.end(); ++it)
        if (it->proc == proc) {
            timers.erase(it);
            return;
        }
}

int play_midi(MIDI* midi, int loop) {
    calls.push_back({.name = "play_midi", .object = midi, .loop = loop});
    return 0;
}
void stop_midi() {
    calls.push_back({.name = "stop_midi"});
}
void midi_pause() {
    calls.push_back({.name = "midi_pause"});
}
void midi_resume() {
    calls.push_back({.name = "midi_resume"});
}

int play_sample(const SAMPLE* sample, int vol, int pan, int freq, int loop) {
    calls.push_back({.name = "play_sample",
                     .object = sample,
                     .volume = vol,
                     .pan = pan,
                     .frequency = freq,
                     .loop = loop});
    return 0;
}
void stop_sample(const SAMPLE* sample) {
    calls.push_back({.name = "stop_sample", .object = sample});
}
void set_volume(int digi_volume, int midi_volume) {
    calls.push_back(
        {.name = "set_volume", .effects_volume = digi_volume, .music_volume = midi_volume});
}

int keypressed() {
    poll();
    return key_buffer.empty() ? 0 : 1;
}

int readkey() {
    if (key_buffer.empty() && !poll_hook) {
        std::fprintf(stderr, "headless readkey: empty key buffer and no poll hook\n");
        std::abort();
    }
    while (key_buffer.empty())
        poll();
    const int k = key_buffer.front();
    key_buffer.pop_front();
    return k;
}

void clear_keybuf() {
    key_buffer.clear();
}

// The state is whatever the test set in joy[]; a real poll would only bring it up to date.
int poll_joystick() {
    ++pad_poll_count;
    if (first_poll_due && !installed_pad_gone) {
        for (int b = 0; b < joy[0].num_buttons; ++b)
            joy[0].button[b].b = (device_buttons_held >> b) & 1u;
        first_poll_due = false;
    }
    return installed_pad_gone ? -1 : 0;
}

// As Allegro's driver sets up a pad: every stick of two axes, all at rest.
int install_joystick() {
    if (!pad_device)
        return -1;
    joy[0] = JOYSTICK_INFO{};
    joy[0].flags = JOYFLAG_ANALOGUE;
    joy[0].num_sticks = pad_device_sticks;
    joy[0].num_buttons = pad_device_buttons;
    for (int s = 0; s < pad_device_sticks; ++s) {
        joy[0].stick[s].flags = JOYFLAG_ANALOGUE | JOYFLAG_SIGNED;
        joy[0].stick[s].num_axis = 2;
    }
    num_joysticks = 1;
    installed_pad_gone = false;
    first_poll_due = true;
    return 0;
}

void remove_joystick() {
    joy[0] = JOYSTICK_INFO{};
    num_joysticks = 0;
    installed_pad_gone = false;
}

bool joystick_device_present() {
    ++pad_look_count;
    return pad_device;
}

}  // namespace platform
