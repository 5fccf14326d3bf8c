// The soak: whole games, life after life, through the deterministic driver with seeded random
// input (pauses, screenshots, ESC and stalls of several seconds among the keys), checking the
// game's tables after every frame. Meant to run under AddressSanitizer and
// UndefinedBehaviorSanitizer; the same seed always ends with the same scores.
#include <allegro.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "data/indexes.h"
#include "data/objects.h"
#include "enemies/enemy.h"
#include "play/level_loop.h"
#include "play/reset_game_state.h"
#include "ticks/ticks.h"
#include "stage/stage_script.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"
#include "tests/support/untouchable_ship.h"
#include "weapons/kill_table.h"

namespace {

namespace fs = std::filesystem;

constexpr long LIFE_CAP_MS = 400 * 1000;
constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;
// No life should ever hold this many records; more means they are not being freed.
constexpr int MOST_ENEMIES = 20000;
// Well above the floor of the terrain strip, which starts at y 528 with the built datafile.
constexpr std::int32_t FLOOR_CLEARANCE_Y = 440;

struct Options {
    std::string datafile = "vexilor.dat";
    int games = 10;
    std::uint32_t seed = 1;
    bool trace = false;
};

// With --trace, a line for every life played.
bool tracing = false;

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: vexilor-soak [--datafile PATH] [--games N] [--seed S] [--trace]\n");
    std::exit(2);
}

// A whole number of at least one, or the usage: a soak of no games has nothing to compare.
int positive_count(const char* text) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || n < 1 || n > INT_MAX)
        usage();
    return static_cast<int>(n);
}

Options parse_options(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--trace") {
            o.trace = true;
            continue;
        }
        if (i + 1 >= argc)
            usage();
        if (arg == "--datafile")
            o.datafile = argv[++i];
        else if (arg == "--games")
            o.games = positive_count(argv[++i]);
        else if (arg == "--seed")
            o.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else
            usage();
    }
    return o;
}

// Where the soak is when something breaks.
struct Place {
    int game = 0;
    int life = 0;
    long frame = 0;
    long ms = 0;
};

[[noreturn]] void broken(const Place& at, const std::string& what) {
    std::fprintf(stderr, "soak: game %d life %d frame %ld (virtual ms %ld): %s\n", at.game, at.life,
                 at.frame, at.ms, what.c_str());
    std::exit(1);
}

bool within(std::int32_t v, std::int32_t low, std::int32_t high) {
    return v >= low && v <= high;
}

// Every table of the record and the loop holds only what the game can put there; a write past
// a table's end inside the record lands in the next field and shows here.
std::string first_broken_table(const GameState& s, const LevelLoop& loop) {
    if (!within(s.trail_cursor, 0, TRAIL_LENGTH - 1))
        return "trail cursor " + std::to_string(s.trail_cursor);
    for (std::int32_t k : s.option_trail_index)
        if (k != -1 && !within(k, 0, TRAIL_LENGTH - 1))
            return "option trail index " + std::to_string(k);
    if (!within(s.powerup_cursor, 0, 6) || !within(s.speed_level, 0, 8) ||
        !within(s.missile_level, 0, 2) || !within(s.laser_level, 0, 2) ||
        !within(s.option_count, 0, 2) || !within(s.shield, 0, 10))
        return "a power-up field out of its range";
    for (const CapsuleSlot& c : s.capsules)
        if (c.x != FREE_CAPSULE && c.kind != 1 && c.kind != 2)
            return "capsule of kind " + std::to_string(c.kind);
    for (const EnemyBullet& b : s.enemy_bullets) {
        if (b.active != 0 && b.active != -1)
            return "bullet slot marked " + std::to_string(b.active);
        if (b.active && !(b.step >= 1 && b.step < b.path_len && b.path_len < 1600))
            return "bullet at step " + std::to_string(b.step) + " of " + std::to_string(b.path_len);
    }
    for (const ObstacleBox& box : s.obstacle_boxes)
        if (box.x < -1)
            return "obstacle box at x " + std::to_string(box.x);
    if (!within(loop.script_cursor, -1, STAGE_SCRIPT_ENTRIES - 1))
        return "script cursor " + std::to_string(loop.script_cursor);
    for (const KillRecord& k : loop.kill_table)
        if (k.status != NOT_DESTROYED && k.status != DESTROYED)
            return "kill record status " + std::to_string(k.status);
    if (s.score < 0 || s.hiscore < s.score)
        return "score " + std::to_string(s.score) + " hi-score " + std::to_string(s.hiscore);
    int n = 0;
    for (const Enemy* e = loop.enemies; e; e = e->next)
        if (e->id < -9 || ++n > MOST_ENEMIES)
            return "enemy list: id " + std::to_string(e->id) + " at record " + std::to_string(n);
    return "";
}

