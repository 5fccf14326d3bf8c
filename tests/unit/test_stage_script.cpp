// The stage timetable as built from the pictures' sizes, and how the loop reads it.
#include <gtest/gtest.h>

#include <vector>

#include "data/indexes.h"
#include "data/objects.h"
#include "stage/passed_over.h"
#include "stage/stage_script.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"

namespace {

constexpr int W = 800;
constexpr int H = 600;

// `entry` is the index in the script; the others are what the SpawnEntry there must hold.
struct Expected {
    int entry, kind, x, y, time;
};

// Every picture the timetable measures gets its own size, so that a wrong picture or a
// wrong sum shows up in the numbers.
class StageScriptBuild : public ::testing::Test {
  protected:
    // The order matters: the timetable is worked out from the pictures' sizes while it is built,
    // so they must be changed first, and the script must be filled beforehand for untouched
    // entries to show.
    void SetUp() override {
        headless::init_allegro();
        headless::reset();
        // Index, width and height. The heights are all different, so a position taken from the
        // wrong picture comes out wrong; some widths are shared, so a mix-up there can pass
        // unseen.
        const int sizes[][3] = {
            {obj::BOSS, 70, 61},       {obj::TURRET_FLAT, 37, 13},   {obj::WALKER7_A, 20, 17},
            {obj::WALKER9_A, 20, 19},  {obj::HATCH, 30, 29},         {obj::HOPPER_1, 20, 31},
            {obj::COLUMN_TOP, 44, 43}, {obj::COLUMN_MIDDLE, 44, 47}, {obj::COLUMN_BASE, 44, 53},
            {obj::HUD_PANEL, 800, 41}, {obj::TERRAIN_A, 32, 23}};
        for (const auto& s : sizes)
            data.resize_bitmap(s[0], s[1], s[2]);
        script.assign(STAGE_SCRIPT_ENTRIES, UNTOUCHED);
        build_stage_script(script.data(), data.get());
    }

    // These read the size back from the datafile by the picture's index, so the expected positions
    // follow the sizes set above without repeating them.
    int w(int index) { return bitmap_object(data.get(), index)->w; }
    int h(int index) { return bitmap_object(data.get(), index)->h; }

    // The trace names the entry, without which a failure in the long table below could not be
    // placed.
    void expect_entry(const Expected& e) {
        SCOPED_TRACE(testing::Message() << "entry " << e.entry);
        const SpawnEntry& got = script[e.entry];
        EXPECT_EQ(got.kind, e.kind);
        EXPECT_EQ(got.x, e.x);
        EXPECT_EQ(got.y, e.y);
        EXPECT_EQ(got.time, e.time);
    }

