// Spawning enemies by the type table, the order of the list, the obstacle boxes that columns
// register, and freeing finished records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/indexes.h"
#include "data/kinds.h"
#include "data/objects.h"
#include "enemies/enemy.h"
#include "play/reset_game_state.h"
#include "tests/support/case_names.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"

namespace {

using case_names::operator<<;

// Spawns enemies into a linked list and checks the records, the obstacle boxes and the clearing of
// finished records. The fixture keeps the head of the list, and both spawn_enemy and
// free_dead_enemies return a head that must be stored again, because either call can change it.
// The id counter and the boxes live in the game state and carry over from one spawn to the next
// within a test. SetUp makes a new state for each test, and TearDown frees whatever list is left
// and then the state.
class Spawning : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::init_allegro();
        state = reset_game_state(data.get(), nullptr, true);
        // Marks each box free, so that the column tests can count on box 0 being taken first.
        for (ObstacleBox& box : state->obstacle_boxes)
            box.x = FREE_BOX;
    }
    // The head may be null here, as after the last step of the freeing test.
    void TearDown() override {
        free_all_enemies(enemies);
        delete state;
    }
    // Hands back the tail, which is the new record because spawn_enemy appends. The pointer is
    // good until a free_dead_enemies call that finds the record finished.
    Enemy* spawn(std::int32_t type, std::int32_t x = 100, std::int32_t y = 200) {
        enemies = spawn_enemy(enemies, type, x, y, data.get(), state);
        return last_enemy(enemies);
    }
    BITMAP* picture(int index) { return bitmap_object(data.get(), index); }

    FixtureDatafile data;
    GameState* state = nullptr;
    Enemy* enemies = nullptr;
};

TEST_F(Spawning, AppendsInSpawnOrderWithConsecutiveIds) {
    EXPECT_EQ(last_enemy(nullptr), nullptr);
    Enemy* first = spawn(enemy_type::BOBBER, 7, 8);
    // The first spawn turns the null head into the new record; the second must leave the head
    // where it is.
    EXPECT_EQ(enemies, first);
    Enemy* second = spawn(enemy_type::HOPPER);
    EXPECT_EQ(enemies, first);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->next, nullptr);
    EXPECT_EQ(last_enemy(enemies), second);
    EXPECT_EQ(first->id, 0);
    EXPECT_EQ(second->id, 1);
    // The state holds the id that the next enemy will get: 0 and 1 are used, so 2.
    EXPECT_EQ(state->next_enemy_id, 2);
    EXPECT_EQ(first->type, enemy_type::BOBBER);
    EXPECT_EQ(first->x, 7);
    EXPECT_EQ(first->y, 8);
    EXPECT_EQ(first->phase, 0);
    EXPECT_EQ(first->points, 100);
    for (std::int32_t word : first->work)
        EXPECT_EQ(word, NOT_SET_UP);
}

// What a row does not name is what the game promises every enemy.
struct TypeCase {
    const char* name;
    std::int32_t type;
    int picture;  // -1: none
    // The defaults from here on are the common case, so a row below names just what differs. Flags
    // are -1 for yes and 0 for no, and the comparison is exact, so a 1 would fail.
    std::int32_t angle = 0;
    std::int32_t mirrored = 0;
    std::int32_t destructible = -1;
    std::int32_t shield_contact = -1;
    std::int32_t carries_capsule = 0;
    std::int32_t hp = 1;
};

// Adds WithParamInterface rather than TestWithParam, which would bring in a second testing::Test
// base beside the one from Spawning.
class TypeTable : public Spawning, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(TypeTable, GivesEachTypeItsPictureAndFlags) {
    const TypeCase& c = GetParam();
    const Enemy* e = spawn(c.type);
    // Compares pointers, so the enemy has to use the datafile's own bitmap and not a copy with the
    // same pixels.
    EXPECT_EQ(e->sprite, c.picture < 0 ? nullptr : picture(c.picture));
    EXPECT_EQ(e->angle, c.angle);
    EXPECT_EQ(e->mirrored, c.mirrored);
    EXPECT_EQ(e->destructible, c.destructible);
    EXPECT_EQ(e->shield_contact, c.shield_contact);
    EXPECT_EQ(e->carries_capsule, c.carries_capsule);
    EXPECT_EQ(e->hp, c.hp);
    EXPECT_EQ(e->points, 100);
}

