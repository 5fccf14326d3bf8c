// Fixed input scripts played through whole lives on the built datafile, their frames and
// records digested at fixed virtual times and compared with the digests kept in the
// repository: any change in what the game does shows, with the virtual time at which it first
// shows. One life is a player's, lost where it is lost; the other is flown by a ship nothing
// can touch through the whole stage, the halt and its rocks, the columns and the boss.
// VEXILOR_UPDATE_REPLAY=1 writes the digests afresh instead (scripts/update-replay).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/indexes.h"
#include "play/level_loop.h"
#include "play/reset_game_state.h"
#include "stage/stage_script.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"
#include "tests/support/untouchable_ship.h"

namespace {

namespace fs = std::filesystem;

// Named by the build: a package build maps the source paths that __FILE__ would give.
const fs::path DIGEST_FOLDER = VEXILOR_REPLAY_FOLDER;
// Odd frame and phase lengths, so that frames fall between ticks as on a real machine.
constexpr long FRAME_MS = 7;
constexpr long PHASE_MS = 300;
constexpr long CHECK_EVERY_MS = 500;
constexpr long LIFE_CAP_MS = 240 * 1000;
// Past the boss's entry at stage second 126 and a few of its volleys.
constexpr long STAGE_CAP_MS = 150 * 1000;

struct Press {
    long at_ms;
    int scancode;
    long hold_ms;
};

// The player: fire held, every power-up sought through the bar, a pause in the middle, and a
// weave up and down the screen.
const Press PRESSES[] = {
    {0, KEY_SPACE, LIFE_CAP_MS}, {200, KEY_RIGHT, 900},
    {1400, KEY_N, 150},  // speed
    {1700, KEY_M, 150},          {2000, KEY_N, 150},
    {2300, KEY_N, 150},          {2600, KEY_N, 150},
    {2900, KEY_N, 150},          {3200, KEY_N, 150},
    {3500, KEY_N, 150},  // shield
    {3800, KEY_M, 150},          {6000, KEY_N, 150},
    {6300, KEY_N, 150},          {6600, KEY_M, 150},  // missile, if the cursor stands there
    {9000, KEY_N, 150},          {9300, KEY_N, 150},
    {9600, KEY_N, 150},          {9900, KEY_N, 150},
    {10200, KEY_M, 150},         {15000, KEY_F1, 100},  // pause, and the F1 that ends it
    {18000, KEY_F1, 100},        {18500, KEY_LEFT, 400},
    {26000, KEY_M, 300},         {40000, KEY_N, 150},
    {40300, KEY_M, 150},
};

// The untouchable ship: fire held, speed and missiles bought, and a slower weave that takes it
// over the whole height of the screen.
const Press STAGE_PRESSES[] = {
    {0, KEY_SPACE, STAGE_CAP_MS}, {1400, KEY_M, 150},  {6000, KEY_N, 150},  {6300, KEY_M, 150},
    {30000, KEY_N, 150},          {30300, KEY_N, 150}, {30600, KEY_M, 150},
};

struct ReplayInput {
    const char* digest_name;
    const Press* presses;
    std::size_t press_count;
    long weave_up_ms;
    long weave_down_ms;
    long cap_ms;
    bool untouchable;
};

const ReplayInput PLAYER_LIFE{"life.digest", PRESSES, std::size(PRESSES), 900, 850,
                              LIFE_CAP_MS,   false};
const ReplayInput WHOLE_STAGE{"stage.digest", STAGE_PRESSES, std::size(STAGE_PRESSES), 1400, 1300,
                              STAGE_CAP_MS,   true};

std::vector<KeyEvent> input_script(const ReplayInput& input) {
    std::vector<KeyEvent> events;
    auto press = [&](long at, int scancode, long hold) {
        events.push_back({at, scancode, true});
        events.push_back({at + hold, scancode, false});
    };
    for (std::size_t i = 0; i < input.press_count; ++i)
        press(input.presses[i].at_ms, input.presses[i].scancode, input.presses[i].hold_ms);
    for (long t = 1000; t < input.cap_ms; t += 3000) {
        press(t, KEY_UP, input.weave_up_ms);
        press(t + 1500, KEY_DOWN, input.weave_down_ms);
    }
    return events;
}

// FNV-1a over 64 bits.
class Digest {
  public:
    void add_bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 1099511628211ULL;
        }
    }
    void add(std::int64_t v) { add_bytes(&v, sizeof v); }
    template <typename Slot>
    void add_slots(const Slot* slots, std::size_t n) {
        add_bytes(slots, n * sizeof(Slot));
    }
    std::string hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h_));
        return text;
    }

  private:
    std::uint64_t h_ = 14695981039346656037ULL;
};