    // No expected entry has kind 77, so one the builder left out shows by its kind. The time alone
    // would not do: entry 167 really comes at 77.
    static constexpr SpawnEntry UNTOUCHED{77, 77, 77, 77};
    FixtureDatafile data;
    std::vector<SpawnEntry> script;
};

TEST_F(StageScriptBuild, OpeningWavesComeEveryThreeSecondsWithTheFadeInAfterTheSeventh) {
    for (int n = 0; n < 11; ++n) {
        // Waves of eight fill entries 0 to 55, entry 56 is the fade-in, and from then on every
        // wave sits one place later: the eighth starts at 57 and the eleventh ends at 88.
        const int first = n < 7 ? 8 * n : 8 * n + 1;
        for (int k = 0; k < 8; ++k) {
            // Waves take turns: kind 1 at y 500, then kind 2 at y 30. Within a wave x grows by 40,
            // from 810 to 1090, and all eight share one second, 3 for the first wave and 33 for
            // the last.
            const int kind = n % 2 == 0 ? 1 : 2;
            const int y = n % 2 == 0 ? H - 100 : 30;
            expect_entry({first + k, kind, W + 10 + 40 * k, y, 3 * (n + 1)});
        }
    }
    // Its time of 0 does not bring it forward. It waits behind entry 55, due at 21, and follows it
    // at once.
    expect_entry({56, -8, 0, 0, 0});
}

TEST_F(StageScriptBuild, HandPlacedEntriesFollowTheTimetable) {
    const int PANEL_H = h(obj::HUD_PANEL);
    const int CEIL = h(obj::TERRAIN_A);
    // With the sizes above, 600 - 41 - 23 = 536. What stands on the floor has its own height taken
    // off this, since y is the top of a picture.
    const int FLOOR = H - PANEL_H - CEIL;
    // 600 - 41 = 559. The columns made of pictures 51, 52 and 53 reach down to here, over the
    // floor's strip, and each piece starts where the one above ends.
    const int PANEL_TOP = H - PANEL_H;
    // Goes on from entry 88, the last of the waves. Entries with a negative kind have no place,
    // and those with time 0 follow the entry before them at once. The picture used for a height
    // cannot be told from the kind: kind 8 uses picture 33 in entry 108 but picture 29 in entries
    // 119 and 171. In the six pieces from entry 178 on, the lower three sit two pixels higher than
    // plain stacking would put them, hence 198 after 200.
    const Expected table[] = {
        {89, 3, W, 160, 34},
        {90, 3, W + 50, 130, 34},
        {91, 3, W + 100, 100, 35},
        {92, -5, 0, 0, 0},
        {93, 4, W, 140, 36},
        {94, 4, W, 300, 36},
        {95, -6, 0, 0, 38},
        {96, 4, W, 140, 39},
        {97, 4, W, 300, 39},
        {98, 5, W, CEIL, 39},
        {99, 5, W + w(26), CEIL, 39},
        {100, 5, W + 2 * w(26), CEIL, 39},
        {101, -7, 0, 0, 40},
        {102, 4, W, 140, 45},
        {103, 4, W, 300, 45},
        {104, 7, -30, FLOOR - h(29), 45},
        {105, 110, W, PANEL_TOP - h(51) - h(52) - h(53), 45},
        {106, 111, W, PANEL_TOP - h(52) - h(53), 45},
        {107, 112, W, PANEL_TOP - h(53), 45},
        {108, 8, -30, FLOOR - h(33), 49},
        {109, 6, W, FLOOR - h(26), 51},
        {110, 6, W + w(26), FLOOR - h(26), 51},
        {111, 11, W + 2 * w(26) + 10, FLOOR - h(39), 51},
        {112, 9, -30, CEIL, 52},
        {113, 5, W, CEIL, 53},
        {114, 5, W + w(26), CEIL, 53},
        {115, 113, W + 2 * w(26), CEIL - 1, 53},
        {116, 3, W, 160, 54},
        {117, 3, W + 50, 130, 54},
        {118, 3, W + 100, 100, 55},
        {119, 8, -30, FLOOR - h(29), 55},
        {120, 6, W, FLOOR - h(26), 55},
        {121, 6, W + w(26), FLOOR - h(26), 55},
        {122, 11, W + 2 * w(26) + 10, FLOOR - h(39), 55},
        {123, 10, -30, CEIL, 55},
        {124, 3, W, 160, 55},
        {125, 3, W + 50, 130, 55},
        {126, 3, W + 100, 100, 56},
        {127, 15, -30, FLOOR - h(45), 56},
        {128, 3, W, 160, 56},
        {129, 3, W + 50, 130, 56},
        {130, 3, W + 100, 100, 57},
        {131, 15, -30, FLOOR - h(45), 58},
        {132, 110, W, PANEL_TOP - h(51) - h(52) - h(53), 60},
        {133, 112, W, PANEL_TOP - h(53), 60},
        {134, 15, -30, FLOOR - h(45), 60},
        {135, 6, W, FLOOR - h(26), 61},
        {136, 6, W + w(26), FLOOR - h(26), 61},
        {137, 5, W, CEIL, 62},
        {138, 5, W + w(26), CEIL, 62},
        {139, 12, W + 2 * w(26) + 10, CEIL, 62},
        {140, 4, W, 140, 63},
        {141, 4, W, 300, 63},
        {142, 3, W, 160, 64},
        {143, 3, W + 50, 130, 64},
        {144, 3, W + 100, 100, 65},
        {145, 4, W, 140, 66},
        {146, 4, W, 300, 66},
        {147, 3, W, 160, 67},
        {148, 3, W + 50, 130, 67},
        {149, 3, W + 100, 100, 68},
        {150, 15, -30, FLOOR - h(45), 68},
        {151, 15, -30, FLOOR - h(45), 70},
        {152, 6, W, FLOOR - h(26), 70},
        {153, 6, W + w(26), FLOOR - h(26), 70},
        {154, 11, W + 2 * w(26) + 10, FLOOR - h(39), 70},
        {155, 113, W + 2 * w(26), CEIL - 1, 70},
        {156, 15, -30, FLOOR - h(45), 71},
        {157, 3, W, 160, 71},
        {158, 110, W, PANEL_TOP - h(51) - h(52) - h(53), 72},
        {159, 111, W, PANEL_TOP - h(52) - h(53), 72},
        {160, 112, W, PANEL_TOP - h(53), 72},
        {161, 9, -30, CEIL, 74},
        {162, 5, W, CEIL, 75},
        {163, 5, W + w(26), CEIL, 75},
        {164, 12, W + 2 * w(26) + 10, CEIL, 75},
        {165, 4, W, 140, 76},
        {166, 4, W, 300, 76},
        {167, 7, -30, FLOOR - h(29), 77},
        {168, 4, W, 140, 78},
        {169, 4, W, 300, 78},
        {170, 9, -30, CEIL, 79},
        {171, 8, -30, FLOOR - h(29), 79},
        {172, 6, W, FLOOR - h(26), 79},
        {173, 11, W + 2 * w(26) + 10, FLOOR - h(39), 79},
        {174, 4, W, 140, 79},
        {175, 4, W, 300, 79},
        {176, 3, W, 160, 80},
        {177, 3, W + 50, 130, 80},
        {178, 110, W, 200, 82},
        {179, 111, W, h(51) + 200, 82},
        {180, 112, W, h(51) + h(52) + 200, 82},
        {181, 115, W, h(51) + h(52) + h(53) + 198, 82},
        {182, 116, W, h(51) + h(52) + 2 * h(53) + 198, 82},
        {183, 117, W, h(51) + 2 * h(52) + 2 * h(53) + 198, 82},
        {184, 15, -30, FLOOR - h(45), 83},
        {185, 3, W, 160, 84},
        {186, 3, W + 50, 130, 84},
        {187, 3, W + 100, 100, 85},
        {188, 9, -30, CEIL, 86},
        {189, 15, -30, FLOOR - h(45), 87},
        {190, 110, W + 100, PANEL_TOP - h(51) - h(52) - h(53), 94},
        {191, 111, W + 100, PANEL_TOP - h(52) - h(53), 94},
        {192, 112, W + 100, PANEL_TOP - h(53), 94},
        {193, 110, W + 100, PANEL_TOP - h(51) - h(52) - h(53), 96},
        {194, 111, W + 100, PANEL_TOP - h(52) - h(53), 96},
        {195, 112, W + 100, PANEL_TOP - h(53), 96},
        {196, -11, 0, 0, 98},
        {197, 20, 200, PANEL_TOP - h(51) - h(52) - h(53), 98},
        {198, 20, 600, PANEL_TOP - h(51) - h(52) - h(53), 98},
        {199, -12, 0, 0, 118},
        {200, -10, 0, 0, 118},
        {201, -9, 0, 0, 119},
        {202, -13, 0, 0, 124},
        {203, 100, W, (H - PANEL_H) / 2 - h(4) / 2, 126},
        {204, -1, 0, 0, 0},
    };
    for (const Expected& e : table)
        expect_entry(e);
}

TEST_F(StageScriptBuild, TheLastEntryTimeIsTheBosssSecond) {
    EXPECT_EQ(script[203].kind, 100);
    // last_entry_time() is given no script, so nothing but this comparison ties its answer to the
    // timetable actually built.
    EXPECT_EQ(last_entry_time(), script[203].time);
    // Times do not simply grow along the script, as some entries have 0, so every one is compared,
    // the end marker at 204 included.
    for (int i = 0; i <= 204; ++i)
        EXPECT_LE(script[i].time, last_entry_time()) << i;
}

TEST_F(StageScriptBuild, NothingPastTheEndMarkerIsWritten) {
    // Entry 204 is the end marker, so 205 is the first that must still hold the filling from
    // SetUp.
    for (int i = 205; i < STAGE_SCRIPT_ENTRIES; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(script[i].kind, UNTOUCHED.kind);
        EXPECT_EQ(script[i].time, UNTOUCHED.time);
    }
}

// Reading: a script of chosen entries and a stage clock set by hand.
std::vector<const SpawnEntry*> read_all_due(const std::vector<SpawnEntry>& script,
                                            std::int32_t* cursor, std::int32_t now) {
    // The pointers lead into the script itself, which must outlive the list and must not be
    // resized meanwhile.
    std::vector<const SpawnEntry*> due;
    // Each call hands out one entry and moves the cursor past it; null means that the next one is
    // not due yet or that the script is over.
    while (const SpawnEntry* e = next_due_entry(script.data(), cursor, now))
        due.push_back(e);
    return due;
}

TEST(StageScriptReading, EntriesFireInOrderOnceTheirSecondHasPassed) {
    // The script has its full length even for a few entries, because the reader is given only a
    // pointer and counts on STAGE_SCRIPT_ENTRIES of them.
    std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES, SpawnEntry{0, 0, 0, 0});
    script[0] = {3, 1, 1, 2};
    script[1] = {-6, 0, 0, 0};  // earlier than its predecessor: follows it at once
    script[2] = {4, 2, 2, 2};
    script[3] = {5, 3, 3, 4};
    script[4] = {6, 4, 4, 1};  // due long ago, but behind an entry that is not
    script[5] = {SCRIPT_END, 0, 0, 0};
    std::int32_t cursor = 0;