using namespace enemy_type;
// In the flipped rows the top piece uses the base picture and the base piece the top picture, each
// at angle 128, which is half a turn in Allegro's 256 steps. The last row's type 42 must still
// give a record, with no picture and the default flags.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfRow, TypeTable,
    ::testing::Values(
        TypeCase{.name = "rising_looper", .type = RISING_LOOPER, .picture = obj::LOOPER},
        TypeCase{.name = "diving_looper", .type = DIVING_LOOPER, .picture = obj::LOOPER},
        TypeCase{.name = "homing_flyer", .type = HOMING_FLYER, .picture = obj::HOMING_FLYER},
        TypeCase{.name = "bobber", .type = BOBBER, .picture = obj::BOBBER_FAR},
        TypeCase{.name = "ceiling_turret", .type = CEILING_TURRET, .picture = obj::TURRET_FLAT},
        TypeCase{.name = "floor_turret",
                 .type = FLOOR_TURRET,
                 .picture = obj::TURRET_FLAT,
                 .angle = 128},
        TypeCase{.name = "carrier_floor_walker",
                 .type = CARRIER_FLOOR_WALKER,
                 .picture = obj::WALKER7_A,
                 .carries_capsule = -1},
        TypeCase{.name = "floor_walker", .type = FLOOR_WALKER, .picture = obj::WALKER8_A},
        TypeCase{.name = "ceiling_walker", .type = CEILING_WALKER, .picture = obj::WALKER9_A},
        TypeCase{.name = "carrier_ceiling_walker",
                 .type = CARRIER_CEILING_WALKER,
                 .picture = obj::WALKER10_A,
                 .carries_capsule = -1},
        TypeCase{.name = "floor_hatch",
                 .type = FLOOR_HATCH,
                 .picture = obj::HATCH,
                 .shield_contact = 0,
                 .hp = 30},
        TypeCase{.name = "ceiling_hatch",
                 .type = CEILING_HATCH,
                 .picture = obj::HATCH,
                 .angle = 128,
                 .shield_contact = 0,
                 .hp = 30},
        TypeCase{.name = "rising_hatch_flier",
                 .type = RISING_HATCH_FLIER,
                 .picture = obj::HATCH_FLIER_1},
        TypeCase{.name = "diving_hatch_flier",
                 .type = DIVING_HATCH_FLIER,
                 .picture = obj::HATCH_FLIER_1},
        TypeCase{.name = "hopper", .type = HOPPER, .picture = obj::HOPPER_1},
        TypeCase{.name = "rock_spawner", .type = ROCK_SPAWNER, .picture = -1, .destructible = 0},
        TypeCase{.name = "boss",
                 .type = BOSS,
                 .picture = obj::BOSS,
                 .destructible = 0,
                 .shield_contact = 0,
                 .hp = 2000},
        TypeCase{.name = "boss_shot", .type = BOSS_SHOT, .picture = obj::BOSS_SHOT, .hp = 100000},
        TypeCase{.name = "column_top",
                 .type = COLUMN_TOP,
                 .picture = obj::COLUMN_TOP,
                 .destructible = 0},
        TypeCase{.name = "column_middle",
                 .type = COLUMN_MIDDLE,
                 .picture = obj::COLUMN_MIDDLE,
                 .destructible = 0},
        TypeCase{.name = "column_base",
                 .type = COLUMN_BASE,
                 .picture = obj::COLUMN_BASE,
                 .destructible = 0},
        TypeCase{.name = "hanging_piece",
                 .type = HANGING_PIECE,
                 .picture = obj::COLUMN_HANGING,
                 .destructible = 0},
        TypeCase{.name = "flipped_top",
                 .type = FLIPPED_TOP,
                 .picture = obj::COLUMN_BASE,
                 .angle = 128,
                 .mirrored = -1,
                 .destructible = 0},
        TypeCase{.name = "flipped_middle",
                 .type = FLIPPED_MIDDLE,
                 .picture = obj::COLUMN_MIDDLE,
                 .angle = 128,
                 .mirrored = -1,
                 .destructible = 0},
        TypeCase{.name = "flipped_base",
                 .type = FLIPPED_BASE,
                 .picture = obj::COLUMN_TOP,
                 .angle = 128,
                 .mirrored = -1,
                 .destructible = 0},
        TypeCase{.name = "outside_the_table", .type = 42, .picture = -1}),
    case_names::by_name);

TEST_F(Spawning, ARockTakesEitherLookWithEqualChance) {
    int first_look = 0;
    const int rocks = 2000;
    for (int i = 0; i < rocks; ++i) {
        Enemy* rock = spawn(ROCK);
        ASSERT_TRUE(rock->sprite == picture(obj::ROCK_A) || rock->sprite == picture(obj::ROCK_B));
        first_look += rock->sprite == picture(obj::ROCK_A);
        // Finishing and freeing each rock at once keeps the list at one record, so 2000 spawns
        // don't make last_enemy walk an ever longer list.
        rock->id = FINISHED;
        enemies = free_dead_enemies(enemies);
    }
    // Allows 1000 plus or minus 100. The standard deviation for 2000 even draws is about 22, so a
    // fair choice stays inside in practice while a clear bias fails.
    EXPECT_NEAR(first_look, rocks / 2, rocks / 20);
}

