// The rock spawner, alive only while the scroll is halted and throwing by the scroll clock,
// and the rocks' throw, flight and fall.
#include <cstdlib>
#include <set>
#include <vector>

#include "data/indexes.h"
#include "data/kinds.h"
#include "test_enemy_fixture.h"
#include "tests/support/case_names.h"

namespace {

using case_names::operator<<;

struct ThrowCase {
    const char* name;
    std::vector<std::int32_t> ticks;  // move_ticks of each pass
    std::vector<int> rocks;           // rocks in the list after each pass
};

class RockSpawner : public EnemyPassTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(RockSpawner, ThrowsAtOnceThenAfterEachTwentyOneTicks) {
    const ThrowCase& c = GetParam();
    spawn(enemy_type::ROCK_SPAWNER, 400, 300);
    std::vector<int> thrown;
    int total = 0;
    for (std::int32_t ticks : c.ticks) {
        const std::int32_t first_new = state->next_enemy_id;
        pass(0, 0, ticks);
        total += state->next_enemy_id - first_new;
        thrown.push_back(total);
    }
    EXPECT_EQ(thrown, c.rocks);
}

INSTANTIATE_TEST_SUITE_P(ScrollClocks, RockSpawner,
                         ::testing::Values(ThrowCase{.name = "nothing_before_the_first_tick",
                                                     .ticks = {0, 0, 1, 0},
                                                     .rocks = {0, 0, 1, 1}},
                                           ThrowCase{.name = "seven_ticks_a_pass",
                                                     .ticks = {7, 7, 7, 7, 7},
                                                     .rocks = {1, 1, 1, 2, 2}},
                                           ThrowCase{.name = "one_tick_a_pass",
                                                     .ticks = std::vector<std::int32_t>(43, 1),
                                                     .rocks =
                                                         [] {
                                                             std::vector<int> v(43, 1);
                                                             for (int i = 21; i < 42; ++i)
                                                                 v[i] = 2;
                                                             v[42] = 3;
                                                             return v;
                                                         }()}),
                         case_names::by_name);

TEST_F(EnemyPassTest, RockSpawnerIsRetiredInTheFirstPassTheLandscapeScrolls) {
    const std::int32_t id = spawn(enemy_type::ROCK_SPAWNER, 400, 300)->id;
    for (int n = 0; n < 50; ++n)
        pass(5, 0, 5);
    ASSERT_NE(find(id), nullptr);
    const std::int32_t ids_before = state->next_enemy_id;
    pass(5, 1, 30);
    EXPECT_EQ(find(id), nullptr);
    EXPECT_EQ(state->next_enemy_id, ids_before);
}

// The apex is drawn first, then the direction; the higher the apex the faster the throw.
TEST_F(EnemyPassTest, RockIsThrownToARandomApexAtASpeedByItsHeight) {
    std::set<std::int32_t> factors_seen;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::srand(seed);
        std::rand();  // the picture, drawn at spawn
        const std::int32_t apex = std::rand() % 400 + 16;
        const std::int32_t direction = std::rand() % 2;
        const std::int32_t factor = apex < 125 ? 4 : apex < 250 ? 3 : apex < 375 ? 2 : 1;
        factors_seen.insert(factor);
        std::srand(seed);
        Enemy* e = spawn(enemy_type::ROCK, 400, 580);
        pass(0, 0, 6);
        const std::int32_t v = 6 * factor + 6;
        EXPECT_EQ(e->x, direction == 0 ? 400 - v / 2 : 400 + v / 2) << "seed " << seed;
        EXPECT_EQ(e->y, 580 - v) << "seed " << seed;
        e->id = FINISHED;
        pass(0, 0, 0);
    }
    EXPECT_EQ(factors_seen, (std::set<std::int32_t>{1, 2, 3, 4}));
}

TEST_F(EnemyPassTest, RockRisesToItsApexPausesAndFallsOffTheBottom) {
    const std::int32_t id = spawn(enemy_type::ROCK, 400, 230)->id;
    Enemy* e = find(id);
    e->work[0] = 200;  // apex
    e->work[1] = 1;    // to the right
    e->work[2] = 0;    // rising
    e->work[3] = 4;    // speed factor: 5 pixels a tick up or down
    e->work[4] = 0;    // no half pixel carried
    const std::int32_t expected_y[] = {220, 210, 200, 200, 210, 220};
    for (std::int32_t y : expected_y) {
        pass(0, 0, 2);
        EXPECT_EQ(e->y, y);
    }
    EXPECT_EQ(e->x, 430);
    int n = 6;
    while (find(id) && n < 100) {
        pass(0, 0, 2);
        ++n;
    }
    // It reaches 600 in pass 44 and passes it in pass 45.
    EXPECT_EQ(n, 45);
}

// However the ticks fall into passes, a rock flies (factor + 1) pixels a tick up and half that
// across, the odd half pixel carried: here factor 2, 3 pixels a tick, over 30 ticks.
struct RockPaceCase {
    const char* name;
    std::vector<std::int32_t> ticks;  // move_ticks of each pass
};

class RockPace : public EnemyPassTest, public ::testing::WithParamInterface<RockPaceCase> {};

TEST_P(RockPace, FliesByTheTicksThatPassedWhateverThePasses) {
    Enemy* e = spawn(enemy_type::ROCK, 400, 500);
    e->work[0] = 100;  // apex, far above
    e->work[1] = 0;    // to the left
    e->work[2] = 0;    // rising
    e->work[3] = 2;    // speed factor
    e->work[4] = 0;
    for (std::int32_t ticks : GetParam().ticks)
        pass(0, 0, ticks);
    EXPECT_EQ(e->y, 500 - 90);
    EXPECT_EQ(e->x, 400 - 45);
}

INSTANTIATE_TEST_SUITE_P(Passes, RockPace,
                         ::testing::Values(RockPaceCase{.name = "one_tick_each",
                                                        .ticks = std::vector<std::int32_t>(30, 1)},
                                           RockPaceCase{.name = "mostly_none",
                                                        .ticks =
                                                            [] {
                                                                std::vector<std::int32_t> v(300, 0);
                                                                for (int i = 0; i < 300; i += 10)
                                                                    v[i] = 1;
                                                                return v;
                                                            }()},
                                           RockPaceCase{.name = "sixty_a_second",
                                                        .ticks = {3, 4, 3, 3, 4, 3, 3, 4, 3}},
                                           RockPaceCase{.name = "one_slow_pass", .ticks = {30}}),
                         case_names::by_name);

}  // namespace
