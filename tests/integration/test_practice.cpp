// Practice starts on the built datafile: the stage clock and the timetable from the practice
// second on, the world as a life played from 0 left it there, the sound, and the record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "built_datafile.h"
#include "data/indexes.h"
#include "data/kinds.h"
#include "data/objects.h"
#include "enemies/enemy.h"
#include "play/level_loop.h"
#include "play/reset_game_state.h"
#include "stage/stage_script.h"
#include "tests/support/case_names.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"
#include "ticks/ticks.h"

namespace {

// The first tick of the stage clock comes this long into a life.
constexpr long PHASE_MS = 400;
constexpr long FIRST_TICK_MS = 1000 - PHASE_MS;
// The end marker, which follows the boss at once.
constexpr std::int32_t END_ENTRY = 204;

bool any_of_type(const Enemy* enemies, std::int32_t type) {
    for (const Enemy* e = enemies; e; e = e->next)
        if (e->type == type)
            return true;
    return false;
}

// The pixels of `text` in the built-in font stand at (x, y) in `colour`.
bool text_shown(BITMAP* frame, int x, int y, const char* text, int colour) {
    BITMAP* ink = create_bitmap_ex(8, text_length(font, text), text_height(font));
    clear_to_color(ink, 0);
    textout_ex(ink, font, text, 0, 0, 1, -1);
    bool shown = true;
    for (int j = 0; j < ink->h; ++j)
        for (int i = 0; i < ink->w; ++i)
            if (getpixel(ink, i, j) == 1 && getpixel(frame, x + i, y + j) != colour)
                shown = false;
    destroy_bitmap(ink);
    return shown;
}

class Practice : public BuiltDatafileSuite {
  protected:
    // Lives that run for seconds without input.
    static void SetUpTestSuite() {
        BuiltDatafileSuite::SetUpTestSuite();
        if (data)
            make_ship_untouchable(data);
    }

    // A life of a new game, started at `second` (or from 0 with NO_PRACTICE).
    void start(std::int32_t second, long frame_us) {
        driver.reset();
        state.reset(reset_game_state(data, nullptr, true));
        script.assign(STAGE_SCRIPT_ENTRIES, SpawnEntry{0, 0, 0, 0});
        build_stage_script(script.data(), data);
        driver = std::make_unique<LevelDriver>(state.get(), data, script.data(), 1, PHASE_MS,
                                               LifeOptions{.practice_second = second});
        driver->set_frame_us(frame_us);
    }

    LevelLoop& loop() { return driver->loop(); }

