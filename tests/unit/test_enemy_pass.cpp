// The enemy pass as a whole: the explosion's pictures and the freeing after it, the obstacle
// boxes moving with the landscape, the column pieces, inert types and the enemy clock.
#include <dlfcn.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/indexes.h"
#include "data/kinds.h"
#include "test_enemy_fixture.h"
#include "tests/support/case_names.h"

namespace {

// Run at every rand() the game draws: the one point inside a pass where a test can let a timer
// tick arrive, as the real timer may between any two enemies.
std::function<void()> while_drawing_rand;

}  // namespace

// Stands in for the C library's rand in this test program and draws from it, so the sequence
// is the library's own.
extern "C" int rand() noexcept {
    using Rand = int (*)();
    static const Rand library_rand = reinterpret_cast<Rand>(dlsym(RTLD_NEXT, "rand"));
    if (while_drawing_rand)
        while_drawing_rand();
    return library_rand();
}

namespace {

using case_names::operator<<;

// An explosion shows its four pictures by the enemy clock, as sixty frames a second drew
// them: ticks 0 to 5 after the kill's own pass show the first, 6 to 12 the second, 13 to 19
// the third, 20 to 22 the last, and the record goes in the pass that brings tick 23 (115 ms).
// A pass sees the first of those ticks that have come by then.
struct BlastCase {
    const char* name;
    std::int32_t ticks_a_pass;
    std::int32_t second, third, last, gone;  // ticks after the kill when each first shows
};

class Blast : public EnemyPassTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(Blast, ShowsItsPicturesByTheEnemyClockStandingStillAndGoes) {
    const BlastCase& c = GetParam();
    place_ship(20, 100);
    const std::int32_t id = spawn(enemy_type::HOMING_FLYER, 500, 300)->id;
    const std::int32_t other = spawn(enemy_type::HOMING_FLYER, 600, 300)->id;
    start_explosion(find(id));
    // The ticks of the kill's own pass came before the kill.
    pass(9, 5);
    ASSERT_EQ(list->sprite, pic(obj::ENEMY_BLAST_1));
    std::map<int, std::int32_t> first_seen;
    std::int32_t ticks = 0;
    while (list->id != other && ticks < 100) {
        pass(c.ticks_a_pass, 5);
        ticks += c.ticks_a_pass;
        int shown = -1;
        for (int blast :
             {obj::ENEMY_BLAST_1, obj::ENEMY_BLAST_2, obj::ENEMY_BLAST_3, obj::ENEMY_BLAST_4})
            if (list->id != other && list->sprite == pic(blast))
                shown = blast;
        first_seen.emplace(shown, ticks);
        if (list->id != other) {
            EXPECT_EQ(list->x, 500);
            EXPECT_EQ(list->y, 300);
        }
    }
    EXPECT_EQ(list->next, nullptr);
    const std::map<int, std::int32_t> expected = [&] {
        std::map<int, std::int32_t> m{{obj::ENEMY_BLAST_1, c.ticks_a_pass},
                                      {obj::ENEMY_BLAST_2, c.second},
                                      {obj::ENEMY_BLAST_4, c.last},
                                      {-1, c.gone}};
        if (c.third > 0)
            m[obj::ENEMY_BLAST_3] = c.third;
        if (c.ticks_a_pass >= c.second)
            m.erase(obj::ENEMY_BLAST_1);
        return m;
    }();
    EXPECT_EQ(first_seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Paces, Blast,
                         ::testing::Values(BlastCase{.name = "tick_by_tick",
                                                     .ticks_a_pass = 1,
                                                     .second = 6,
                                                     .third = 13,
                                                     .last = 20,
                                                     .gone = 23},
                                           BlastCase{.name = "three_ticks",
                                                     .ticks_a_pass = 3,
                                                     .second = 6,
                                                     .third = 15,
                                                     .last = 21,
                                                     .gone = 24},
                                           BlastCase{.name = "ten_ticks",
                                                     .ticks_a_pass = 10,
                                                     .second = 10,
                                                     .third = 0,
                                                     .last = 20,
                                                     .gone = 30}),
                         case_names::by_name);

TEST_F(EnemyPassTest, ObstacleBoxesScrollWithTheLandscapeAndFreeThemselvesAtTheLeftEdge) {
    state->obstacle_boxes[1] = {25, 100, 30, 200};
    state->obstacle_boxes[3] = {5, 100, 30, 200};
    pass(0, 0);
    EXPECT_EQ(state->obstacle_boxes[1].x, 25);
    pass(0, 5);
    EXPECT_EQ(state->obstacle_boxes[1].x, 20);
    EXPECT_EQ(state->obstacle_boxes[3].x, 0);
    pass(0, 1);
    EXPECT_EQ(state->obstacle_boxes[1].x, 19);
    EXPECT_EQ(state->obstacle_boxes[3].x, FREE_BOX);
    EXPECT_EQ(state->obstacle_boxes[0].x, FREE_BOX);
    EXPECT_EQ(state->obstacle_boxes[1].y, 100);
}

class ColumnPiece : public EnemyPassTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(ColumnPiece, ScrollsWithTheLandscapeAndLeavesOnTheLeft) {
    const std::int32_t id = spawn(GetParam(), 10, 300)->id;
    pass(50, 0);
    EXPECT_EQ(find(id)->x, 10);
    pass(50, 26);
    ASSERT_NE(find(id), nullptr);
    EXPECT_EQ(find(id)->x, -16);
    EXPECT_EQ(find(id)->y, 300);
    pass(50, 1);
    EXPECT_EQ(find(id), nullptr);
}

INSTANTIATE_TEST_SUITE_P(AllPieces, ColumnPiece,
                         ::testing::Values(enemy_type::COLUMN_TOP, enemy_type::COLUMN_MIDDLE,
                                           enemy_type::COLUMN_BASE, enemy_type::HANGING_PIECE,
                                           enemy_type::FLIPPED_TOP, enemy_type::FLIPPED_MIDDLE,
                                           enemy_type::FLIPPED_BASE),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                             return "type_" + std::to_string(info.param);
                         });

TEST_F(EnemyPassTest, ATypeWithoutBehaviourStaysAsItIs) {
    Enemy* e = spawn(42, 300, 200);
    for (int n = 0; n < 10; ++n)
        pass(10, 10, 10);
    EXPECT_EQ(e->x, 300);
    EXPECT_EQ(e->y, 200);
    EXPECT_EQ(e->work[0], NOT_SET_UP);
}

// A rock between the two flyers draws from rand() as it sets out, and five ticks of the enemy
// clock arrive just then: the flyer after it still moves by the clock read at the start, and
// the ticks are lost with the clearing at the end.
TEST_F(EnemyPassTest, ThePassReadsTheEnemyClockOnceAndClearsIt) {
    place_ship(20, 300);
    Enemy* a = spawn(enemy_type::HOMING_FLYER, 500, 300);
    spawn(enemy_type::ROCK, 300, 200);
    Enemy* b = spawn(enemy_type::HOMING_FLYER, 600, 300);
    int arrivals = 0;
    while_drawing_rand = [&arrivals] {
        enemy_ticks.raise(5);
        ++arrivals;
    };
    pass(4, 0, 9);
    while_drawing_rand = nullptr;
    ASSERT_GT(arrivals, 0) << "no tick arrived during the pass";
    EXPECT_EQ(a->x, 492);
    EXPECT_EQ(b->x, 592);
    EXPECT_EQ(static_cast<std::int32_t>(enemy_ticks), 0);
    EXPECT_EQ(static_cast<std::int32_t>(move_ticks), 9) << "the level clears the scroll clock";
}

}  // namespace
