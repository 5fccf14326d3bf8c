// The game at its limits on the built datafile: lives long enough for enemy ids to pass the
// kill table, every capsule, bullet and obstacle-box slot taken at once, and a screenshot
// folder that cannot be written. Each keeps to its rule and nothing beside it is touched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/indexes.h"
#include "data/kinds.h"
#include "data/objects.h"
#include "data/opening_waves.h"
#include "enemies/enemy.h"
#include "enemies/enemy_bullets.h"
#include "play/level_loop.h"
#include "play/reset_game_state.h"
#include "stage/stage_script.h"
#include "tests/support/case_names.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"
#include "weapons/capsules.h"
#include "weapons/kill_table.h"

namespace {

using case_names::operator<<;

namespace fs = std::filesystem;

// Each test builds a Life, steps its LevelDriver frame by frame in virtual time, and reads the
// GameState and LevelLoop tables directly between steps. The fixture loads the datafile once per
// suite and blanks its ship pictures in memory, so that a life lasts as long as the test needs.
// One test runs on until enemy ids outgrow the kill table; another plays the same 90 seconds with
// the slots full and with them free; the last takes screenshots from a changed current folder.
// Whatever a test alters in the shared datafile or in the process must be put back before the next
// one runs.
constexpr long FRAME_MS = 10;
// solid_ships is filled in this order, and the two are matched by index afterwards.
constexpr int SHIPS[] = {obj::SHIP_LEVEL, obj::SHIP_UP, obj::SHIP_DOWN};

// One life of the stage from a fresh game, as the program starts it.
struct Life {
    // The seed is set before the script is built and the first step taken, so anything that draws
    // on rand repeats from run to run.
    Life(DATAFILE* d) : state(reset_game_state(d, nullptr, true)), script(STAGE_SCRIPT_ENTRIES) {
        std::srand(1);
        build_stage_script(script.data(), d);
        driver = std::make_unique<LevelDriver>(state.get(), d, script.data(), FRAME_MS);
    }
    LevelLoop& loop() { return driver->loop(); }

    std::unique_ptr<GameState> state;
    std::vector<SpawnEntry> script;
    // Declared last so that it is destroyed first, while the state and script it was given
    // pointers to still exist.
    std::unique_ptr<LevelDriver> driver;
};

// Fire held, and the lasers and both options bought through the bar's keys.
void arm(LevelDriver* driver, long until_ms) {
    std::vector<KeyEvent> keys{{0, KEY_SPACE, true}, {until_ms, KEY_SPACE, false}};
    long at = 300;
    // Each number is how many presses of N come before the M that buys. The first purchase is N at
    // 300, 600, 900 and 1200 ms and M at 1500; the fourth ends with M at 6600, well inside the 90
    // seconds played.
    for (int cell : {4, 4, 5, 5}) {
        for (int k = 0; k < cell; ++k, at += 300)
            keys.insert(keys.end(), {{at, KEY_N, true}, {at + 150, KEY_N, false}});
        keys.insert(keys.end(), {{at, KEY_M, true}, {at + 150, KEY_M, false}});
        at += 300;
    }
    driver->add_keys(keys);
}

// The built datafile, with a ship nothing can touch unless a test gives its pixels back.
class AtTheLimits : public ::testing::Test {
  protected:
    // The solid pictures are copied before the datafile's own are cleared to colour 0. A failed
    // load returns early, and SetUp then reports it for each test.
    static void SetUpTestSuite() {
        headless::init_allegro();
        data = load_datafile(VEXILOR_DATAFILE);
        if (!data)
            return;
        for (int ship : SHIPS) {
            BITMAP* b = bitmap_object(data, ship);
            solid_ships.push_back(create_bitmap(b->w, b->h));
            blit(b, solid_ships.back(), 0, 0, 0, 0, b->w, b->h);
            clear_to_color(b, 0);
        }
    }
    static void TearDownTestSuite() {
        for (BITMAP* b : solid_ships)
            destroy_bitmap(b);
        // The derived suites share these statics and run the set-up again. Without the clear, new
        // copies would follow dangling pointers, and the index would run past the end of SHIPS.
        solid_ships.clear();
        if (data)
            unload_datafile(data);
        data = nullptr;
    }
    void SetUp() override { ASSERT_NE(data, nullptr) << VEXILOR_DATAFILE << " does not load"; }
    // This runs even when SetUp's assertion fails; solid_ships is then empty and no bitmap is
    // touched.
    void TearDown() override { make_ship_touchable(false); }

    // Draws into the datafile's own bitmaps instead of replacing them, so pointers already held to
    // them stay valid.
    static void make_ship_touchable(bool touchable) {
        for (std::size_t k = 0; k < solid_ships.size(); ++k) {
            BITMAP* b = bitmap_object(data, SHIPS[k]);
            if (touchable)
                blit(solid_ships[k], b, 0, 0, 0, 0, b->w, b->h);
            else
                clear_to_color(b, 0);
        }
    }

