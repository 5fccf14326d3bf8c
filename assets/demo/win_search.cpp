// Searches for one life that destroys the boss, playing the real level loop headless, and
// writes it as a replay: the attract demo.
//
// The life is played a quarter of a second at a time. Before each quarter, every candidate
// (a move for the quarter and a few seconds of moves after it) is played out in a child
// process, a fork() of the search at that frame, and reports how long the ship lived, the
// score, the damage to the boss and how far the ship kept from danger. The search then plays
// the quarter of the best candidate itself: the game is deterministic on the held tick
// counters, so it gets what the child saw, and its frames are the ones recorded. Only the
// search's own generator picks candidates; the game's rand() is never touched here.
#include <allegro.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "data/indexes.h"
#include "data/kinds.h"
#include "enemies/enemy.h"
#include "play/frame_feed.h"
#include "play/level_loop.h"
#include "play/replay_file.h"
#include "play/reset_game_state.h"
#include "shell/main_cycle.h"
#include "stage/stage_script.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"

namespace {

namespace fs = std::filesystem;

// The pace the demo is recorded at: 60 frames a second, the stage clock half a second out of
// phase with the frames.
constexpr long FRAME_US = 16667;
constexpr long FRAMES_PER_SECOND = 60;
constexpr long PHASE_MS = 500;
constexpr int CHUNK_FRAMES = 15;
// Each candidate looks this many quarters past its own.
constexpr int LOOK_AHEAD_CHUNKS = 12;
constexpr int ROLLOUTS_PER_MOVE = 3;
// A random continuation keeps its last move with this chance in 256.
constexpr std::uint64_t KEEP_MOVE_IN_256 = 160;
// Once the boss has fallen the demo goes on this long, then ends the game.
constexpr long AFTER_BOSS_FRAMES = 4 * FRAMES_PER_SECOND;
// A search that has not won by then gives up.
constexpr long GIVE_UP_FRAMES = 400 * FRAMES_PER_SECOND;

constexpr std::int32_t BOSS_FULL_HP = 2000;
// Danger further away than this counts as none.
constexpr std::int32_t CLEARANCE_CAP = 120;
constexpr std::int32_t EDGE_ROOM_CAP = 60;
// The ship keeps this far from the right edge.
constexpr std::int32_t SHIP_RIGHT_MARGIN = 50;
// How much a candidate's standing gains by a hit point off the boss and a pixel of clearance
// kept over a frame, against a point of score.
constexpr std::int64_t BOSS_HP_WEIGHT = 60;
constexpr std::int64_t CLEARANCE_WEIGHT = 1;

// The cells of the power-up bar, as its cursor counts them.
constexpr std::int32_t SPEED_CELL = 1;
constexpr std::int32_t MISSILE_CELL = 2;
constexpr std::int32_t LASER_CELL = 4;
constexpr std::int32_t OPTION_CELL = 5;
constexpr std::int32_t SHIELD_CELL = 6;
constexpr std::int32_t NO_CELL = 0;
constexpr std::int32_t TOP_LEVEL = 2;
constexpr std::int32_t WANTED_SPEED = 2;

// A move is which arrows are held: bits of up, down, left and right.
using Move = std::uint8_t;
constexpr Move STILL = 0, UP = 1, DOWN = 2, LEFT = 4, RIGHT = 8;
constexpr std::array<Move, 9> MOVES = {STILL,     UP,         DOWN,        LEFT,        RIGHT,
                                       UP | LEFT, UP | RIGHT, DOWN | LEFT, DOWN | RIGHT};

struct Options {
    std::string datafile;
    std::string output;
    std::uint64_t seed = 1;
    int jobs = 1;
};

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: vexilor-win-search DATAFILE OUTPUT [--seed S] [--jobs N]\n");
    std::exit(2);
}

long whole_number(const char* text, long low) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || n < low)
        usage();
    return n;
}

Options parse_options(int argc, char** argv) {
    Options o;
    o.jobs = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc)
            o.seed = static_cast<std::uint64_t>(whole_number(argv[++i], 0));
        else if (arg == "--jobs" && i + 1 < argc)
            o.jobs = static_cast<int>(whole_number(argv[++i], 1));
        else if (arg.rfind("--", 0) == 0)
            usage();
        else
            paths.push_back(arg);
    }
    if (paths.size() != 2)
        usage();
    o.datafile = paths[0];
    o.output = paths[1];
    return o;
}