// What must only grow, or grow by one, from one frame to the next within a life.
struct Counts {
    std::int32_t score, next_enemy_id, next_kill_serial, screenshot_number, lives;
};

Counts counts_of(const GameState& s) {
    return {s.score, s.next_enemy_id, s.next_kill_serial, s.screenshot_number, s.lives};
}

std::string first_broken_count(const Counts& a, const Counts& b) {
    if (b.score < a.score || b.next_enemy_id < a.next_enemy_id ||
        b.next_kill_serial < a.next_kill_serial)
        return "a count went backwards";
    if (b.screenshot_number != a.screenshot_number &&
        b.screenshot_number != a.screenshot_number + 1)
        return "screenshot number jumped to " + std::to_string(b.screenshot_number);
    if (b.lives != a.lives)
        return "lives changed within a life to " + std::to_string(b.lives);
    return "";
}

// The random player. Rates are per frame, with frames of 3 to 40 virtual ms.
class RandomPlayer {
  public:
    explicit RandomPlayer(std::uint32_t seed) : rng_(seed) {}

    long frame_ms() { return pick(3, 40); }
    long phase_ms() { return pick(0, 999); }

    // Holds and lets go of the play keys, and now and then a function key or a stall; keeps
    // clear of the floor, which would end most lives the moment the terrain comes in.
    void before_frame(LevelDriver* driver, const GameState& state) {
        const long now = driver->now_ms();
        if (state.ship_y > FLOOR_CLEARANCE_Y) {
            driver->add_keys({{now, KEY_DOWN, false}});
            driver->tap(now, KEY_UP, pick(50, 400));
            return;
        }
        for (int scancode : {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_SPACE, KEY_M, KEY_N})
            if (chance(40))
                driver->tap(now, scancode, pick(5, 1500));
        if (chance(3000))
            driver->tap(now, KEY_F1, pick(5, 300));
        if (chance(2500))
            driver->tap(now, KEY_F8, pick(5, 1200));
        if (chance(60000))
            driver->tap(now, KEY_ESC, 20);
        if (chance(4000))
            headless::advance_ms(pick(1000, 8000));
    }

    // A pause ends with an F1 typed after a while, other keys typed meanwhile doing nothing.
    void during_pause() {
        if (chance(200))
            headless::push_key(chance(2) ? KEY_ESC : KEY_F8);
        if (chance(300))
            headless::push_key(KEY_F1);
    }

  private:
    long pick(long low, long high) { return std::uniform_int_distribution<long>(low, high)(rng_); }
    bool chance(long one_in) { return pick(1, one_in) == 1; }

    std::mt19937 rng_;
};

// The screenshots a game left: each an 800x600 picture; all removed afterwards.
int check_and_clear_screenshots(const Place& at) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("vexilor", 0) != 0 || entry.path().extension() != ".bmp")
            continue;
        // The first few of each game are read back whole; the rest by their size.
        if (n < 2) {
            PALETTE palette;
            BITMAP* picture = load_bitmap(name.c_str(), palette);
            if (!picture || picture->w != SCREEN_WIDTH || picture->h != SCREEN_HEIGHT)
                broken(at, "screenshot " + name + " does not read back as a frame");
            destroy_bitmap(picture);
        } else if (fs::file_size(entry.path()) < SCREEN_WIDTH * SCREEN_HEIGHT) {
            broken(at, "screenshot " + name + " is short");
        }
        fs::remove(entry.path());
        ++n;
    }
    return n;
}

struct Totals {
    long lives = 0;
    long frames = 0;
    long virtual_s = 0;
    long screenshots = 0;
    long pauses = 0;
    std::int32_t most_ids = 0;
    std::uint64_t scores = 14695981039346656037ULL;
};

void add_score(Totals* t, std::int32_t score) {
    for (int shift = 0; shift < 32; shift += 8) {
        t->scores ^= static_cast<std::uint64_t>((score >> shift) & 0xff);
        t->scores *= 1099511628211ULL;
    }
}

// One life, checked after every frame.
void play_life(DATAFILE* d, GameState* state, const SpawnEntry* script, RandomPlayer* player,
               Place at, Totals* totals) {
    LevelDriver driver(state, d, script, player->frame_ms(), player->phase_ms());
    driver.set_poll_observer([&](long polls) {
        if (polls > 1)
            player->during_pause();
        if (polls == 2)
            totals->pauses += 1;
    });
    Counts before = counts_of(*state);
    while (driver.now_ms() < LIFE_CAP_MS) {
        player->before_frame(&driver, *state);
        const bool goes_on = driver.step();
        at.frame = driver.frames();
        at.ms = driver.now_ms();
        if (!goes_on)
            break;
        const std::string table = first_broken_table(*state, driver.loop());
        if (!table.empty())
            broken(at, table);
        const Counts now = counts_of(*state);
        const std::string count = first_broken_count(before, now);
        if (!count.empty())
            broken(at, count);
        before = now;
    }
    if (tracing)
        std::printf("game %d life %d: %ld frames, %ld virtual ms, score %d, ids %d\n", at.game,
                    at.life, driver.frames(), driver.now_ms(), state->score, state->next_enemy_id);
    totals->lives += 1;
    totals->frames += driver.frames();
    totals->virtual_s += driver.now_ms() / 1000;
    totals->most_ids = std::max(totals->most_ids, state->next_enemy_id);
}