    static DATAFILE* data;
    static std::vector<BITMAP*> solid_ships;
};

DATAFILE* AtTheLimits::data = nullptr;
std::vector<BITMAP*> AtTheLimits::solid_ships;

// True if at least one pixel column and row of the sprite's box is inside 800x600. A sprite 40
// wide counts at x -39 and 799, but not at -40 or 800.
bool on_screen(const Enemy* e) {
    return e->sprite && e->x > -e->sprite->w && e->x < 800 && e->y > -e->sprite->h && e->y < 600;
}

TEST_F(AtTheLimits, EnemiesPastTheKillTableAreDestroyedWithoutARecord) {
    Life life(data);
    constexpr long CAP_MS = 900 * 1000;
    // The time cap ends the wait if ids stop coming; the assertion after the loop tells the two
    // endings apart.
    while (life.state->next_enemy_id <= KILL_TABLE_ENTRIES + 20 && life.driver->now_ms() < CAP_MS)
        ASSERT_TRUE(life.driver->step());
    ASSERT_GT(life.state->next_enemy_id, KILL_TABLE_ENTRIES + 20) << "the stage stopped giving ids";

    // A bomb capsule under the ship destroys everything destructible on screen.
    make_ship_touchable(true);
    LevelLoop& loop = life.loop();
    std::vector<Enemy*> doomed;
    // Ids are collected before the bomb, because destruction overwrites the id in the enemy
    // itself.
    std::set<std::int32_t> doomed_ids_in_table;
    for (Enemy* e = loop.enemies; e; e = e->next)
        if (e->id >= 0 && e->destructible && on_screen(e)) {
            doomed.push_back(e);
            if (e->id < KILL_TABLE_ENTRIES)
                doomed_ids_in_table.insert(e->id);
        }
    // The difference is the number of doomed enemies without a record: 7 doomed with 5 ids in the
    // table leaves 2.
    ASSERT_GT(doomed.size(), doomed_ids_in_table.size()) << "no enemy past id 999 on screen";
    std::vector<KillRecord> table_before(loop.kill_table, loop.kill_table + KILL_TABLE_ENTRIES);
    const std::int32_t serial_before = life.state->next_kill_serial;
    const std::int32_t cursor_before = loop.script_cursor;
    const std::int32_t score_before = life.state->score;
    life.state->capsules[find_free_capsule(life.state.get())] = {life.state->ship_x,
                                                                 life.state->ship_y, BOMB_CAPSULE};
    life.driver->step();

    for (const Enemy* e : doomed)
        EXPECT_LT(e->id, -1) << "an enemy on screen was not destroyed";
    // Enemies past the table still take a serial each, though no record is written for them.
    EXPECT_EQ(life.state->next_kill_serial - serial_before, static_cast<int>(doomed.size()));
    for (int id = 0; id < KILL_TABLE_ENTRIES; ++id) {
        if (doomed_ids_in_table.count(id)) {
            EXPECT_EQ(loop.kill_table[id].status, DESTROYED) << "id " << id;
            continue;
        }
        EXPECT_EQ(std::memcmp(&loop.kill_table[id], &table_before[id], sizeof(KillRecord)), 0)
            << "the record of id " << id << " changed";
    }
    // A record written past the table's end could land in another field of the loop, such as this
    // one.
    EXPECT_EQ(loop.script_cursor, cursor_before);
    EXPECT_GE(life.state->score - score_before, CAPSULE_SCORE);
}

struct Crowding {
    bool full;
    const char* name;
};

class FullTables : public AtTheLimits, public ::testing::WithParamInterface<Crowding> {};

// Over 9000 frames of 10 ms, a slot here would have to move more than 3 pixels a frame to reach
// the 800-pixel screen.
constexpr std::int32_t FAR_RIGHT = 30000;

// Every slot gets its own y, which serves as its signature: capsule 3 sits at 70 and box 3 at 103,
// so a reused slot shows.
void take_every_slot(GameState* s) {
    for (int k = 0; k < CAPSULE_SLOTS; ++k)
        s->capsules[k] = {FAR_RIGHT, 10 + 20 * k, NORMAL_CAPSULE};
    for (int k = 0; k < OBSTACLE_BOXES; ++k)
        s->obstacle_boxes[k] = {FAR_RIGHT, 100 + k, 10, 10};
}

// Every slot the stage could want stays as put, while drops and boxes keep being sought.
TEST_P(FullTables, WithEverySlotTakenDropsAndBoxesAreLostAndNothingElseMoves) {
    const bool full = GetParam().full;
    constexpr long PLAY_MS = 90 * 1000;
    Life life(data);
    GameState* s = life.state.get();
    arm(life.driver.get(), PLAY_MS);
    if (full)
        take_every_slot(s);
    bool column_top_seen = false;
    bool capsule_seen = false;
    bool box_registered = false;
    while (life.driver->now_ms() < PLAY_MS) {
        // Bullets fly off and free their slots, unlike the distant capsules and boxes, so they are
        // topped up before every step.
        if (full)
            for (int k = 0; k < ENEMY_BULLET_SLOTS; ++k)
                fire_enemy_bullet(s, 790, 30 + 25 * k);
        ASSERT_TRUE(life.driver->step());
        for (const Enemy* e = life.loop().enemies; e; e = e->next)
            column_top_seen = column_top_seen || e->type == enemy_type::COLUMN_TOP;
        for (int k = 0; k < CAPSULE_SLOTS; ++k) {
            const CapsuleSlot& c = s->capsules[k];
            if (full) {
                ASSERT_EQ(c.y, 10 + 20 * k) << "capsule slot " << k;
                // The x may change as long as all slots shift together; only one that parts from
                // slot 0 fails.
                ASSERT_EQ(c.x, s->capsules[0].x) << "capsule slot " << k;
            } else {
                capsule_seen = capsule_seen || c.x != FREE_CAPSULE;
            }
        }
        for (int k = 0; k < OBSTACLE_BOXES; ++k) {
            const ObstacleBox& b = s->obstacle_boxes[k];
            if (full) {
                ASSERT_EQ(b.y, 100 + k) << "box " << k;
                ASSERT_EQ(b.x, s->obstacle_boxes[0].x) << "box " << k;
            } else {
                box_registered = box_registered || b.x != FREE_BOX;
            }
        }
        // No F8 is pressed here, so any other value is a stray write.
        ASSERT_EQ(s->screenshot_number, 0);
    }
    EXPECT_TRUE(column_top_seen);
    // A wave destroyed to its last member has been paid, so a drop was sought.
    const KillRecord* table = life.loop().kill_table;
    bool paid = false;
    // Waves hold consecutive ids. If a wave were 5 strong, the second would be ids 5 to 9, and
    // would count as paid with 6 to 9 DESTROYED and 5 reading NOT_DESTROYED.
    for (int first = 0; first < OPENING_WAVES * OPENING_WAVE_SIZE; first += OPENING_WAVE_SIZE) {
        bool rest_destroyed = true;
        for (int id = first + 1; id < first + OPENING_WAVE_SIZE; ++id)
            rest_destroyed = rest_destroyed && table[id].status == DESTROYED;
        paid = paid || (rest_destroyed && table[first].status == NOT_DESTROYED);
    }
    EXPECT_TRUE(paid);
    EXPECT_GT(s->score, 0);
    // The control case: the same play with free slots must yield a capsule and a box, which shows
    // that the full case had something to turn away.
    if (!full) {
        EXPECT_TRUE(capsule_seen);
        EXPECT_TRUE(box_registered);
    }
}

INSTANTIATE_TEST_SUITE_P(SlotsTakenOrFree, FullTables,
                         ::testing::Values(Crowding{.full = true, .name = "every_slot_taken"},
                                           Crowding{.full = false, .name = "slots_free"}),
                         case_names::by_name);

struct Folder {
    bool writable;
    const char* name;
};

class ScreenshotFolder : public AtTheLimits, public ::testing::WithParamInterface<Folder> {};

// Screenshots go to the current folder; one that is gone takes no file, no number, and the
// game goes on.
TEST_P(ScreenshotFolder, EachF8CountsAndWritesWhereItCan) {
    // The current folder belongs to the whole process, so it is remembered here and restored
    // before the final checks.
    const fs::path home = fs::current_path();
    const fs::path folder =
        fs::temp_directory_path() / ("vexilor-shots-" + std::to_string(getpid()));
    fs::create_directories(folder);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    // Removed only after chdir, which could not enter a missing folder.
    if (!GetParam().writable)
        fs::remove(folder);  // even root cannot make a file in a folder that is no more
    Life life(data);
    // Each press lasts ten frames and must still count as one screenshot.
    for (long at : {1000, 2000, 3000})
        life.driver->tap(at, KEY_F8, 100);
    // Kept in a variable, not asserted here, so that a failure cannot skip the clean-up below.
    const bool played = life.driver->run_until(5000) > 0 && !life.driver->over();
    int files = 0;
    // Iterating over a missing folder would throw, so the gone case leaves the count at 0.
    if (GetParam().writable)
        for (const auto& entry : fs::directory_iterator(folder)) {
            PALETTE palette;
            BITMAP* shot = load_bitmap(entry.path().c_str(), palette);
            EXPECT_NE(shot, nullptr) << entry.path();
            if (shot)
                destroy_bitmap(shot);
            ++files;
        }
    ASSERT_EQ(chdir(home.c_str()), 0);
    // Removing a folder that is already gone is not an error, so both cases share this line.
    fs::remove_all(folder);
    EXPECT_TRUE(played);
    // A screenshot that could not be written does not use up its number.
    EXPECT_EQ(life.state->screenshot_number, GetParam().writable ? 3 : 0);
    EXPECT_EQ(files, GetParam().writable ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(WritableOrGone, ScreenshotFolder,
                         ::testing::Values(Folder{.writable = true, .name = "writable"},
                                           Folder{.writable = false, .name = "gone"}),
                         case_names::by_name);

}  // namespace
