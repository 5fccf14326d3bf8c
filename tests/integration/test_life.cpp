// Whole lives of the stage on the built datafile, stepped by the driver with no input: the
// timetable fires on its seconds, the switches follow, the music changes and the terrain
// scrolls in and out, in every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "built_datafile.h"
#include "data/indexes.h"
#include "data/objects.h"
#include "enemies/enemy.h"
#include "play/level_loop.h"
#include "play/reset_game_state.h"
#include "ticks/ticks.h"
#include "stage/stage_script.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"

namespace {

// An index, not a count: the record keeps LAST_ENTRY + 1 = 205 slots, and a finished script counts
// as having passed slot 204.
constexpr int LAST_ENTRY = 204;
// Must run past second 127, where the last entries are expected; a shorter life would end before
// the script finishes.
constexpr long LIFE_MS = 130 * 1000;

// One way of cutting time into frames. frame_ms must not be zero, since the halt test divides by
// it.
struct LifeParams {
    long frame_ms;
    long phase_ms;
};

// Also serves as the test name suffix, where googletest takes only letters, digits and
// underscores: 20 and 0 give step20ms_phase0ms.
std::string in_words(const LifeParams& p) {
    return "step" + std::to_string(p.frame_ms) + "ms_phase" + std::to_string(p.phase_ms) + "ms";
}

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LifeParams.
void PrintTo(const LifeParams& p, std::ostream* os) {
    *os << in_words(p);
}

// When a script entry fired. The -1 in frame marks an entry that never did, and the tests assert
// against it first.
struct Firing {
    long frame = -1;
    long ms = -1;  // since the life started
    int second = -1;
};

// One change of a switch between two successive frames; a switch that keeps its state leaves no
// event.
struct SwitchEvent {
    std::string name;
    bool on;
    long frame;
    int second;
};

// Where things drawn over the terrain stood in a frame: the enemies as drawn after their
// move, and the bullets and capsules as drawn before theirs.
class DrawnOver {
  public:
    // Empties the list before filling it, so it has to come first in each frame; add_after_frame
    // only appends.
    void add_before_frame(DATAFILE* d, const GameState* s) {
        boxes_.clear();
        const BITMAP* bullet = bitmap_object(d, obj::ENEMY_BULLET);
        for (const EnemyBullet& b : s->enemy_bullets)
            if (b.active)
                boxes_.push_back({b.x, b.y, bullet->w, bullet->h});
        const BITMAP* capsule = bitmap_object(d, obj::CAPSULE);
        for (const CapsuleSlot& c : s->capsules)
            if (c.x != FREE_CAPSULE)
                boxes_.push_back({c.x, c.y, capsule->w, capsule->h});
    }
    // A turned sprite may reach past its own box by up to half its size.
    void add_after_frame(const Enemy* enemies) {
        for (const Enemy* e = enemies; e; e = e->next) {
            if (!e->sprite)
                continue;
            // A sprite of 40 by 20 with a nonzero angle gets a reach of 20, hence a box of 80 by
            // 60 starting 20 pixels further left and up. An unturned one keeps its exact box.
            const int reach = e->angle ? std::max(e->sprite->w, e->sprite->h) / 2 : 0;
            boxes_.push_back(
                {e->x - reach, e->y - reach, e->sprite->w + 2 * reach, e->sprite->h + 2 * reach});
        }
    }
    bool covers(int x, int y) const {
        for (const ObstacleBox& b : boxes_)
            if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h)
                return true;
        return false;
    }

  private:
    std::vector<ObstacleBox> boxes_;
};

// The terrain and stars as they stood when a frame was drawn, and what that frame shows where
// nothing was drawn over them.
class FrameCheck {
  public:
    // Keeps references to the loop copy and the boxes, so both must outlive the check. The copy
    // has to be taken before the step, because the step moves what the frame was drawn from.
    FrameCheck(DATAFILE* d, const LevelLoop& before, BITMAP* shown, const DrawnOver& over)
        : d_(d), loop_(before), shown_(shown), over_(over), black_(makecol8(0, 0, 0)) {}