// One game as the main cycle plays it: lives until the last is spent or ESC.
std::int32_t play_game(DATAFILE* d, GameState** state, std::vector<SpawnEntry>* script,
                       RandomPlayer* player, int game, Totals* totals) {
    bool new_game = true;
    for (int life = 1;; ++life) {
        *state = reset_game_state(d, *state, new_game);
        new_game = false;
        build_stage_script(script->data(), d);
        const std::int32_t screenshots_before = (*state)->screenshot_number;
        play_life(d, *state, script->data(), player, {game, life}, totals);
        const int files = check_and_clear_screenshots({game, life});
        if (files != (*state)->screenshot_number - screenshots_before)
            broken({game, life},
                   std::to_string(files) + " screenshot files for " +
                       std::to_string((*state)->screenshot_number - screenshots_before) + " taken");
        totals->screenshots += files;
        const std::int32_t lives_before = (*state)->lives;
        (*state)->lives = lives_before - 1;
        if (lives_before == 0)
            return (*state)->score;
    }
}

// The datafile of the game, and a copy whose ship nothing can touch: its lives run the whole
// stage and on past the boss, where random play seldom gets.
struct Datafiles {
    DATAFILE* game;
    DATAFILE* ghost;
};

// Every fourth game is played by the ghost ship.
constexpr int GHOST_EVERY = 4;

// Games from `seed`, as one run of the program plays them: one record and one rand sequence.
Totals play_games(const Datafiles& d, std::uint32_t seed, int games,
                  std::vector<std::int32_t>* scores) {
    std::srand(1);
    Totals totals;
    GameState* state = nullptr;
    std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES);
    RandomPlayer player(seed);
    for (int game = 1; game <= games; ++game) {
        DATAFILE* data = game % GHOST_EVERY == 0 ? d.ghost : d.game;
        const std::int32_t score = play_game(data, &state, &script, &player, game, &totals);
        scores->push_back(score);
        add_score(&totals, score);
    }
    delete state;
    return totals;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse_options(argc, argv);
    tracing = o.trace;
    headless::init_allegro();
    const fs::path datafile_path = fs::absolute(o.datafile);
    const Datafiles d{load_datafile(datafile_path.c_str()), load_datafile(datafile_path.c_str())};
    if (!d.game || !d.ghost || catalogue::first_bad_object(d.game) >= 0) {
        std::fprintf(stderr, "soak: %s is not the game's datafile\n", datafile_path.c_str());
        return 2;
    }
    make_ship_untouchable(d.ghost);
    // Screenshots go to a folder of the soak's own (under TMPDIR when set), removed at the end.
    std::string folder_template = (fs::temp_directory_path() / "vexilor-soak.XXXXXX").string();
    char* folder = folder_template.data();
    if (!mkdtemp(folder) || chdir(folder) != 0) {
        std::fprintf(stderr, "soak: no working folder\n");
        return 2;
    }
    std::vector<std::int32_t> scores;
    const Totals t = play_games(d, o.seed, o.games, &scores);
    // The first game again, from a fresh start: nothing of the run may leak into it.
    std::vector<std::int32_t> again;
    play_games(d, o.seed, 1, &again);
    if (again.front() != scores.front()) {
        std::fprintf(stderr, "soak: the first game scored %d, then %d from the same start\n",
                     scores.front(), again.front());
        return 1;
    }
    std::printf(
        "soak seed %u: %d games, %ld lives, %ld frames, %ld virtual s, %ld pauses, "
        "%ld screenshots, most ids in a life %d\n",
        o.seed, o.games, t.lives, t.frames, t.virtual_s, t.pauses, t.screenshots, t.most_ids);
    std::printf("soak seed %u scores %016llx: first %d, last %d\n", o.seed,
                static_cast<unsigned long long>(t.scores), scores.front(), scores.back());
    unload_datafile(d.game);
    unload_datafile(d.ghost);
    if (chdir("/") != 0 || !fs::remove(folder))
        std::fprintf(stderr, "soak: could not remove %s\n", folder);
    return 0;
}
