// The deterministic driver of the level loop for tests and benchmarks.
#include "tests/support/level_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "data/indexes.h"
#include "data/objects.h"
#include "ticks/ticks.h"
#include "tests/support/headless.h"

namespace {

// A frame that keeps the clock running this long is stuck (a pause nobody ends).
constexpr long STUCK_FRAME_MS = 10 * 60 * 1000;

}  // namespace

// The vector has the full STAGE_SCRIPT_ENTRIES length, so its data can stand wherever a whole
// stage script is expected. The end marker goes in entry 0, ahead of the zeroed rest.
std::vector<SpawnEntry> empty_script() {
    std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES, SpawnEntry{0, 0, 0, 0});
    script[0] = {SCRIPT_END, 0, 0, 0};
    return script;
}

// Walks the log from its newest call backwards, and whichever of the two signs turns up first
// decides. A stage tune followed by set_volume(230, 170) gives true, the reverse order gives
// false, and a log with neither gives false.
bool title_started_since_level(DATAFILE* datafile) {
    const auto& log = headless::sound_log();
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (it->name == "play_midi" && it->object == datafile[obj::STAGE_TUNE].dat)
            return false;
        if (it->name == "set_volume" && it->effects_volume == 230 && it->music_volume == 170)
            return true;
    }
    return false;
}

// The order matters. The reset forgets timers, so the tickers go in after it, and the phase passes
// only once they run. The poll hook and the hold on the counters are in place before start_level,
// so the life begins under both. The hook captures this, which is why the driver must not be
// copied.
LevelDriver::LevelDriver(GameState* state, DATAFILE* datafile, const SpawnEntry* script,
                         long frame_ms, long phase_ms, const LifeOptions& options)
    : frame_us_(frame_ms * 1000) {
    headless::init_allegro();
    headless::reset();
    for (int k = 0; k < KEY_MAX; ++k)
        key[k] = 0;
    install_start_tickers();
    headless::advance_ms(phase_ms);
    select_palette(palette_object(datafile, obj::PALETTE));
    headless::set_poll_hook([this] { poll(); });
    hold_tick_counters(options.feed != nullptr);
    start_level(&loop_, state, datafile, script, options);
}

// step() has already left a level whose life ended, so only a running one is left here. The hook
// is removed because it points at this object.
LevelDriver::~LevelDriver() {
    if (!over_)
        leave_level(&loop_);
    hold_tick_counters(false);
    headless::set_poll_hook(nullptr);
}

void LevelDriver::add_keys(const std::vector<KeyEvent>& events) {
    events_.insert(events_.end(), events.begin(), events.end());
    // Only events not yet fired are sorted; moving the ones before next_event_ would fire some
    // twice or skip others. The stable sort keeps events of equal time in the order they were
    // added.
    std::stable_sort(events_.begin() + next_event_, events_.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.at_ms < b.at_ms; });
}

void LevelDriver::tap(long at_ms, int scancode, long hold_ms) {
    add_keys({{at_ms, scancode, true}, {at_ms + hold_ms, scancode, false}});
}

void LevelDriver::add_pad(const std::vector<PadEvent>& events) {
    pad_events_.insert(pad_events_.end(), events.begin(), events.end());
    std::stable_sort(pad_events_.begin() + next_pad_event_, pad_events_.end(),
                     [](const PadEvent& a, const PadEvent& b) { return a.at_ms < b.at_ms; });
}

long LevelDriver::now_ms() const {
    // The division drops part milliseconds: with 500 us frames, an event due at 1 ms fires at the
    // second poll.
    return static_cast<long>(headless::now() / TIMER_TICKS_PER_MS);
}

void LevelDriver::fire_due_keys() {
    while (next_event_ < events_.size() && events_[next_event_].at_ms <= now_ms()) {
        const KeyEvent& e = events_[next_event_++];
        key[e.scancode] = e.down ? 1 : 0;
        if (e.down)
            headless::push_key(e.scancode);
    }
}

void LevelDriver::fire_due_pad() {
    while (next_pad_event_ < pad_events_.size() && pad_events_[next_pad_event_].at_ms <= now_ms()) {
        const PadEvent& e = pad_events_[next_pad_event_++];
        if (e.button >= 0)
            headless::set_pad_button(e.button, e.value != 0);
        else
            headless::set_pad_axis(e.stick, e.axis, e.value);
    }
}

void LevelDriver::poll() {
    // The clock moves first, so inputs that fall due during this step are down before the observer
    // looks.
    headless::advance_us(frame_us_);
    fire_due_keys();
    fire_due_pad();
    ++polls_;
    if (observer_)
        observer_(polls_);
    if (now_ms() - frame_start_ms_ > STUCK_FRAME_MS) {
        std::fprintf(stderr, "level driver: a frame ran %ld virtual ms (a pause nobody ends?)\n",
                     STUCK_FRAME_MS);
        std::abort();
    }
}

bool LevelDriver::step() {
    if (over_)
        return false;
    // Inputs due at the current time, such as those at 0 ms, take effect before the frame runs
    // instead of at its first poll.
    fire_due_keys();
    fire_due_pad();
    frame_start_ms_ = now_ms();
    polls_ = 0;
    ++frames_;
    if (!play_frame(&loop_)) {
        leave_level(&loop_);
        over_ = true;
    }
    return !over_;
}

// The clock is checked only between frames, so the last one may overshoot: from 0 with 30 ms
// frames, run_until(100) plays four and stops at 120. The frame that ends the life counts too.
long LevelDriver::run_until(long ms) {
    const long before = frames_;
    while (now_ms() < ms && step()) {
    }
    return frames_ - before;
}

bool LevelDriver::run_life(long limit_ms) {
    run_until(limit_ms);
    return over_;
}