    std::unique_ptr<GameState> state;
    std::vector<SpawnEntry> script;
    std::unique_ptr<LevelDriver> driver;
};

// Frames of 0.33 ms and of 16.7 ms.
struct Pace {
    const char* name;
    long frame_us;
};
using case_names::operator<<;
const Pace paces[] = {{"Fast", 333}, {"Sixty", 16700}};

class PracticeAtPace : public Practice, public ::testing::WithParamInterface<Pace> {
  protected:
    void start_at(std::int32_t second) { start(second, GetParam().frame_us); }
    long frame_ms() const { return GetParam().frame_us / 1000 + 1; }
};

INSTANTIATE_TEST_SUITE_P(Paces, PracticeAtPace, ::testing::ValuesIn(paces), case_names::by_name);

TEST_P(PracticeAtPace, TheClockReadsTheSecondAndTheTimetableGoesOnFromThereOnTime) {
    // The first wave; the homing flyer at 35 and the music's fade right behind it; the halt
    // and its rock spawners; the boss.
    for (const std::int32_t second : {3, 35, 98, 126}) {
        SCOPED_TRACE(testing::Message() << "practice at " << second);
        start_at(second);
        EXPECT_EQ(stage_seconds, second);
        const std::int32_t first = loop().script_cursor;
        ASSERT_NE(first, SCRIPT_FINISHED);
        EXPECT_GE(script[first].time, second);
        EXPECT_LT(script[first - 1].time, second);
        std::map<std::int32_t, std::pair<int, long>> fired;  // entry: the clock and the time
        const long start_ms = driver->now_ms();
        while (driver->now_ms() - start_ms < 2500 && loop().script_cursor != SCRIPT_FINISHED) {
            const std::int32_t cursor = loop().script_cursor;
            const int clock = stage_seconds;
            const long ms = driver->now_ms() - start_ms;
            ASSERT_TRUE(driver->step());
            const std::int32_t after = loop().script_cursor;
            const std::int32_t last = after == SCRIPT_FINISHED ? END_ENTRY + 1 : after;
            for (std::int32_t i = cursor; i < last; ++i)
                fired[i] = {clock, ms};
            if (fired.empty()) {
                // Nothing of the entries passed over: not one enemy has been sent.
                ASSERT_EQ(state->next_enemy_id, 0);
                ASSERT_EQ(loop().enemies, nullptr);
            }
        }
        ASSERT_FALSE(fired.empty());
        EXPECT_EQ(fired.begin()->first, first);
        for (const auto& [entry, when] : fired) {
            SCOPED_TRACE(testing::Message() << "entry " << entry);
            const std::int32_t time =
                script[entry].time == 0 ? script[entry - 1].time : script[entry].time;
            EXPECT_EQ(when.first, time + 1);
            EXPECT_GE(when.second, (time - second) * 1000 + FIRST_TICK_MS);
            EXPECT_LE(when.second, (time - second) * 1000 + FIRST_TICK_MS + frame_ms());
        }
    }
}

TEST_P(PracticeAtPace, TheBossArrivesWithinTheFirstSecond) {
    start_at(last_entry_time());
    while (driver->now_ms() < PHASE_MS + FIRST_TICK_MS - frame_ms()) {
        ASSERT_TRUE(driver->step());
        ASSERT_EQ(loop().enemies, nullptr);
    }
    driver->run_until(PHASE_MS + 1000);
    EXPECT_TRUE(any_of_type(loop().enemies, enemy_type::BOSS));
}

TEST_P(PracticeAtPace, InsideTheHaltTheScrollStandsAndTheRocksFall) {
    const struct {
        std::int32_t second;
        bool halted_at_start;
    } cases[] = {{98, false}, {99, true}, {110, true}, {117, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "practice at " << c.second);
        start_at(c.second);
        EXPECT_EQ(loop().switches.scroll_halt != 0, c.halted_at_start);
        const Terrain before = loop().terrain;
        const std::int32_t star_x = loop().stars.steady_stars[0].x;
        bool spawners = false, rocks = false;
        // Until just before the clock's second tick: the halt's end is never due.
        while (driver->now_ms() < PHASE_MS + FIRST_TICK_MS + 900) {
            ASSERT_TRUE(driver->step());
            spawners |= any_of_type(loop().enemies, enemy_type::ROCK_SPAWNER);
            rocks |= any_of_type(loop().enemies, enemy_type::ROCK);
        }
        EXPECT_NE(loop().switches.scroll_halt, 0);
        EXPECT_TRUE(spawners);
        EXPECT_TRUE(rocks);
        if (c.halted_at_start) {
            EXPECT_EQ(loop().terrain.strip_x, before.strip_x);
            EXPECT_EQ(loop().terrain.row_x, before.row_x);
            EXPECT_EQ(loop().stars.steady_stars[0].x, star_x);
        }
    }
}

TEST_F(Practice, TheMusicAndTheEffectsAreWhatTheSwitchesLeft) {
    const struct {
        std::int32_t second;
        int tune;
        int tune_loops;
        int effects_volume;
    } cases[] = {
        {0, obj::STAGE_TUNE, FALSE, 0},    {21, obj::STAGE_TUNE, FALSE, 0},
        {22, obj::STAGE_TUNE, FALSE, 230}, {35, obj::STAGE_TUNE, FALSE, 230},
        {36, obj::SECOND_TUNE, TRUE, 230}, {98, obj::SECOND_TUNE, TRUE, 230},
        {99, obj::HALT_TUNE, TRUE, 230},   {126, obj::HALT_TUNE, TRUE, 230},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "practice at " << c.second);
        start(c.second, 1000);
        const headless::SoundCall* tune = nullptr;
        const headless::SoundCall* volume = nullptr;
        for (const headless::SoundCall& call : headless::sound_log()) {
            if (call.name == "play_midi")
                tune = &call;
            if (call.name == "set_volume")
                volume = &call;
        }
        ASSERT_NE(tune, nullptr);
        ASSERT_NE(volume, nullptr);
        EXPECT_EQ(tune->object, data[c.tune].dat);
        EXPECT_EQ(tune->loop, c.tune_loops);
        EXPECT_EQ(volume->effects_volume, c.effects_volume);
        EXPECT_EQ(volume->music_volume, 170);
        EXPECT_EQ(loop().effects_volume, c.effects_volume);
        EXPECT_EQ(loop().music_volume, 170);
        // Every fade that has begun is over, and the tune is not started again in play.
        EXPECT_EQ(loop().switches.effects_fading, 0);
        EXPECT_EQ(loop().switches.music_fading, 0);
        const int tunes_started = headless::count_calls("play_midi");
        driver->run_until(PHASE_MS + FIRST_TICK_MS - 10);
        EXPECT_EQ(headless::count_calls("play_midi"), tunes_started);
    }
}