// Pictures and sounds go into digests by their datafile index, never by address.
class ObjectIndexes {
  public:
    explicit ObjectIndexes(DATAFILE* d) {
        for (int i = 0; d[i].type != DAT_END; ++i)
            index_[d[i].dat] = i;
    }
    std::int64_t of(const void* object) const {
        if (!object)
            return -1;
        auto found = index_.find(object);
        return found == index_.end() ? -2 : found->second;
    }

  private:
    std::map<const void*, int> index_;
};

std::string frame_digest(BITMAP* frame) {
    Digest d;
    if (frame)
        for (int y = 0; y < frame->h; ++y)
            d.add_bytes(frame->line[y], frame->w);
    return d.hex();
}

std::string record_digest(const LevelLoop& loop, const ObjectIndexes& objects) {
    const GameState& s = *loop.state;
    Digest d;
    for (std::int32_t v : {s.powerup_cursor,
                           s.plain_shot,
                           s.speed_level,
                           s.missile_level,
                           s.double_shot,
                           s.laser_level,
                           s.option_count,
                           s.option_trail_index[0],
                           s.option_trail_index[1],
                           s.shield,
                           s.ship_x,
                           s.ship_y,
                           s.death_countdown,
                           s.lives,
                           s.score,
                           s.hiscore,
                           s.stage,
                           s.trail_cursor,
                           s.next_enemy_id,
                           s.next_kill_serial,
                           s.screenshot_number})
        d.add(v);
    for (const BITMAP* b : {s.ship_sprite_level, s.ship_sprite_up, s.ship_sprite_down})
        d.add(objects.of(b));
    d.add_slots(s.missiles, MISSILE_SLOTS);
    d.add_slots(s.lasers, LASER_SLOTS);
    d.add_slots(s.shots, SHOT_SLOTS);
    d.add_slots(s.trail, TRAIL_LENGTH);
    d.add_slots(s.capsules, CAPSULE_SLOTS);
    d.add_slots(s.obstacle_boxes, OBSTACLE_BOXES);
    for (const EnemyBullet& b : s.enemy_bullets) {
        for (std::int32_t v : {b.active, b.x, b.y, b.step, b.path_len})
            d.add(v);
        if (b.active)
            for (std::int32_t i = 0; i < b.path_len; ++i) {
                d.add(b.path_x[i]);
                d.add(b.path_y[i]);
            }
    }
    for (const Enemy* e = loop.enemies; e; e = e->next) {
        for (std::int32_t v :
             {e->id, e->type, e->x, e->y, e->phase, e->angle, e->mirrored, e->destructible,
              e->shield_contact, e->carries_capsule, e->hp, e->points})
            d.add(v);
        d.add(objects.of(e->sprite));
        d.add_slots(e->work, ENEMY_WORK_WORDS);
    }
    d.add_slots(loop.kill_table, KILL_TABLE_ENTRIES);
    for (std::int32_t v : {loop.script_cursor, loop.scroll_step, loop.leaving, loop.music_volume,
                           loop.effects_volume, loop.halt_music_started})
        d.add(v);
    d.add(objects.of(loop.ship_bitmap));
    d.add_bytes(&loop.switches, sizeof loop.switches);
    return d.hex();
}

// A call's arguments after the object, in the order the call takes them, 0 past its last.
std::array<std::int64_t, 4> arguments(const headless::SoundCall& c) {
    if (c.name == "play_sample")
        return {c.volume, c.pan, c.frequency, c.loop};
    if (c.name == "set_volume")
        return {c.effects_volume, c.music_volume, 0, 0};
    if (c.name == "play_midi")
        return {c.loop, 0, 0, 0};
    return {0, 0, 0, 0};
}

std::string sound_digest(const ObjectIndexes& objects) {
    Digest d;
    for (const headless::SoundCall& c : headless::sound_log()) {
        d.add_bytes(c.name.data(), c.name.size());
        d.add(objects.of(c.object));
        for (std::int64_t v : arguments(c))
            d.add(v);
    }
    return d.hex();
}

int live_enemies(const Enemy* e) {
    int n = 0;
    for (; e; e = e->next)
        ++n;
    return n;
}

int bullets_in_flight(const GameState& s) {
    int n = 0;
    for (const EnemyBullet& b : s.enemy_bullets)
        n += b.active != 0;
    return n;
}

