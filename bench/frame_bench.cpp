// The frame benchmark: plays whole lives of the stage through the deterministic driver and
// prints what a frame costs next to the unavoidable floor of clearing and copying it.
#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "busy_input.h"
#include "data/catalogue.h"
#include "data/indexes.h"
#include "data/kinds.h"
#include "data/objects.h"
#include "enemies/enemy.h"
#include "enemies/enemy_bullets.h"
#include "measure.h"
#include "play/frame_feed.h"
#include "play/level_loop.h"
#include "play/reset_game_state.h"
#include "shell/main_cycle.h"
#include "ticks/ticks.h"
#include "shell/title_menu.h"
#include "stage/stage_script.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"

namespace {

using bench::Clock;

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;
constexpr long STAGE_MS = 135 * 1000;
// The kill table has room for ids 0 to 999; the long life goes past them.
constexpr int LONG_LIFE_IDS = 1000;
// The long life holds its fire once the boss comes, so that its volleys go on for ever.
constexpr long BOSS_SPARED_MS = 125 * 1000;
constexpr long MEMORY_SAMPLE_FRAMES = 1000;
constexpr double SCREEN_GOAL = 1.25;
constexpr double MEMORY_GOAL = 3.0;
constexpr double SLOWEST_GOAL = 5.0;
// Motion moves in ticks of 5 ms, so a frame that takes longer shows.
constexpr double TICK_MS = 5.0;
// A minute recorded at the frame rates of an uncapped game and of a 60 Hz cap.
constexpr long RECORDED_MS = 60 * 1000;
constexpr long RECORDED_FAST_FRAME_US = 333;
constexpr long RECORDED_SLOW_FRAME_US = 16667;

struct Options {
    // Empty: the datafile the build puts beside the benchmark.
    std::string datafile;
    bool screen = false;
    int repeats = 3;
    long frame_ms = 5;
    long long_life_cap_ms = 900 * 1000;
};

void usage() {
    std::fprintf(stderr,
                 "usage: vexilor-bench [--datafile PATH] [--screen] [--repeats N] "
                 "[--frame-ms MS] [--long-life-cap-s S]\n");
    std::exit(2);
}

Options parse_options(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--screen")
            o.screen = true;
        else if (arg == "--datafile" && has_value)
            o.datafile = argv[++i];
        else if (arg == "--repeats" && has_value)
            o.repeats = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--frame-ms" && has_value)
            o.frame_ms = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--long-life-cap-s" && has_value)
            o.long_life_cap_ms = std::atol(argv[++i]) * 1000L;
        else
            usage();
    }
    if (o.datafile.empty())
        o.datafile = (std::filesystem::path(argv[0]).parent_path() / "vexilor.dat").string();
    return o;
}

// Clearing a screen-sized bitmap and copying it whole to the frames' destination: what no
// frame can do without.
class Floor {
  public:
    explicit Floor(BITMAP* destination)
        : buffer_(create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT)), destination_(destination) {}
    ~Floor() { destroy_bitmap(buffer_); }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    double measure() {
        const auto start = Clock::now();
        clear_to_color(buffer_, 0);
        blit(buffer_, destination_, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        return bench::microseconds_since(start);
    }

  private:
    BITMAP* buffer_;
    BITMAP* destination_;
};

struct Scenario {
    const char* name;
    std::vector<KeyEvent> keys;
    bool weaving;
    long until_ms;
    // 0, or the life ends once this many ids have been given.
    int ids_wanted;
};

struct MemorySample {
    long heap;
    long live_records;
};

// What one life cost, frame by frame, and what it held.
struct TimedLife {
    std::vector<double> frame_us;
    std::vector<double> floor_us;
    std::vector<long> at_ms;
    std::vector<int> live;
    std::vector<int> bullets;
    std::vector<char> boss_on;
    std::vector<MemorySample> memory;
    long heap_before = 0;
    long heap_after = 0;
    long end_ms = 0;
    std::int32_t next_enemy_id = 0;
    std::int32_t score = 0;
    bool ship_lost = false;
};

struct Population {
    int live = 0;
    bool boss = false;
};

Population count_enemies(const Enemy* e) {
    Population p;
    for (; e; e = e->next) {
        p.live += 1;
        p.boss = p.boss || (e->type == enemy_type::BOSS && e->id >= 0);
    }
    return p;
}