TEST_F(Practice, APracticeLifeScoresButLeavesTheRecordAndSaysItIsPractice) {
    // Homing flyers come at the ship's line, into the fire.
    start(34, 10000);
    state->hiscore = 10;
    driver->add_keys({{0, KEY_SPACE, true}});
    driver->run_until(PHASE_MS + 12000);
    ASSERT_FALSE(driver->over());
    EXPECT_GT(state->score, 10);
    EXPECT_EQ(state->hiscore, 10);
    EXPECT_TRUE(text_shown(headless::last_frame(), 362, 585, "PRACTICA", makecol8(250, 250, 250)));

    start(NO_PRACTICE, 10000);
    driver->run_until(PHASE_MS + 100);
    EXPECT_FALSE(text_shown(headless::last_frame(), 362, 585, "PRACTICA", makecol8(250, 250, 250)));
}

// What a life played from 0 left behind at the moment its clock came to each second: the
// loop after the second frame at that second, the first having read the timetable and the
// next having started the sound a switch asks for.
class LifeFromTheStart : public Practice {
  protected:
    static constexpr long FRAME_US = 2000;

    static void TearDownTestSuite() {
        at_second.clear();
        Practice::TearDownTestSuite();
    }

    void SetUp() override {
        Practice::SetUp();
        if (!at_second.empty())
            return;
        start(NO_PRACTICE, FRAME_US);
        std::map<int, int> frames_at;
        while (loop().script_cursor != SCRIPT_FINISHED) {
            const int clock = stage_seconds;
            ASSERT_TRUE(driver->step());
            if (++frames_at[clock] == 2)
                at_second.emplace(clock, loop());
        }
        driver.reset();
    }

    static inline std::map<int, LevelLoop> at_second;
};

// Two places on a terrain that repeats every `period` pixels, apart by at most `pixels`.
bool near_on_repeat(std::int32_t a, std::int32_t b, std::int32_t period, std::int32_t pixels) {
    const std::int32_t apart = ((a - b) % period + period) % period;
    return apart <= pixels || period - apart <= pixels;
}

TEST_F(LifeFromTheStart, TheTerrainStandsWhereALifeFromTheStartLeftIt) {
    const std::int32_t strip_period = 2 * bitmap_object(data, obj::TERRAIN_A)->w;
    const std::int32_t row_period = bitmap_object(data, obj::GROUND_TILE)->w;
    // The switches fire in the frame after the clock's tick, and the terrain moves in the next.
    const std::int32_t slack = 2 * FRAME_US / 1000 / GAME_TICK_MS + 1;
    const struct {
        std::int32_t second;
        bool strip, row, strip_ending, row_ending, halt, stars_halt;
    } cases[] = {
        {0, false, false, false, false, false, false},
        {38, false, false, false, false, false, false},
        {39, true, false, false, false, false, false},
        {40, true, false, false, false, false, false},
        {41, true, true, false, false, false, false},
        {60, true, true, false, false, false, false},
        {98, true, true, false, false, false, false},
        {99, true, true, false, false, true, false},
        {118, true, true, false, false, true, false},
        {119, true, true, false, true, false, false},
        {121, true, true, true, true, false, false},
        {123, true, true, true, true, false, false},
        {125, false, false, false, false, false, true},
        {126, false, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "practice at " << c.second);
        ASSERT_TRUE(at_second.contains(c.second));
        const LevelLoop& from_0 = at_second.at(c.second);
        start(c.second, FRAME_US);
        const LevelSwitches& s = loop().switches;
        EXPECT_EQ(s.strip_on != 0, c.strip);
        EXPECT_EQ(s.row_on != 0, c.row);
        EXPECT_EQ(s.strip_ending != 0, c.strip_ending);
        EXPECT_EQ(s.row_ending != 0, c.row_ending);
        EXPECT_EQ(s.scroll_halt != 0, c.halt);
        EXPECT_EQ(s.stars_halt != 0, c.stars_halt);
        for (std::int32_t LevelSwitches::*flag :
             {&LevelSwitches::strip_on, &LevelSwitches::row_on, &LevelSwitches::strip_ending,
              &LevelSwitches::row_ending, &LevelSwitches::scroll_halt,
              &LevelSwitches::stars_halt}) {
            EXPECT_EQ(s.*flag, from_0.switches.*flag);
        }
        const Terrain& t = loop().terrain;
        if (c.strip) {
            EXPECT_TRUE(near_on_repeat(t.strip_x, from_0.terrain.strip_x, strip_period, slack))
                << t.strip_x << " where a life from 0 had " << from_0.terrain.strip_x;
            EXPECT_NEAR(t.strip_end, from_0.terrain.strip_end, slack);
        }
        if (c.row) {
            EXPECT_TRUE(near_on_repeat(t.row_x, from_0.terrain.row_x, row_period, slack))
                << t.row_x << " where a life from 0 had " << from_0.terrain.row_x;
            EXPECT_NEAR(t.row_end, from_0.terrain.row_end, slack);
        }
        EXPECT_EQ(loop().halt_music_started, from_0.halt_music_started);
    }
}

}  // namespace