TEST_F(Spawning, AColumnTopRegistersABoxOverTheWholeStack) {
    // The width is odd to show the rounding: 61 / 2 gives a box 30 wide. The three heights add up
    // to the box height, 20 + 30 + 25 = 75.
    data.resize_bitmap(obj::COLUMN_TOP, 61, 20);
    data.resize_bitmap(obj::COLUMN_MIDDLE, 40, 30);
    data.resize_bitmap(obj::COLUMN_BASE, 50, 25);
    spawn(COLUMN_TOP, 300, 250);
    // A middle piece must take no box, which is why the flipped top after it is expected in box 1.
    spawn(COLUMN_MIDDLE, 300, 270);
    // The flipped stack's top piece is a base picture: half its width.
    spawn(FLIPPED_TOP, 500, 100);
    const ObstacleBox& box = state->obstacle_boxes[0];
    EXPECT_EQ(box.x, 300);
    EXPECT_EQ(box.y, 250);
    EXPECT_EQ(box.w, 30);
    EXPECT_EQ(box.h, 75);
    EXPECT_EQ(state->obstacle_boxes[1].x, 500);
    EXPECT_EQ(state->obstacle_boxes[1].w, 25);
    EXPECT_EQ(state->obstacle_boxes[2].x, FREE_BOX);
    // Boxes 0 and 1 are taken, so the first free index is 2.
    EXPECT_EQ(find_free_obstacle_box(state), 2);
}

TEST_F(Spawning, WithAllFiveBoxesTakenAColumnTopRegistersNone) {
    for (int k = 0; k < OBSTACLE_BOXES; ++k)
        spawn(COLUMN_TOP, 100 + k, 50);
    // -1 means that no box is free. It must not be used as an index.
    EXPECT_EQ(find_free_obstacle_box(state), -1);
    ObstacleBox before[OBSTACLE_BOXES];
    std::copy(std::begin(state->obstacle_boxes), std::end(state->obstacle_boxes), before);
    // Watched along with the boxes because a write at an index outside the array could land in
    // another field of the state.
    const std::int32_t screenshot_number = state->screenshot_number;
    // A lack of boxes doesn't stop the spawn: the sixth column top still joins the list.
    const Enemy* sixth = spawn(COLUMN_TOP, 700, 60);
    EXPECT_EQ(sixth->type, COLUMN_TOP);
    for (int k = 0; k < OBSTACLE_BOXES; ++k)
        EXPECT_EQ(state->obstacle_boxes[k].x, before[k].x);
    EXPECT_EQ(state->screenshot_number, screenshot_number);
}

// Collects the ids from head to tail, so that one comparison covers both which records are left
// and their order. A null head gives an empty vector.
std::vector<std::int32_t> ids(const Enemy* head) {
    std::vector<std::int32_t> out;
    for (; head; head = head->next)
        out.push_back(head->id);
    return out;
}

TEST_F(Spawning, FreeingRemovesOnlyFinishedRecordsAndKeepsTheOrder) {
    for (int i = 0; i < 5; ++i)
        spawn(BOBBER);
    Enemy* e = enemies;
    // The ids are 0 to 4 at this point. Records 0 and 3 are marked finished and record 2 gets -5,
    // which leaves 1, -5, 4: a negative id alone isn't enough to be freed.
    e->id = FINISHED;        // the head
    e->next->next->id = -5;  // exploding: stays
    e->next->next->next->id = FINISHED;
    enemies = free_dead_enemies(enemies);
    EXPECT_EQ(ids(enemies), (std::vector<std::int32_t>{1, -5, 4}));

    Enemy* alone_before = enemies;
    // Now the two records at the end of the list go together, and the head must remain the same
    // record.
    for (Enemy* r = enemies; r; r = r->next)
        r->id = r->id == 1 ? 1 : FINISHED;
    enemies = free_dead_enemies(enemies);
    EXPECT_EQ(enemies, alone_before);
    EXPECT_EQ(ids(enemies), (std::vector<std::int32_t>{1}));

    // Freeing the only record left must give a null head rather than a pointer to freed memory.
    enemies->id = FINISHED;
    enemies = free_dead_enemies(enemies);
    EXPECT_EQ(enemies, nullptr);
}

}  // namespace