// The search's own chance (splitmix64), so that the game's sequence is never drawn from.
class Chance {
  public:
    explicit Chance(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t below(std::uint64_t n) { return next() % n; }

  private:
    std::uint64_t state_;
};

// The cell the shopping wants next: the laser, the missiles and the options to the top, some
// speed, and the shield again whenever it is spent.
std::int32_t wanted_cell(const GameState& s) {
    if (s.laser_level < TOP_LEVEL)
        return LASER_CELL;
    if (s.missile_level < TOP_LEVEL)
        return MISSILE_CELL;
    if (s.option_count < MAX_OPTIONS)
        return OPTION_CELL;
    if (s.speed_level < WANTED_SPEED)
        return SPEED_CELL;
    if (s.shield == 0)
        return SHIELD_CELL;
    return NO_CELL;
}

// The keys for the next frame: the move's arrows, fire always, and N or M for the shopping.
void hold_keys(Move m, const GameState& s) {
    key[KEY_UP] = (m & UP) != 0;
    key[KEY_DOWN] = (m & DOWN) != 0;
    key[KEY_LEFT] = (m & LEFT) != 0;
    key[KEY_RIGHT] = (m & RIGHT) != 0;
    key[KEY_SPACE] = 1;
    const std::int32_t wanted = wanted_cell(s);
    key[KEY_M] = wanted != NO_CELL && s.powerup_cursor == wanted;
    key[KEY_N] = wanted != NO_CELL && s.powerup_cursor != wanted;
}

const Enemy* find_boss(const Enemy* enemies) {
    for (const Enemy* e = enemies; e; e = e->next)
        if (e->type == enemy_type::BOSS && e->id >= 0)
            return e;
    return nullptr;
}

// The boss never leaves by itself, so once the timetable has sent it, a boss missing from the
// living has been destroyed.
bool boss_destroyed(const LevelLoop& loop) {
    return loop.script_cursor == SCRIPT_FINISHED && !find_boss(loop.enemies);
}

std::int32_t boss_hp(const LevelLoop& loop) {
    const Enemy* boss = find_boss(loop.enemies);
    return boss ? boss->hp : BOSS_FULL_HP;
}

// The gap between two boxes along the axis where they are furthest apart; 0 when they overlap.
std::int32_t gap(std::int32_t ax, std::int32_t aw, std::int32_t bx, std::int32_t bw) {
    return std::max({0, bx - (ax + aw), ax - (bx + bw)});
}

// How far the ship stands from the nearest edge of the play area, capped lower than the
// clearance from danger: an edge only corners the ship, and the demo should not hug one.
std::int32_t room(const LevelLoop& loop) {
    const GameState& s = *loop.state;
    const std::int32_t w = loop.ship_bitmap->w, h = loop.ship_bitmap->h;
    const std::int32_t right = loop.back_buffer->w - w - SHIP_RIGHT_MARGIN;
    const std::int32_t bottom = loop.back_buffer->h - loop.terrain.margin - h;
    return std::min({EDGE_ROOM_CAP, s.ship_x, right - s.ship_x,
                     s.ship_y - loop.terrain.ceiling_limit, bottom - s.ship_y});
}

// How far the ship stands from the nearest living enemy or enemy bullet or the play area's
// edge, capped.
std::int32_t clearance(const LevelLoop& loop) {
    const GameState& s = *loop.state;
    const std::int32_t w = loop.ship_bitmap->w, h = loop.ship_bitmap->h;
    std::int32_t nearest = CLEARANCE_CAP;
    auto consider = [&](std::int32_t x, std::int32_t y, std::int32_t bw, std::int32_t bh) {
        nearest = std::min(nearest, std::max(gap(s.ship_x, w, x, bw), gap(s.ship_y, h, y, bh)));
    };
    for (const Enemy* e = loop.enemies; e; e = e->next)
        if (e->id >= 0 && e->sprite)
            consider(e->x, e->y, e->sprite->w, e->sprite->h);
    const BITMAP* bullet = static_cast<BITMAP*>(loop.datafile[obj::ENEMY_BULLET].dat);
    for (const EnemyBullet& b : s.enemy_bullets)
        if (b.active != FREE_BULLET)
            consider(b.x, b.y, bullet->w, bullet->h);
    return std::min(nearest, room(loop));
}

// What a candidate came to, reported by its child through a pipe.
struct Outcome {
    std::int64_t alive_frames = 0;
    // Frames from the candidate's start to the boss's fall, or -1.
    std::int64_t boss_fell_after = -1;
    std::int64_t score = 0;
    std::int64_t boss_hp = BOSS_FULL_HP;
    std::int64_t clearance_sum = 0;
};

std::int64_t standing(const Outcome& o) {
    return o.score + BOSS_HP_WEIGHT * (BOSS_FULL_HP - o.boss_hp) +
           CLEARANCE_WEIGHT * o.clearance_sum;
}

// Longer alive first, then the boss's fall (the sooner the better), then the standing.
bool better(const Outcome& a, const Outcome& b) {
    if (a.alive_frames != b.alive_frames)
        return a.alive_frames > b.alive_frames;
    const std::int64_t fell_a = a.boss_fell_after < 0 ? LLONG_MAX : a.boss_fell_after;
    const std::int64_t fell_b = b.boss_fell_after < 0 ? LLONG_MAX : b.boss_fell_after;
    if (fell_a != fell_b)
        return fell_a < fell_b;
    return standing(a) > standing(b);
}

bool alive(const GameState& s) {
    return s.death_countdown == 0;
}

// The life as the search plays it, in the parent and in every child alike.
class Life {
  public:
    Life(DATAFILE* datafile, const char* datafile_path) {
        state_.reset(reset_game_state(datafile, nullptr, true));
        script_.resize(STAGE_SCRIPT_ENTRIES);
        build_stage_script(script_.data(), datafile);
        // The header notes the draws of rand() made so far, so it comes right before the life.
        feed_.recording = recording_header(datafile_path);
        LifeOptions options;
        options.feed = &feed_;
        driver_ = std::make_unique<LevelDriver>(state_.get(), datafile, script_.data(),
                                                FRAME_US / 1000, PHASE_MS, options);
        driver_->set_frame_us(FRAME_US);
    }