    // Entry 0 has time 2 and is not due at 2: the clock must have gone past an entry's time, not
    // just reached it. The cursor stays where it was.
    EXPECT_TRUE(read_all_due(script, &cursor, 2).empty());
    EXPECT_EQ(cursor, 0);

    // Entries 0 and 2, both of time 2, fire with entry 1 between them. Entry 3 has time 4 and
    // holds back everything behind it, entry 4 with its time of 1 as well.
    const auto at_3 = read_all_due(script, &cursor, 3);
    ASSERT_EQ(at_3.size(), 3u);
    // Addresses are compared, so the reader must give the entry in the script and not a copy.
    EXPECT_EQ(at_3[0], &script[0]);
    EXPECT_EQ(at_3[1], &script[1]);
    EXPECT_EQ(at_3[2], &script[2]);
    EXPECT_EQ(cursor, 3);

    // Entry 3 lets entry 4 through, and the end marker behind them is met in the same round, so
    // the cursor is already SCRIPT_FINISHED and not 5.
    const auto at_5 = read_all_due(script, &cursor, 5);
    ASSERT_EQ(at_5.size(), 2u);
    EXPECT_EQ(at_5[1], &script[4]);
    EXPECT_EQ(cursor, SCRIPT_FINISHED);
}

TEST(StageScriptReading, NothingIsReadAfterTheEndMarker) {
    // Every entry after the marker has time 0 and would be due, so reading on past it would show
    // in the counts.
    std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES, SpawnEntry{1, 0, 0, 0});
    script[1] = {SCRIPT_END, 0, 0, 0};
    std::int32_t cursor = 0;
    EXPECT_EQ(read_all_due(script, &cursor, 1).size(), 1u);
    EXPECT_EQ(cursor, SCRIPT_FINISHED);
    // A finished cursor stays finished, however late the clock.
    EXPECT_TRUE(read_all_due(script, &cursor, 1000).empty());
    EXPECT_EQ(cursor, SCRIPT_FINISHED);
}

