// What the frame cap changes, on the deterministic driver: how evenly the world and a held
// ship move at each refresh of a 60 Hz display, capped or not, and how long the rules that
// count frames take.
#include <allegro.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "data/indexes.h"
#include "data/kinds.h"
#include "data/objects.h"
#include "platform/frame_cap.h"
#include "play/reset_game_state.h"
#include "play/ship.h"
#include "stage/stage_script.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"
#include "ticks/ticks.h"

namespace {

constexpr double REFRESH_MS = 1000.0 / 60;
// What the game reaches here uncapped: 2,000 and 3,000 frames a second.
constexpr long UNCAPPED_FRAME_US[] = {500, 330};
constexpr int CAP = 60;
// A capped frame's own work, before its rest.
constexpr long CAPPED_FRAME_US = 500;

struct Pace {
    const char* name;
    int limit;
    long frame_us;
};

std::vector<Pace> paces() {
    return {{"uncapped, 2000 frames/s", 0, UNCAPPED_FRAME_US[0]},
            {"uncapped, 3000 frames/s", 0, UNCAPPED_FRAME_US[1]},
            {"capped at 60", CAP, CAPPED_FRAME_US}};
}

double now_ms() {
    return static_cast<double>(headless::now()) / TIMER_TICKS_PER_MS;
}

std::vector<SpawnEntry> script_of(std::vector<SpawnEntry> entries) {
    entries.push_back({SCRIPT_END, 0, 0, 0});
    entries.resize(STAGE_SCRIPT_ENTRIES, SpawnEntry{0, 0, 0, 0});
    return entries;
}

class Life {
  public:
    Life(DATAFILE* d, const Pace& pace, std::vector<SpawnEntry> entries)
        : script_(script_of(std::move(entries))), state_(reset_game_state(d, nullptr, true)) {
        set_frame_limit(pace.limit);
        driver_ = std::make_unique<LevelDriver>(state_.get(), d, script_.data());
        driver_->set_frame_us(pace.frame_us);
    }
    ~Life() { set_frame_limit(0); }
    LevelDriver& driver() { return *driver_; }
    GameState& state() { return *state_; }

  private:
    std::vector<SpawnEntry> script_;
    std::unique_ptr<GameState> state_;
    std::unique_ptr<LevelDriver> driver_;
};

struct Spread {
    double mean = 0, sd = 0;
    long low = 0, high = 0;
};

Spread spread_of(const std::vector<long>& steps) {
    Spread s;
    if (steps.empty())
        return s;
    s.low = s.high = steps[0];
    for (long v : steps) {
        s.mean += static_cast<double>(v);
        s.low = std::min(s.low, v);
        s.high = std::max(s.high, v);
    }
    s.mean /= static_cast<double>(steps.size());
    for (long v : steps)
        s.sd += (static_cast<double>(v) - s.mean) * (static_cast<double>(v) - s.mean);
    s.sd = std::sqrt(s.sd / static_cast<double>(steps.size()));
    return s;
}

// The world's scroll and a ship flown right, as a 60 Hz display shows them: each refresh
// shows the last frame finished before it.
void motion_at_each_refresh(DATAFILE* d) {
    std::printf("Motion at each refresh of a 60 Hz display over 2 s (pixels a refresh):\n");
    std::printf("  %-26s %-30s %s\n", "", "scroll: mean sd min-max", "held ship: mean sd min-max");
    for (const Pace& pace : paces()) {
        Life life(d, pace, {});
        LevelDriver& driver = life.driver();
        driver.add_keys({{1000, KEY_RIGHT, true}, {3000, KEY_RIGHT, false}});
        driver.run_until(1000);
        driver.step();
        long scrolled = 0;
        long shown_scroll = 0, shown_x = life.state().ship_x;
        long last_scroll = 0, last_x = shown_x;
        // Half a refresh out of step with the frames: a capped game keeps its own time.
        double next_refresh = now_ms() + REFRESH_MS / 2;
        const double first_refresh = next_refresh;
        std::vector<long> scroll_steps, ship_steps;
        while (now_ms() < 3000 && driver.step()) {
            // Refreshes that came before this frame was shown saw the one before it.
            while (now_ms() > next_refresh) {
                // The first refresh only marks where the counting starts.
                if (next_refresh > first_refresh) {
                    scroll_steps.push_back(shown_scroll - last_scroll);
                    ship_steps.push_back(shown_x - last_x);
                }
                last_scroll = shown_scroll;
                last_x = shown_x;
                next_refresh += REFRESH_MS;
            }
            scrolled += driver.loop().scroll_step;
            shown_scroll = scrolled;
            shown_x = life.state().ship_x;
        }
        const Spread scroll = spread_of(scroll_steps);
        const Spread ship = spread_of(ship_steps);
        std::printf("  %-26s %4.2f %4.2f %ld-%ld %17s %4.2f %4.2f %ld-%ld\n", pace.name,
                    scroll.mean, scroll.sd, scroll.low, scroll.high, "", ship.mean, ship.sd,
                    ship.low, ship.high);
    }
}

// Virtual milliseconds until `done` holds, from the first frame on.
template <typename Done>
double ms_until(Life& life, Done done) {
    LevelDriver& driver = life.driver();
    const double start = now_ms();
    while (!done() && driver.step() && now_ms() - start < 60000) {
    }
    return now_ms() - start;
}

void rules_that_count_frames(DATAFILE* d) {
    std::printf("\nRules that count frames (virtual ms):\n");
    std::printf("  %-26s %9s %9s %9s %9s\n", "", "fade-in", "fade-out", "hit", "crash");
    for (const Pace& pace : paces()) {
        Life fade_in(d, pace, {{switch_kind::EFFECTS_FADE, 0, 0, -1}});
        fade_in.driver().step();
        const double in_ms =
            ms_until(fade_in, [&] { return !fade_in.driver().loop().switches.effects_fading; });
        Life fade_out(d, pace, {{switch_kind::MUSIC_FADE, 0, 0, -1}});
        fade_out.driver().step();
        const double out_ms =
            ms_until(fade_out, [&] { return !fade_out.driver().loop().switches.music_fading; });
        double blast_ms[2];
        const std::int32_t countdowns[] = {HIT_COUNTDOWN, CRASH_COUNTDOWN};
        for (int k = 0; k < 2; ++k) {
            Life blast(d, pace, {});
            blast.driver().run_until(1000);
            start_ship_explosion(&blast.state(), countdowns[k],
                                 sample_object(d, obj::SHIP_LOST_SOUND));
            blast_ms[k] = ms_until(blast, [] { return false; });
        }
        std::printf("  %-26s %9.0f %9.0f %9.0f %9.0f\n", pace.name, in_ms, out_ms, blast_ms[0],
                    blast_ms[1]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path =
        argc > 1 ? argv[1]
                 : (std::filesystem::path(argv[0]).parent_path() / "vexilor.dat").string();
    headless::init_allegro();
    DATAFILE* d = load_datafile(path.c_str());
    if (!d || catalogue::first_bad_object(d) >= 0) {
        std::fprintf(stderr, "vexilor-cap-bench: %s is not the game's datafile\n", path.c_str());
        return 1;
    }
    motion_at_each_refresh(d);
    rules_that_count_frames(d);
    unload_datafile(d);
    return 0;
}