    // One frame with the move held; false once the life is over.
    bool frame(Move m) {
        hold_keys(m, *state_);
        const bool goes_on = driver_->step();
        if (boss_fell_at_ < 0 && goes_on && boss_destroyed(driver_->loop()))
            boss_fell_at_ = driver_->frames();
        return goes_on;
    }

    // Holds ESC for one frame, which ends the game.
    void end_game() {
        key[KEY_ESC] = 1;
        driver_->step();
        key[KEY_ESC] = 0;
    }

    // Plays the moves a quarter each, as far as the ship lives.
    Outcome play_out(const std::vector<Move>& moves) {
        Outcome o;
        const long start = driver_->frames();
        const long fell_before = boss_fell_at_;
        for (Move m : moves) {
            for (int f = 0; f < CHUNK_FRAMES; ++f) {
                if (!frame(m) || !alive(*state_))
                    return finish(o, start, fell_before);
                o.alive_frames += 1;
                o.clearance_sum += clearance(driver_->loop());
            }
        }
        return finish(o, start, fell_before);
    }

    const GameState& state() const { return *state_; }
    const LevelLoop& loop() { return driver_->loop(); }
    long frames() const { return driver_->frames(); }
    long boss_fell_at() const { return boss_fell_at_; }
    const Recording& recording() const { return feed_.recording; }

  private:
    Outcome finish(Outcome o, long start, long fell_before) {
        o.score = state_->score;
        o.boss_hp = boss_hp(driver_->loop());
        if (boss_fell_at_ >= 0) {
            o.boss_fell_after = fell_before >= 0 ? 0 : boss_fell_at_ - start;
            o.boss_hp = 0;
        }
        return o;
    }

    std::unique_ptr<GameState> state_;
    std::vector<SpawnEntry> script_;
    FrameFeed feed_;
    std::unique_ptr<LevelDriver> driver_;
    long boss_fell_at_ = -1;
};

struct Child {
    pid_t pid;
    int pipe_fd;
    std::size_t candidate;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "vexilor-win-search: %s: %s\n", what, std::strerror(errno));
    std::exit(1);
}

// A child plays the candidate on from the parent's frame, reports, and leaves without any of
// the parent's exit handlers.
Child start_child(Life* life, const std::vector<Move>& moves, std::size_t candidate) {
    int fds[2];
    if (pipe(fds) != 0)
        fail("pipe");
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0) {
        close(fds[0]);
        const Outcome o = life->play_out(moves);
        const bool sent = write(fds[1], &o, sizeof o) == static_cast<ssize_t>(sizeof o);
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    return {pid, fds[0], candidate};
}

// Reaps one child; its outcome goes to its candidate's place.
void reap_child(std::vector<Child>* running, std::vector<Outcome>* outcomes) {
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0)
        fail("waitpid");
    auto it = std::find_if(running->begin(), running->end(),
                           [pid](const Child& c) { return c.pid == pid; });
    if (it == running->end())
        return;
    Outcome o;
    const bool read_whole = read(it->pipe_fd, &o, sizeof o) == static_cast<ssize_t>(sizeof o);
    close(it->pipe_fd);
    if (!read_whole || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "vexilor-win-search: a candidate's child failed\n");
        std::exit(1);
    }
    (*outcomes)[it->candidate] = o;
    running->erase(it);
}