std::string file_digest(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Digest d;
    d.add_bytes(bytes.data(), bytes.size());
    return d.hex();
}

// One line per checkpoint: virtual ms, frame, record, sounds, then readable figures.
std::vector<std::string> play_the_life(DATAFILE* data, const ReplayInput& input) {
    if (input.untouchable)
        make_ship_untouchable(data);
    const ObjectIndexes objects(data);
    // The program never seeds rand: every run of it starts from this sequence.
    std::srand(1);
    std::unique_ptr<GameState> state(reset_game_state(data, nullptr, true));
    std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES);
    build_stage_script(script.data(), data);
    LevelDriver driver(state.get(), data, script.data(), FRAME_MS, PHASE_MS);
    driver.add_keys(input_script(input));
    std::vector<std::string> lines;
    long next_check = CHECK_EVERY_MS;
    auto line = [&](const std::string& at) {
        const LevelLoop& loop = driver.loop();
        std::ostringstream out;
        out << at << ' ' << frame_digest(headless::last_frame()) << ' '
            << record_digest(loop, objects) << ' ' << sound_digest(objects) << " score "
            << state->score << " ids " << state->next_enemy_id << " enemies "
            << live_enemies(loop.enemies) << " bullets " << bullets_in_flight(*state) << " ship "
            << state->ship_x << ',' << state->ship_y;
        lines.push_back(out.str());
    };
    while (driver.now_ms() < input.cap_ms && driver.step()) {
        if (driver.now_ms() >= next_check) {
            line(std::to_string(next_check));
            next_check += CHECK_EVERY_MS;
        }
    }
    std::ostringstream end;
    end << "end frames " << driver.frames() << " at " << driver.now_ms() << " lives "
        << state->lives;
    line(end.str());
    return lines;
}

const std::string HEADER =
    "# The digest of one life under a fixed input of tests/integration/test_replay.cpp.\n"
    "# After changing what the game does on purpose, run scripts/update-replay and commit\n"
    "# this file with the change.\n";

std::vector<std::string> read_digest(const fs::path& file, std::string* datafile_digest) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty() || text[0] == '#')
            continue;
        if (text.rfind("datafile ", 0) == 0)
            *datafile_digest = text.substr(9);
        else
            lines.push_back(text);
    }
    return lines;
}

std::string first_word(const std::string& line) {
    return line.substr(0, line.find(' '));
}

void replay(const ReplayInput& input) {
    const fs::path digest_file = DIGEST_FOLDER / input.digest_name;
    headless::init_allegro();
    DATAFILE* data = load_datafile(VEXILOR_DATAFILE);
    ASSERT_NE(data, nullptr) << VEXILOR_DATAFILE << " does not load";
    const std::vector<std::string> played = play_the_life(data, input);
    unload_datafile(data);
    const std::string datafile_now = file_digest(VEXILOR_DATAFILE);

    if (std::getenv("VEXILOR_UPDATE_REPLAY")) {
        std::ofstream out(digest_file);
        out << HEADER << "datafile " << datafile_now << '\n';
        for (const std::string& l : played)
            out << l << '\n';
        ASSERT_TRUE(out.good()) << "could not write " << digest_file;
        std::printf("wrote %s: %zu checkpoints\n", digest_file.c_str(), played.size());
        return;
    }

    std::string datafile_kept;
    const std::vector<std::string> kept = read_digest(digest_file, &datafile_kept);
    ASSERT_FALSE(kept.empty()) << digest_file << " is missing; run scripts/update-replay";
    const std::string art_note =
        datafile_kept == datafile_now
            ? ""
            : "\n(vexilor.dat is not the one the digest was made with: its pictures and sounds"
              " changed too)";
    for (std::size_t i = 0; i < kept.size() && i < played.size(); ++i) {
        ASSERT_EQ(played[i], kept[i])
            << "the game first diverged at virtual ms " << first_word(kept[i])
            << " (line: time frame record sounds figures)" << art_note;
    }
    EXPECT_EQ(played.size(), kept.size())
        << "the life ran to a different length: last kept line " << kept.back()
        << ", last played line " << played.back() << art_note;
}

TEST(Replay, TheFixedLifePlaysAsItsKeptDigestSays) {
    replay(PLAYER_LIFE);
}

TEST(Replay, TheWholeStageFlownUntouchablePlaysAsItsKeptDigestSays) {
    replay(WHOLE_STAGE);
}

}  // namespace