int bullets_in_flight(const GameState* s) {
    int n = 0;
    for (const EnemyBullet& b : s->enemy_bullets)
        n += b.active ? 1 : 0;
    return n;
}

// The headless log of sound calls grows with every call; it is the harness's, not the game's.
long game_heap() {
    std::vector<headless::SoundCall>().swap(headless::sound_log());
    return bench::heap_in_use();
}

TimedLife play_timed_life(DATAFILE* d, const Scenario& sc, Floor* floor, long frame_ms) {
    // The program never seeds rand, so each of its runs starts from this sequence.
    std::srand(1);
    TimedLife life;
    // Room for every frame up front, so that the figures' own growth stays out of the heap's.
    const std::size_t most_frames = sc.until_ms / frame_ms + 2;
    life.frame_us.reserve(most_frames);
    life.floor_us.reserve(most_frames);
    life.at_ms.reserve(most_frames);
    life.live.reserve(most_frames);
    life.bullets.reserve(most_frames);
    life.boss_on.reserve(most_frames);
    life.memory.reserve(most_frames / MEMORY_SAMPLE_FRAMES + 1);
    std::unique_ptr<GameState> state(reset_game_state(d, nullptr, true));
    std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES);
    build_stage_script(script.data(), d);
    {
        LevelDriver driver(state.get(), d, script.data(), frame_ms);
        driver.add_keys(sc.keys);
        Weave weave;
        while (driver.now_ms() < sc.until_ms &&
               !(sc.ids_wanted && state->next_enemy_id > sc.ids_wanted)) {
            if (sc.weaving)
                weave.steer(state.get());
            life.at_ms.push_back(driver.now_ms());
            const auto start = Clock::now();
            const bool goes_on = driver.step();
            life.frame_us.push_back(bench::microseconds_since(start));
            life.floor_us.push_back(floor->measure());
            if (!goes_on) {
                life.ship_lost = true;
                break;
            }
            const Population p = count_enemies(driver.loop().enemies);
            life.live.push_back(p.live);
            life.boss_on.push_back(p.boss);
            life.bullets.push_back(bullets_in_flight(state.get()));
            // The first frame makes the headless copy of the screen, which stays.
            if (driver.frames() == 1)
                life.heap_before = game_heap();
            if (driver.frames() % MEMORY_SAMPLE_FRAMES == 0)
                life.memory.push_back({game_heap(), p.live});
        }
        life.end_ms = driver.now_ms();
    }
    life.heap_after = game_heap();
    life.next_enemy_id = state->next_enemy_id;
    life.score = state->score;
    return life;
}

// The same life played `repeats` times; each frame keeps its cheapest cost.
TimedLife play_repeated(DATAFILE* d, const Scenario& sc, Floor* floor, const Options& o) {
    std::vector<std::vector<double>> frames;
    std::vector<std::vector<double>> floors;
    TimedLife life;
    for (int r = 0; r < o.repeats; ++r) {
        life = play_timed_life(d, sc, floor, o.frame_ms);
        if (!frames.empty() && frames.front().size() != life.frame_us.size())
            std::printf("  warning: run %d of \"%s\" played %zu frames, the first %zu\n", r + 1,
                        sc.name, life.frame_us.size(), frames.front().size());
        frames.push_back(life.frame_us);
        floors.push_back(life.floor_us);
    }
    life.frame_us = bench::cheapest_of_each(frames);
    life.floor_us = bench::cheapest_of_each(floors);
    return life;
}

void print_summary(const char* what, const bench::Summary& s, double floor) {
    std::printf(
        "  %-34s median %8.1f us  p99 %8.1f us  max %8.1f us  (x floor %.2f / %.2f / %.2f)\n", what,
        s.median, s.p99, s.max, s.median / floor, s.p99 / floor, s.max / floor);
}

struct Window {
    long second = -1;
    double mean_us = 0;
    // The floor measured beside the same frames: a screen's copy costs more at some moments.
    double floor_mean_us = 0;
    double max_us = 0;
    double live = 0;
    double bullets = 0;
};