TEST(StageScriptReading, TheCompareIsSigned) {
    std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES, SpawnEntry{SCRIPT_END, 0, 0, 0});
    // Taken as unsigned, -5 would be a huge number and never be passed. Signed, it is below 0 and
    // fires, while entry 1 with time 0 is not yet due at 0 and stops the cursor at 1.
    script[0] = {1, 0, 0, -5};
    script[1] = {1, 0, 0, 0};
    std::int32_t cursor = 0;
    EXPECT_EQ(read_all_due(script, &cursor, 0).size(), 1u);
    EXPECT_EQ(cursor, 1);
}

TEST(StageScriptReading, AScriptWithoutEndMarkerStopsAfterItsLastEntry) {
    // All entries are due at 1 and none ends the script, so only the reader's own count keeps it
    // from running off the end of the array.
    std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES, SpawnEntry{2, 0, 0, 0});
    std::int32_t cursor = 0;
    EXPECT_EQ(read_all_due(script, &cursor, 1).size(), static_cast<size_t>(STAGE_SCRIPT_ENTRIES));
    EXPECT_EQ(cursor, SCRIPT_FINISHED);
    EXPECT_TRUE(read_all_due(script, &cursor, 1).empty());
}

// Passing over: what a life that starts with the clock at a later second leaves behind.
TEST(StageScriptPassingOver, TakesWhatTheReaderWouldHaveFiredWithTheClockReadingEachFiredAt) {
    std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES, SpawnEntry{0, 0, 0, 0});
    script[0] = {3, 1, 1, 2};
    script[1] = {-6, 0, 0, 0};  // follows entry 0 at once
    script[2] = {4, 2, 2, 5};
    script[3] = {-11, 0, 0, 5};
    script[4] = {6, 4, 4, 1};  // due long before, behind entry 3
    script[5] = {7, 5, 5, 9};
    script[6] = {SCRIPT_END, 0, 0, 0};
    // `second` is where the clock stands when the life starts, `kinds` and `fired_at` run side by
    // side for the entries left behind, and `cursor` is where reading goes on. An entry of time 2
    // is passed from second 3 on, and keeps 3 as its firing second even when the life starts at 5.
    // Entry 4 has time 1 but waits behind entry 3, so it gets 6, the first second past 5.
    const struct {
        std::int32_t second;
        std::vector<std::int32_t> kinds;
        std::vector<std::int32_t> fired_at;
        std::int32_t cursor;
    } cases[] = {
        {0, {}, {}, 0},
        {2, {}, {}, 0},
        {3, {3, -6}, {3, 3}, 2},
        {5, {3, -6}, {3, 3}, 2},
        {6, {3, -6, 4, -11, 6}, {3, 3, 6, 6, 6}, 5},
        {9, {3, -6, 4, -11, 6}, {3, 3, 6, 6, 6}, 5},
        // The end marker follows the last entry at once: nothing is read after it.
        {10, {3, -6, 4, -11, 6, 7}, {3, 3, 6, 6, 6, 10}, SCRIPT_FINISHED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "second " << c.second);
        const PassedOver passed = pass_over(script.data(), c.second);
        std::vector<std::int32_t> kinds, fired_at;
        for (const PassedEntry& p : passed.entries) {
            kinds.push_back(p.entry.kind);
            fired_at.push_back(p.fired_at);
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(fired_at, c.fired_at);
        EXPECT_EQ(passed.cursor, c.cursor);
        // The reader goes on from the cursor exactly as after a life played to that second.
        std::int32_t cursor = 0;
        // One read at the final second must reach the same cursor and number of entries as
        // pass_over(). Only `fired_at` needs the seconds between, since an entry once due stays
        // due.
        const auto due = read_all_due(script, &cursor, c.second);
        EXPECT_EQ(cursor, passed.cursor);
        EXPECT_EQ(due.size(), passed.entries.size());
    }
}

}  // namespace