    // The first pixel of the sampled rows that the terrain or the sky does not explain.
    std::string first_fault() {
        const Terrain& t = loop_.terrain;
        const int w = bitmap_object(d_, obj::TERRAIN_A)->w;
        const int h = bitmap_object(d_, obj::TERRAIN_A)->h;
        // The floor strip ends margin pixels above the bottom of the 600 rows. With a tile 60 high
        // and a margin of 10 it fills rows 530 to 589, the last being the 600 - margin - 1 sampled
        // below.
        const int floor_top = 600 - h - t.margin;
        BITMAP* ground = bitmap_object(d_, obj::GROUND_TILE);
        // The ground row stands directly on the floor strip, so its last pixel row is floor_top -
        // 1.
        const int row_top = floor_top - ground->h;
        // Only every third column is sampled, so a difference one or two pixels wide can fall
        // between samples.
        for (int x = 0; x < 800; x += 3) {
            const bool strip = loop_.switches.strip_on && covers(x, t.strip_x, t.strip_end, w);
            // The first two rows lie in the ceiling strip, the other three are the top, middle and
            // bottom of the floor strip. Both strips share one set of columns, so coverage is
            // worked out once per x.
            for (int y : {2, h - 1, floor_top, floor_top + h / 2, 600 - t.margin - 1}) {
                if (over_.covers(x, y))
                    continue;
                const bool ceiling = y < h;
                // A tile is picked even where no strip stands, but its pixels are read only when
                // strip holds, so the choice does not matter there.
                BITMAP* tile = strip_tile(x, ceiling);
                const int ty = ceiling ? y : y - floor_top;
                // The remainder is the column within the tile. With strip_x at -50, a width of 40
                // and x = 3, it is 53 % 40 = 13.
                if (strip && !explained(x, y, tile, (x - t.strip_x) % w, ty))
                    return where("strip", x, y);
                // Checking the uncovered side too catches terrain drawn before its start, past its
                // end or while it is switched off.
                if (!strip && !sky(x, y))
                    return where("sky over the strip", x, y);
            }
            const bool row = loop_.switches.row_on && covers(x, t.row_x, t.row_end, ground->w);
            for (int y : {row_top, row_top + ground->h / 2, floor_top - 1}) {
                if (over_.covers(x, y))
                    continue;
                if (row && !explained(x, y, ground, (x - t.row_x) % ground->w, y - row_top))
                    return where("ground row", x, y);
                if (!row && !sky(x, y))
                    return where("sky over the row", x, y);
            }
        }
        return "";
    }

  private:
    // Columns start at `from`, one every `w` pixels while they start before `end`, and are
    // drawn whole.
    static bool covers(int x, int from, int end, int w) {
        // Finds the start of the column holding x and asks whether that start lies before the end.
        // With from 100, w 40 and end 150, the column at 140 is drawn whole, so x = 175 is
        // covered; x = 180 would need a column starting at 180 and is not. Testing x >= from first
        // keeps the division from rounding a negative distance toward zero.
        return x >= from && from + (x - from) / w * w < end;
    }

    BITMAP* strip_tile(int x, bool ceiling) const {
        const Terrain& t = loop_.terrain;
        // Tile kinds alternate by column, counted from strip_x rather than from the screen edge,
        // so the pattern travels with the scroll.
        const bool first_kind = ((x - t.strip_x) / bitmap_object(d_, obj::TERRAIN_A)->w) % 2 == 0;
        if (ceiling)
            return first_kind ? t.rotated_a : t.rotated_b;
        return first_kind ? bitmap_object(d_, obj::TERRAIN_B) : bitmap_object(d_, obj::TERRAIN_A);
    }

    // A transparent tile pixel shows what was drawn before: the sky.
    bool explained(int x, int y, BITMAP* tile, int tx, int ty) const {
        const int source = getpixel(tile, tx, ty);
        if (source == 0)
            return sky(x, y);
        return getpixel(shown_, x, y) == source;
    }

    bool sky(int x, int y) const {
        const int pixel = getpixel(shown_, x, y);
        // Black passes anywhere, so a star need not show; a pixel of another colour passes only on
        // a star of that colour.
        if (pixel == black_)
            return true;
        for (const Star* layer : {loop_.stars.steady_stars, loop_.stars.twinkling_stars})
            for (int k = 0; k < STAR_COUNT; ++k) {
                const Star& s = layer[k];
                // A star covers two by two pixels. Where stars overlap, a match with one of them
                // is enough.
                if (x >= s.x && x <= s.x + 1 && y >= s.y && y <= s.y + 1 && pixel == s.colour)
                    return true;
            }
        return false;
    }

    std::string where(const char* what, int x, int y) const {
        return std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y);
    }

    DATAFILE* d_;
    const LevelLoop& loop_;
    BITMAP* shown_;
    const DrawnOver& over_;
    int black_;
};