// The virtual second whose frames cost most on average.
Window busiest_second(const TimedLife& life) {
    Window best;
    std::size_t i = 0;
    while (i < life.frame_us.size() && i < life.live.size()) {
        const long second = life.at_ms[i] / 1000;
        Window w{second};
        std::size_t n = 0;
        for (; i < life.frame_us.size() && i < life.live.size() && life.at_ms[i] / 1000 == second;
             ++i, ++n) {
            w.mean_us += life.frame_us[i];
            w.floor_mean_us += life.floor_us[i];
            w.max_us = std::max(w.max_us, life.frame_us[i]);
            w.live += life.live[i];
            w.bullets += life.bullets[i];
        }
        w.mean_us /= n;
        w.floor_mean_us /= n;
        w.live /= n;
        w.bullets /= n;
        if (w.mean_us > best.mean_us)
            best = w;
    }
    return best;
}

std::vector<double> frames_with_boss(const TimedLife& life) {
    std::vector<double> costs;
    for (std::size_t i = 0; i < life.boss_on.size(); ++i)
        if (life.boss_on[i])
            costs.push_back(life.frame_us[i]);
    return costs;
}

std::size_t over(const std::vector<double>& costs, double limit) {
    return std::count_if(costs.begin(), costs.end(), [limit](double c) { return c > limit; });
}

struct Goal {
    std::string what;
    double value;
    double limit;
};

std::vector<Goal> goals;

void check(const std::string& what, double value, double limit) {
    goals.push_back({what, value, limit});
}

// The time from loading the datafile to the title's first frame.
double title_reach_ms(const char* path) {
    const auto start = Clock::now();
    DATAFILE* d = load_datafile(path);
    if (!d || catalogue::first_bad_object(d) >= 0) {
        std::fprintf(stderr, "%s: not loaded, or not the game's datafile\n", path);
        std::exit(1);
    }
    select_palette(palette_object(d, obj::PALETTE));
    headless::reset();
    install_start_tickers();
    double reached = -1;
    headless::set_poll_hook([&] {
        headless::advance_ms(10);
        if (reached < 0) {
            reached = bench::microseconds_since(start) / 1000;
            headless::push_key(KEY_A);
        } else if (headless::keys_waiting() == 0 && headless::presents() > 3) {
            headless::push_key(KEY_F12);
        }
    });
    title_menu(d);
    headless::set_poll_hook(nullptr);
    unload_datafile(d);
    return reached;
}

double script_build_us(DATAFILE* d) {
    constexpr int BUILDS = 2000;
    std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES);
    std::vector<double> costs;
    for (int k = 0; k < BUILDS; ++k) {
        const auto start = Clock::now();
        build_stage_script(script.data(), d);
        costs.push_back(bench::microseconds_since(start));
    }
    return bench::percentile(costs, 0.5);
}

// Types that move and draw on their own, without spawning others.
constexpr std::int32_t CROWD_TYPES[] = {
    enemy_type::BOBBER,        enemy_type::HOMING_FLYER,       enemy_type::RISING_LOOPER,
    enemy_type::DIVING_LOOPER, enemy_type::FLOOR_WALKER,       enemy_type::CEILING_WALKER,
    enemy_type::HOPPER,        enemy_type::FLOOR_TURRET,       enemy_type::CEILING_TURRET,
    enemy_type::ROCK,          enemy_type::RISING_HATCH_FLIER,
};

// Shots must not thin the crowd out while it is measured: they hit it but cannot destroy it.
void add_crowd(LevelLoop* loop, int n) {
    constexpr int COLUMNS = 40;
    for (int k = 0; k < n; ++k) {
        const std::int32_t type = CROWD_TYPES[k % std::size(CROWD_TYPES)];
        const int x = 120 + (k % COLUMNS) * 16;
        const int y = 60 + ((k / COLUMNS) * 37) % 420;
        loop->enemies = spawn_enemy(loop->enemies, type, x, y, loop->datafile, loop->state);
    }
    for (Enemy* e = loop->enemies; e; e = e->next)
        e->destructible = 0;
}

void fill_bullets(GameState* s) {
    for (int k = 0; k < ENEMY_BULLET_SLOTS && find_free_enemy_bullet(s) >= 0; ++k)
        fire_enemy_bullet(s, SCREEN_WIDTH - 10, 40 + 25 * k);
}

struct CrowdCost {
    int n;
    double median_us;
    int live_after;
};