std::vector<Outcome> evaluate(Life* life, const std::vector<std::vector<Move>>& candidates,
                              int jobs) {
    std::vector<Outcome> outcomes(candidates.size());
    std::vector<Child> running;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (static_cast<int>(running.size()) >= jobs)
            reap_child(&running, &outcomes);
        running.push_back(start_child(life, candidates[i], i));
    }
    while (!running.empty())
        reap_child(&running, &outcomes);
    return outcomes;
}

Move random_move(Chance* chance) {
    return MOVES[chance->below(MOVES.size())];
}

// Carries the last move on or picks another, for the quarters after the candidate's first.
void continue_randomly(std::vector<Move>* moves, std::size_t length, Chance* chance) {
    while (moves->size() < length) {
        const bool keep = !moves->empty() && chance->below(256) < KEEP_MOVE_IN_256;
        moves->push_back(keep ? moves->back() : random_move(chance));
    }
}

// The plan the last choice looked ahead with, a quarter on, and every move with a few random
// continuations.
std::vector<std::vector<Move>> candidates(const std::vector<Move>& plan, Chance* chance) {
    const std::size_t length = LOOK_AHEAD_CHUNKS + 1;
    std::vector<std::vector<Move>> all;
    std::vector<Move> carried(plan.begin() + 1, plan.end());
    continue_randomly(&carried, length, chance);
    all.push_back(carried);
    for (Move m : MOVES) {
        for (int r = 0; r < ROLLOUTS_PER_MOVE; ++r) {
            std::vector<Move> moves{m};
            continue_randomly(&moves, length, chance);
            all.push_back(moves);
        }
    }
    return all;
}

double stage_time(long frames) {
    return static_cast<double>(frames) * FRAME_US / 1e6;
}

void print_progress(Life* life) {
    const GameState& s = life->state();
    std::fprintf(
        stderr,
        "second %5.1f  score %6d  ship at %3d,%3d  speed %d missiles %d laser %d options %d"
        " shield %2d",
        stage_time(life->frames()), s.score, s.ship_x, s.ship_y, s.speed_level, s.missile_level,
        s.laser_level, s.option_count, s.shield);
    if (const Enemy* boss = find_boss(life->loop().enemies))
        std::fprintf(stderr, "  boss hp %d", boss->hp);
    std::fputc('\n', stderr);
}

std::size_t best_of(const std::vector<Outcome>& outcomes) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < outcomes.size(); ++i)
        if (better(outcomes[i], outcomes[best]))
            best = i;
    return best;
}

// The parent's own quarter, which the recording keeps; false when the ship is lost in it.
bool play_chunk(Life* life, Move m) {
    for (int f = 0; f < CHUNK_FRAMES; ++f)
        if (!life->frame(m) || !alive(life->state()))
            return false;
    return true;
}

// The search, chunk by chunk, until the boss has fallen and the demo has run on past it.
bool search(Life* life, const Options& o) {
    Chance chance(o.seed);
    std::vector<Move> plan(LOOK_AHEAD_CHUNKS + 1, STILL);
    long next_report = 0;
    while (life->frames() < GIVE_UP_FRAMES) {
        if (life->boss_fell_at() >= 0 && life->frames() - life->boss_fell_at() >= AFTER_BOSS_FRAMES)
            return true;
        const auto all = candidates(plan, &chance);
        plan = all[best_of(evaluate(life, all, o.jobs))];
        if (!play_chunk(life, plan.front())) {
            std::fprintf(stderr, "the ship was lost at second %.1f\n", stage_time(life->frames()));
            return false;
        }
        if (life->frames() >= next_report) {
            print_progress(life);
            next_report += FRAMES_PER_SECOND;
        }
    }
    std::fprintf(stderr, "no win by second %.1f\n", stage_time(life->frames()));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse_options(argc, argv);
    const auto started = std::chrono::steady_clock::now();
    headless::init_allegro();
    const fs::path datafile_path = fs::absolute(o.datafile);
    DATAFILE* datafile = load_datafile(datafile_path.c_str());
    if (!datafile || catalogue::first_bad_object(datafile) >= 0) {
        std::fprintf(stderr, "vexilor-win-search: %s is not the game's datafile\n",
                     datafile_path.c_str());
        return 2;
    }
    Life life(datafile, datafile_path.c_str());
    if (!search(&life, o))
        return 1;
    life.end_game();
    const std::string failure = write_replay_file(o.output.c_str(), life.recording());
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    const double compute_s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "boss fell at stage second %.1f; score %d; %ld frames; %ju bytes; %.0f s of "
        "compute\n",
        stage_time(life.boss_fell_at()), life.state().score, life.frames(),
        static_cast<std::uintmax_t>(fs::file_size(o.output)), compute_s);
    return 0;
}