// What one whole life showed, gathered frame by frame.
struct LifeRecord {
    Firing fired[LAST_ENTRY + 1];
    std::vector<SwitchEvent> switches;
    std::vector<headless::SoundCall> midi_calls;
    std::vector<SpawnEntry> script;
    // Stays 0, and midi_calls stays empty, when the life stops before its full time.
    std::int32_t final_cursor = 0;
    long halted_frames = 0;
    long moved_while_halted = 0;
    bool strip_partly_in = false;
    bool strip_partly_out = false;
    // The first fault found, with its frame number; empty while every checked frame was explained.
    std::string frame_fault;

    // Gives the first matching event, or null if the switch never went that way. The pointer leads
    // into the vector, so it holds only while no event is added.
    const SwitchEvent* find_switch(const std::string& name, bool on) const {
        for (const SwitchEvent& e : switches)
            if (e.name == name && e.on == on)
                return &e;
        return nullptr;
    }

    // On in frame 100 and off in frame 330 gives 230. A missing event gives -1, which no expected
    // length equals.
    long frames_switched_on(const std::string& name) const {
        const SwitchEvent* on = find_switch(name, true);
        const SwitchEvent* off = find_switch(name, false);
        return on && off ? off->frame - on->frame : -1;
    }
};

// Plays one life and fills the caller's record, comparing the loop before and after each step. It
// owns the game state and the driver, but borrows the datafile and the record, which must outlive
// it.
class LifeRecorder {
  public:
    LifeRecorder(DATAFILE* d, const LifeParams& p, LifeRecord* r) : data_(d), r_(r) {
        state_.reset(reset_game_state(d, nullptr, true));
        // The driver is handed a pointer to these entries, so the vector must have its final size
        // before that and not be resized while the driver runs.
        r->script.resize(STAGE_SCRIPT_ENTRIES);
        build_stage_script(r->script.data(), d);
        driver_ = std::make_unique<LevelDriver>(state_.get(), d, r->script.data(), p.frame_ms,
                                                p.phase_ms);
        // Times are kept relative to this reading, so the driver's clock need not begin at zero.
        start_ms_ = driver_->now_ms();
    }

    void play() {
        LevelLoop& loop = driver_->loop();
        while (driver_->now_ms() - start_ms_ < LIFE_MS) {
            const LevelLoop before = loop;
            // The second and the time are read before the step, so a firing is dated by the moment
            // its frame began, not by the clock the step leaves behind.
            const int second = stage_seconds;
            const long ms = driver_->now_ms();
            DrawnOver over;
            over.add_before_frame(data_, state_.get());
            if (!driver_->step())
                return;
            over.add_after_frame(loop.enemies);
            record_firings(before.script_cursor, loop.script_cursor, ms, second);
            record_switches(before.switches, loop.switches, second);
            record_scrolling(before, loop);
            // Once a fault is noted the pixel check is skipped, which keeps the earliest frame in
            // the message and spares the remaining frames the work.
            if (r_->frame_fault.empty()) {
                r_->frame_fault =
                    FrameCheck(data_, before, headless::last_frame(), over).first_fault();
                if (!r_->frame_fault.empty())
                    r_->frame_fault += " in frame " + std::to_string(driver_->frames());
            }
        }
        r_->final_cursor = loop.script_cursor;
        // The tests count exactly three tunes, so the log must hold the calls of this life alone
        // at this point.
        for (const auto& c : headless::sound_log())
            if (c.name == "play_midi" || c.name == "stop_midi")
                r_->midi_calls.push_back(c);
    }

  private:
    // The entries the cursor passed in this step have fired: a move from 5 to 8 records 5, 6 and
    // 7, all with the same frame and time.
    void record_firings(std::int32_t from, std::int32_t to, long ms, int second) {
        if (from == SCRIPT_FINISHED)
            return;
        // The finished marker is not an index, so it is replaced by the slot after the last entry;
        // otherwise the entries fired in the final step would not be recorded properly.
        const std::int32_t last = to == SCRIPT_FINISHED ? LAST_ENTRY + 1 : to;
        for (std::int32_t i = from; i < last; ++i)
            r_->fired[i] = {driver_->frames(), ms - start_ms_, second};
    }