// The busy player, armed, in front of a crowd of `n` enemies and every bullet slot in flight.
CrowdCost crowd_cost(DATAFILE* d, Floor* floor, int n, const Options& o, double* floor_us) {
    constexpr long ARMING_MS = 25 * 1000;
    constexpr long MEASURED_FRAMES = 300;
    std::vector<double> best(MEASURED_FRAMES, 1e30);
    std::vector<double> floors;
    int live_after = 0;
    for (int r = 0; r < o.repeats; ++r) {
        std::srand(1);
        std::unique_ptr<GameState> state(reset_game_state(d, nullptr, true));
        std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES, SpawnEntry{SCRIPT_END, 0, 0, 0});
        LevelDriver driver(state.get(), d, script.data(), 10);
        driver.add_keys(busy_input(ARMING_MS + 10 * 1000, ARMING_MS + 10 * 1000));
        driver.run_until(ARMING_MS);
        add_crowd(&driver.loop(), n);
        // Frames a millisecond apart keep the crowd where it was put.
        driver.set_frame_ms(1);
        for (long f = 0; f < MEASURED_FRAMES; ++f) {
            fill_bullets(state.get());
            const auto start = Clock::now();
            driver.step();
            best[f] = std::min(best[f], bench::microseconds_since(start));
            floors.push_back(floor->measure());
        }
        live_after = count_enemies(driver.loop().enemies).live;
    }
    *floor_us = bench::percentile(floors, 0.5);
    return {n, bench::percentile(best, 0.5), live_after};
}

void report_crowds(DATAFILE* d, Floor* floor, const Options& o) {
    std::printf(
        "\nframe cost by live enemies on a memory bitmap (busy player armed, 20 enemy bullets "
        "in flight):\n");
    std::vector<CrowdCost> costs;
    double floor_us = 0;
    for (int n : {0, 10, 100, 1000}) {
        costs.push_back(crowd_cost(d, floor, n, o, &floor_us));
        const CrowdCost& c = costs.back();
        std::printf("  %5d enemies (%5d live after)  frame median %9.1f us  floor %6.1f us\n", c.n,
                    c.live_after, c.median_us, floor_us);
    }
    // The cost each further enemy adds, between successive crowd sizes.
    std::vector<double> per_enemy;
    for (std::size_t k = 1; k < costs.size(); ++k) {
        const double slope =
            (costs[k].median_us - costs[k - 1].median_us) / (costs[k].n - costs[k - 1].n);
        per_enemy.push_back(slope);
        std::printf("  from %4d to %4d enemies: %.3f us per further enemy\n", costs[k - 1].n,
                    costs[k].n, slope);
    }
    // Linear growth keeps the cost of a further enemy flat; quadratic growth multiplies it.
    const double growth = per_enemy.back() / std::max(per_enemy[1], 1e-3);
    std::printf("  cost of a further enemy at 1000 over that at 100: x%.2f\n", growth);
    check("further enemy's cost, 100..1000 over 10..100 (linear: about 1)", growth, 2.0);
}

void report_memory(const TimedLife& life) {
    long low = 0;
    long high = 0;
    bool first = true;
    for (const MemorySample& m : life.memory) {
        const long beyond = m.heap - m.live_records * static_cast<long>(sizeof(Enemy));
        low = first ? beyond : std::min(low, beyond);
        high = first ? beyond : std::max(high, beyond);
        first = false;
    }
    std::printf("  heap after the first frame %ld B, after leaving %ld B\n", life.heap_before,
                life.heap_after);
    std::printf("  heap beyond the live enemy records over the life: %ld .. %ld B (%zu samples)\n",
                low, high, life.memory.size());
    check("heap after leaving the life over that after its first frame, bytes",
          life.heap_after - life.heap_before, 0);
    // Allocator bookkeeping per record may come and go; anything more is growth.
    const long slack = 64 * 1024;
    check("heap growth beyond live records over the life, bytes", high - low, slack);
}

void make_ship_untouchable(DATAFILE* d) {
    // Nothing touches a ship without a solid pixel, so a life lasts as long as it is played.
    for (int ship : {obj::SHIP_LEVEL, obj::SHIP_UP, obj::SHIP_DOWN})
        clear_to_color(bitmap_object(d, ship), 0);
}

int print_goals() {
    std::printf("\ngoals:\n");
    int missed = 0;
    for (const Goal& g : goals) {
        const bool met = g.value <= g.limit;
        missed += met ? 0 : 1;
        std::printf("  %-4s %-70s %10.2f (at most %.2f)\n", met ? "met" : "MISS", g.what.c_str(),
                    g.value, g.limit);
    }
    return missed;
}

}  // namespace

// One minute of the busy player at `frame_us` a frame, recorded into `feed` when given: what
// each frame cost.
std::vector<double> minute_of_play(DATAFILE* d, long frame_us, FrameFeed* feed) {
    std::srand(1);
    std::unique_ptr<GameState> state(reset_game_state(d, nullptr, true));
    std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES);
    build_stage_script(script.data(), d);
    std::vector<double> costs;
    costs.reserve(RECORDED_MS * 1000 / frame_us + 2);
    LifeOptions options;
    options.feed = feed;
    LevelDriver driver(state.get(), d, script.data(), 0, 0, options);
    driver.set_frame_us(frame_us);
    driver.add_keys(busy_input(RECORDED_MS, RECORDED_MS));
    Weave weave;
    while (driver.now_ms() < RECORDED_MS) {
        weave.steer(state.get());
        const auto start = Clock::now();
        const bool goes_on = driver.step();
        costs.push_back(bench::microseconds_since(start));
        if (!goes_on)
            break;
    }
    return costs;
}

// What --record costs a frame, and how large a minute of it is on disk.
void report_recording(DATAFILE* d, const std::string& datafile) {
    std::printf("\nrecording (--record), a minute of the busy player:\n");
    for (const long frame_us : {RECORDED_FAST_FRAME_US, RECORDED_SLOW_FRAME_US}) {
        FrameFeed feed;
        feed.recording = recording_header(datafile.c_str());
        const bench::Summary plain = bench::summarise(minute_of_play(d, frame_us, nullptr));
        const bench::Summary recorded = bench::summarise(minute_of_play(d, frame_us, &feed));
        const std::size_t bytes = replay_text(recording_so_far(&feed)).size();
        std::printf(
            "  %6.2f ms frames: median %.1f us plain, %.1f us recorded (%+.1f us); p99 %.1f / "
            "%.1f us; the file %.1f kB a minute\n",
            frame_us / 1000.0, plain.median, recorded.median, recorded.median - plain.median,
            plain.p99, recorded.p99, bytes / 1000.0);
    }
}