    void record_switches(const LevelSwitches& a, const LevelSwitches& b, int second) {
        // The tests look events up by these names, so a renamed entry must be changed there as
        // well.
        const struct {
            const char* name;
            std::int32_t LevelSwitches::*flag;
        } flags[] = {{"music_fading", &LevelSwitches::music_fading},
                     {"strip_on", &LevelSwitches::strip_on},
                     {"row_on", &LevelSwitches::row_on},
                     {"effects_fading", &LevelSwitches::effects_fading},
                     {"strip_ending", &LevelSwitches::strip_ending},
                     {"row_ending", &LevelSwitches::row_ending},
                     {"scroll_halt", &LevelSwitches::scroll_halt},
                     {"stars_halt", &LevelSwitches::stars_halt}};
        // The flags are compared as on or off, so a change from one nonzero value to another is no
        // event.
        for (const auto& f : flags)
            if ((a.*f.flag != 0) != (b.*f.flag != 0))
                r_->switches.push_back({f.name, b.*f.flag != 0, driver_->frames(), second});
    }

    void record_scrolling(const LevelLoop& before, const LevelLoop& after) {
        // The halt must hold on both sides of the step; the frames in which it begins or ends may
        // still scroll and are left out.
        if (before.switches.scroll_halt && after.switches.scroll_halt) {
            r_->halted_frames += 1;
            if (after.terrain.strip_x != before.terrain.strip_x ||
                after.stars.steady_stars[0].x != before.stars.steady_stars[0].x)
                r_->moved_while_halted += 1;
        }
        // These two marks show that the life had frames with a strip edge on the screen. The limit
        // of 790 leaves at least ten of the 800 columns beyond the edge.
        const Terrain& t = before.terrain;
        if (before.switches.strip_on && t.strip_x > 0 && t.strip_x < 790)
            r_->strip_partly_in = true;
        if (before.switches.strip_ending && t.strip_end > 0 && t.strip_end < 790)
            r_->strip_partly_out = true;
    }

    DATAFILE* data_;
    LifeRecord* r_;
    // Declared before the driver, so it is destroyed after it; the driver holds a pointer to this
    // state.
    std::unique_ptr<GameState> state_;
    std::unique_ptr<LevelDriver> driver_;
    long start_ms_ = 0;
};

class WholeLife : public BuiltDatafileSuite, public ::testing::WithParamInterface<LifeParams> {
  protected:
    // The whole timetable, played without input.
    static void SetUpTestSuite() {
        // The base loads the data first. The ship is changed here, before a life is played, so
        // every life runs with it.
        BuiltDatafileSuite::SetUpTestSuite();
        if (data)
            make_ship_untouchable(data);
    }
    static void TearDownTestSuite() {
        BuiltDatafileSuite::TearDownTestSuite();
        // The records hold addresses of datafile objects, so they are dropped at the end of the
        // suite rather than kept for another loading.
        lives.clear();
    }

    // Each life is played once and looked at by every test.
    void SetUp() override {
        BuiltDatafileSuite::SetUp();
        const LifeParams p = GetParam();
        // Distinct for each pair while the phase stays below 10000: 25 and 999 give 250999.
        const long key = p.frame_ms * 10000 + p.phase_ms;
        auto found = lives.find(key);
        if (found == lives.end()) {
            auto record = std::make_unique<LifeRecord>();
            LifeRecorder(data, p, record.get()).play();
            found = lives.emplace(key, std::move(record)).first;
        }
        life = found->second.get();
    }

    static std::map<long, std::unique_ptr<LifeRecord>> lives;
    const LifeRecord* life = nullptr;
};

std::map<long, std::unique_ptr<LifeRecord>> WholeLife::lives;

// An entry for time 3 must fire while the seconds read 4. With frames of 20 ms its time may lie
// above 2980 and up to 4020 ms, one frame of slack on either side.
TEST_P(WholeLife, EveryEntryFiresInTheSecondAfterItsTime) {
    for (int i = 0; i <= LAST_ENTRY; ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        ASSERT_GE(life->fired[i].frame, 0);
        const std::int32_t time = life->script[i].time;
        if (time == 0) {
            // Due long before: it follows its predecessor in the same frame.
            ASSERT_GT(i, 0);
            EXPECT_EQ(life->fired[i].frame, life->fired[i - 1].frame);
            continue;
        }
        EXPECT_EQ(life->fired[i].second, time + 1);
        EXPECT_GT(life->fired[i].ms, time * 1000L - GetParam().frame_ms);
        EXPECT_LE(life->fired[i].ms, (time + 1) * 1000L + GetParam().frame_ms);
        if (i > 0) {
            EXPECT_GE(life->fired[i].frame, life->fired[i - 1].frame);
        }
    }
    EXPECT_EQ(life->final_cursor, SCRIPT_FINISHED);
    // The first wave after three seconds, the boss after 126.
    EXPECT_EQ(life->fired[0].second, 4);
    EXPECT_EQ(life->fired[203].second, 127);
    EXPECT_EQ(life->fired[LAST_ENTRY].frame, life->fired[203].frame);
}