int main(int argc, char** argv) {
    const Options o = parse_options(argc, argv);
    headless::init_allegro(o.screen ? SYSTEM_AUTODETECT : SYSTEM_NONE);
    set_color_depth(8);
    double mode_ms = 0;
    if (o.screen) {
        const auto start = Clock::now();
        if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0) != 0) {
            std::fprintf(stderr, "no 800x600 screen: %s\n", allegro_error);
            return 1;
        }
        mode_ms = bench::microseconds_since(start) / 1000;
    }
    // Made and touched before any frame, as a screen is.
    BITMAP* memory = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    clear_bitmap(memory);
    BITMAP* destination = o.screen ? screen : memory;
    headless::set_present_target(destination);
    const char* where = o.screen ? "the real screen" : "a memory bitmap";
    std::printf("vexilor-bench: frames shown on %s, %ld virtual ms a frame, cheapest of %d runs\n",
                where, o.frame_ms, o.repeats);

    std::printf("\nstart-up:\n");
    if (o.screen)
        std::printf("  set_gfx_mode 800x600x8 windowed      %8.1f ms\n", mode_ms);
    std::printf("  datafile loaded to the title's frame %8.1f ms\n",
                title_reach_ms(o.datafile.c_str()));
    DATAFILE* d = load_datafile(o.datafile.c_str());
    if (o.screen)
        set_palette(palette_object(d, obj::PALETTE));
    std::printf("  stage script built                   %8.1f us\n", script_build_us(d));
    make_ship_untouchable(d);
    Floor floor(destination);

    const Scenario quiet{"no input", {}, false, STAGE_MS, 0};
    const Scenario busy{"busy player", busy_input(STAGE_MS, STAGE_MS), true, STAGE_MS, 0};
    std::printf("\nwhole stage, %ld s of virtual time, the ship untouchable:\n", STAGE_MS / 1000);
    const TimedLife q = play_repeated(d, quiet, &floor, o);
    const double floor_us = bench::percentile(q.floor_us, 0.5);
    const bench::Summary floor_spread = bench::summarise(q.floor_us);
    std::printf(
        "  floor (clear + whole copy)          median %8.1f us  p99 %8.1f us  max %8.1f us\n",
        floor_us, floor_spread.p99, floor_spread.max);
    print_summary("no input", bench::summarise(q.frame_us), floor_us);
    const TimedLife b = play_repeated(d, busy, &floor, o);
    const double busy_floor_us = bench::percentile(b.floor_us, 0.5);
    print_summary("busy player", bench::summarise(b.frame_us), busy_floor_us);
    std::printf("  frames: %zu and %zu, score of the busy player %d, ids given %d\n",
                q.frame_us.size(), b.frame_us.size(), b.score, b.next_enemy_id);

    std::printf("\nbusiest frames of the busy player:\n");
    const Window w = busiest_second(b);
    std::printf(
        "  busiest second %ld: mean %.1f us, max %.1f us, %.1f live enemies, %.1f bullets;"
        " floor beside it %.1f us (x floor %.2f)\n",
        w.second, w.mean_us, w.max_us, w.live, w.bullets, w.floor_mean_us,
        w.mean_us / w.floor_mean_us);
    print_summary("with the boss on screen", bench::summarise(frames_with_boss(b)), busy_floor_us);
    const double goal = o.screen ? SCREEN_GOAL : MEMORY_GOAL;
    check(std::string("busiest second's mean frame / floor beside it on ") + where,
          w.mean_us / w.floor_mean_us, goal);

    std::printf(
        "\nlong life of the busy player, holding fire from %ld s, until ids pass %d "
        "(cap %ld s):\n",
        BOSS_SPARED_MS / 1000, LONG_LIFE_IDS, o.long_life_cap_ms / 1000);
    const Scenario long_life{"long life", busy_input(o.long_life_cap_ms, BOSS_SPARED_MS), true,
                             o.long_life_cap_ms, LONG_LIFE_IDS};
    const TimedLife l = play_repeated(d, long_life, &floor, o);
    const double long_floor_us = bench::percentile(l.floor_us, 0.5);
    std::printf("  floor of the long life: median %.1f us, max %.1f us\n", long_floor_us,
                bench::summarise(l.floor_us).max);
    print_summary("whole long life", bench::summarise(l.frame_us), long_floor_us);
    const double slowest = bench::summarise(l.frame_us).max;
    const std::size_t at =
        std::max_element(l.frame_us.begin(), l.frame_us.end()) - l.frame_us.begin();
    std::printf(
        "  slowest frame %.3f ms (a tick is %.0f ms), frame %zu at virtual ms %ld; %ld "
        "virtual s, ids given %d%s\n",
        slowest / 1000, TICK_MS, at + 1, l.at_ms[at], l.end_ms / 1000, l.next_enemy_id,
        l.ship_lost ? ", the ship was lost" : "");
    std::vector<double> rest = l.frame_us;
    rest.erase(rest.begin() + at);
    std::printf("  slowest of the other frames %.3f ms\n", bench::summarise(rest).max / 1000);
    // A destination that stalls now and then shows in the floor's own copies as much as in the
    // frames'.
    std::printf(
        "  over %.0f x the floor's median: %zu of %zu frames, and %zu of the floor's own"
        " copies\n",
        SLOWEST_GOAL, over(l.frame_us, SLOWEST_GOAL * long_floor_us), l.frame_us.size(),
        over(l.floor_us, SLOWEST_GOAL * long_floor_us));
    check("slowest frame of the long life / floor", slowest / long_floor_us, SLOWEST_GOAL);
    check("slowest frame of the long life, ms", slowest / 1000, TICK_MS);
    check("ids given in the long life must pass 1000 (1000 minus ids, at most 0)",
          LONG_LIFE_IDS - l.next_enemy_id, 0);
    report_memory(l);

    // How the cost grows with the crowd is the game's own; on a memory bitmap the X server's
    // copy, which drifts by more than a hundred enemies cost, cannot blur it.
    headless::set_present_target(memory);
    Floor memory_floor(memory);
    report_crowds(d, &memory_floor, o);
    report_recording(d, o.datafile);

    std::printf("\npeak resident memory %ld kB\n", bench::peak_resident_kb());
    const int missed = print_goals();
    unload_datafile(d);
    destroy_bitmap(memory);
    return missed == 0 ? 0 : 3;
}