// The seconds are those read as the frame began, the same reading that dates the firings.
TEST_P(WholeLife, TheSwitchesAreThrownOnTheirSeconds) {
    const struct {
        const char* name;
        bool on;
        int second;
    } expected[] = {
        {"effects_fading", true, 22}, {"music_fading", true, 36},  {"strip_on", true, 39},
        {"row_on", true, 41},         {"scroll_halt", true, 99},   {"scroll_halt", false, 119},
        {"row_ending", true, 119},    {"strip_ending", true, 120}, {"stars_halt", true, 125},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(testing::Message() << e.name << (e.on ? " on" : " off"));
        const SwitchEvent* got = life->find_switch(e.name, e.on);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->second, e.second);
    }
    // The fades move a step a frame: 1 to 230 up, 169 to 0 down.
    EXPECT_EQ(life->frames_switched_on("effects_fading"), 230);
    // Both lengths are counted in frames, so they are the same for every frame step, although the
    // fades then last different times.
    EXPECT_EQ(life->frames_switched_on("music_fading"), 170);
    // Each terrain leaves once its end has scrolled past the left edge.
    ASSERT_NE(life->find_switch("row_on", false), nullptr);
    ASSERT_NE(life->find_switch("strip_on", false), nullptr);
    // The ending flag and the terrain's own switch must clear in one step, so that no ending is
    // left over without its terrain.
    EXPECT_EQ(life->find_switch("row_ending", false)->frame,
              life->find_switch("row_on", false)->frame);
    EXPECT_EQ(life->find_switch("strip_ending", false)->frame,
              life->find_switch("strip_on", false)->frame);
    EXPECT_GE(life->find_switch("row_on", false)->second, 123);
    EXPECT_LE(life->find_switch("strip_on", false)->second, 126);
    EXPECT_LT(life->find_switch("row_on", false)->frame,
              life->find_switch("strip_on", false)->frame);
}

TEST_P(WholeLife, TheHaltStopsTheScrollAndItsTuneStartsOnce) {
    // The halt lasts from second 99 to 119. Asking for more than 19 seconds' worth, 950 frames at
    // 20 ms, leaves room for where the frames fall.
    EXPECT_GT(life->halted_frames, 19 * 1000 / GetParam().frame_ms);
    EXPECT_EQ(life->moved_while_halted, 0);
    const auto& calls = life->midi_calls;
    std::vector<const void*> tunes;
    for (const auto& c : calls)
        if (c.name == "play_midi")
            tunes.push_back(c.object);
    ASSERT_EQ(tunes.size(), 3u);
    EXPECT_EQ(tunes[0], data[obj::STAGE_TUNE].dat);
    EXPECT_EQ(tunes[1], data[obj::SECOND_TUNE].dat);
    EXPECT_EQ(tunes[2], data[obj::HALT_TUNE].dat);
    EXPECT_EQ(calls.front().loop, FALSE);
    EXPECT_EQ(calls.back().name, "play_midi");
    EXPECT_EQ(calls.back().loop, TRUE);
    // The old tune is stopped just before the looping one starts, and no later call follows. The
    // index is valid because three tunes were asserted above.
    EXPECT_EQ(calls[calls.size() - 2].name, "stop_midi");
}

TEST_P(WholeLife, EveryFrameShowsTheTerrainWhereItStands) {
    // The two marks below keep this from passing on a life in which the strip never stood partly
    // on the screen.
    EXPECT_EQ(life->frame_fault, "");
    EXPECT_TRUE(life->strip_partly_in);
    EXPECT_TRUE(life->strip_partly_out);
}

// The 13 ms step does not divide a second, so its frames fall at shifting points within the
// seconds, while 20 and 25 divide it evenly.
INSTANTIATE_TEST_SUITE_P(FrameStepsAndPhases, WholeLife,
                         ::testing::Values(LifeParams{.frame_ms = 20, .phase_ms = 0},
                                           LifeParams{.frame_ms = 25, .phase_ms = 999},
                                           LifeParams{.frame_ms = 13, .phase_ms = 431}),
                         [](const auto& info) { return in_words(info.param); });

}  // namespace
