// The boss: entering to its post, indestructible until it stands there, its moves up and
// down, its pause, its volleys of four in order and place, and its projectiles.
#include <cstdlib>
#include <string>

#include "data/indexes.h"
#include "data/kinds.h"
#include "test_enemy_fixture.h"
#include "tests/support/case_names.h"

namespace {

using case_names::operator<<;

// A 100 x 90 boss on a 600 high screen above a 40 high panel: its post is x = 670 and its
// lowest top edge y = 470. Its projectiles are 10 x 6.
class BossTest : public EnemyPassTest {
  protected:
    // The lowest top edge is 600 - 40 - 90 = 470, so the sizes set here are behind the numbers in
    // the tests below and have to be changed together with them.
    void SetUp() override {
        data.resize_bitmap(obj::BOSS, 100, 90);
        data.resize_bitmap(obj::HUD_PANEL, 800, 40);
        data.resize_bitmap(obj::BOSS_SHOT, 10, 6);
        place_ship(20, 292);  // the ship's centre at 300
    }
};

// Compared with the plain number in e->phase, so the order has to match the numbering the boss
// code uses.
enum Phase { ENTERING, UP, DOWN, PAUSE, VOLLEY };

// 22 passes of 10 bring the boss from 900 to 680, still short of its post. The last pass scrolls
// 15, which would reach 665, and it is held at 670. That same pass makes it destructible and sets
// the volley phase, but the shots come in a later pass.
TEST_F(BossTest, EntersToItsPostAndOnlyThenBecomesDestructible) {
    Enemy* e = spawn(enemy_type::BOSS, 900, 200);
    for (int n = 1; n <= 22; ++n) {
        pass(0, 10);
        ASSERT_EQ(e->destructible, 0) << "pass " << n;
        ASSERT_EQ(e->phase, ENTERING) << "pass " << n;
    }
    EXPECT_EQ(e->x, 680);
    pass(0, 0);
    EXPECT_EQ(e->x, 680) << "no entering while the scroll is halted";
    pass(0, 15);
    EXPECT_EQ(e->x, 670);
    EXPECT_EQ(e->destructible, -1);
    EXPECT_EQ(e->phase, VOLLEY);
    EXPECT_EQ(count(enemy_type::BOSS_SHOT), 0);
}

// The change of phase belongs to the move that reaches the post. A boss that starts at 670 or
// further left makes no such move, so it stays in ENTERING however many passes go by.
TEST_F(BossTest, SpawnedAtOrLeftOfItsPostItStaysPutAndIndestructible) {
    for (std::int32_t x : {670, 500}) {
        Enemy* e = spawn(enemy_type::BOSS, x, 200);
        for (int n = 0; n < 100; ++n)
            pass(0, 10);
        EXPECT_EQ(e->x, x);
        EXPECT_EQ(e->y, 200);
        EXPECT_EQ(e->phase, ENTERING);
        EXPECT_EQ(e->destructible, 0);
    }
}

struct VolleyCase {
    const char* name;
    std::int32_t boss_y;
    Phase next;
};

class BossVolley : public BossTest, public ::testing::WithParamInterface<VolleyCase> {};

// The ship's centre is at 300; the boss's centre is 45 below its top edge.
TEST_P(BossVolley, FiresFourTopToBottomThenMovesTowardTheShip) {
    // Starts in the volley phase at the post, skipping the entry. The pass has a scroll of 0, so
    // firing does not wait for the scroll as the moves do.
    const VolleyCase& c = GetParam();
    Enemy* e = spawn(enemy_type::BOSS, 670, c.boss_y);
    e->phase = VOLLEY;
    e->work[0] = 0;
    std::srand(23);
    // Foretells the distance, 150 to 349, by drawing from the same seed. It matches as long as the
    // travel is the first number the pass draws; another rand() call before it would break this
    // test.
    const std::int32_t travel = std::rand() % 200 + 150;
    std::srand(23);
    pass(0, 0);
    EXPECT_EQ(e->phase, c.next);
    EXPECT_EQ(e->work[1], travel);
    ASSERT_EQ(count(enemy_type::BOSS_SHOT), 4);
    const std::int32_t y = c.boss_y;
    // For a boss at y 200: (690, 220), (670, 230), (670, 254) and (690, 264). The 6 is the shot's
    // height, which makes the places mirror each other: the outer shots lie 20 inside the top and
    // bottom edges, the inner ones 30.
    const std::int32_t expected[4][2] = {
        {690, y + 20}, {670, y + 30}, {670, y + 60 - 6}, {690, y + 90 - 6 - 20}};
    // The shots are expected directly behind the boss in the list, in the order top to bottom.
    const Enemy* shot = e->next;
    for (const auto& place : expected) {
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->type, enemy_type::BOSS_SHOT);
        EXPECT_EQ(shot->x, place[0]);
        EXPECT_EQ(shot->y, place[1]);
        shot = shot->next;
    }
}

// The boss's centres are 245, 300 and 301 against the ship's 300. Level counts as down, so the
// choice turns between y 255 and 256.
INSTANTIATE_TEST_SUITE_P(
    ShipPlaces, BossVolley,
    ::testing::Values(VolleyCase{.name = "ship_below_goes_down", .boss_y = 200, .next = DOWN},
                      VolleyCase{.name = "centres_level_goes_down", .boss_y = 255, .next = DOWN},
                      VolleyCase{.name = "ship_above_goes_up", .boss_y = 256, .next = UP}),
    case_names::by_name);

// One entry of y_after and phase_after per pass of 10. The two have to be equally long, as y_after
// sets the number of passes.
struct MoveCase {
    const char* name;
    Phase phase;
    std::int32_t y, travel;
    std::vector<std::int32_t> y_after;
    std::vector<int> phase_after;
};

class BossMoves : public BossTest, public ::testing::WithParamInterface<MoveCase> {};

// The travel left is kept in work[1] and falls with the moves: 35 gives 25, 15, 5, -5, and below 0
// the pause begins. The pause then counts the same field up by the scroll, 5, 15, 25, 35, 45, and
// past 40 the volley is due, in the ninth pass.
TEST_P(BossMoves, TravelsItsDistanceTurnsAtTheEdgesAndPausesBeforeTheNextVolley) {
    const MoveCase& c = GetParam();
    Enemy* e = spawn(enemy_type::BOSS, 670, c.y);
    e->phase = c.phase;
    e->work[0] = 0;
    e->work[1] = c.travel;
    std::vector<std::int32_t> ys;
    std::vector<int> phases;
    for (std::size_t n = 0; n < c.y_after.size(); ++n) {
        pass(0, 10);
        ys.push_back(e->y);
        phases.push_back(e->phase);
    }
    EXPECT_EQ(ys, c.y_after);
    EXPECT_EQ(phases, c.phase_after);
}

// At the top, 5 - 10 would be -5, so the boss is put at 0 and turns. At the bottom, arriving at
// exactly 470 does not turn it yet: the next pass would go to 480, is held at 470 and turns it
// there.
INSTANTIATE_TEST_SUITE_P(
    Legs, BossMoves,
    ::testing::Values(
        // 35 to travel: below 0 after four moves; the pause counts up from -5 past 40.
        MoveCase{.name = "up_then_pause_then_volley",
                 .phase = UP,
                 .y = 300,
                 .travel = 35,
                 .y_after = {290, 280, 270, 260, 260, 260, 260, 260, 260},
                 .phase_after = {UP, UP, UP, PAUSE, PAUSE, PAUSE, PAUSE, PAUSE, VOLLEY}},
        MoveCase{.name = "up_to_the_top_turns_down",
                 .phase = UP,
                 .y = 15,
                 .travel = 100,
                 .y_after = {5, 0, 10},
                 .phase_after = {UP, DOWN, DOWN}},
        MoveCase{.name = "down_to_the_lowest_turns_up",
                 .phase = DOWN,
                 .y = 460,
                 .travel = 100,
                 .y_after = {470, 470, 460},
                 .phase_after = {DOWN, UP, UP}}),
    case_names::by_name);

// The moves are measured in scroll, so passes without any use up neither the distance nor the
// pause, and no volley comes due.
TEST_F(BossTest, HoldsStillWhileTheScrollIsHalted) {
    Enemy* e = spawn(enemy_type::BOSS, 670, 300);
    e->phase = DOWN;
    e->work[0] = 0;
    e->work[1] = 100;
    for (int n = 0; n < 100; ++n)
        pass(9, 0);
    EXPECT_EQ(e->y, 300);
    EXPECT_EQ(e->phase, DOWN);
    EXPECT_EQ(count(enemy_type::BOSS_SHOT), 0);
}

// Twice 13 takes the shot from 10 to -16, where it still exists, and a pass without scroll leaves
// it there. One more step of 2 removes it. The id is kept instead of the pointer because a removed
// enemy must not be looked at.
TEST_F(EnemyPassTest, BossProjectileFliesLeftTwiceTheScrollAndLeaves) {
    const std::int32_t id = spawn(enemy_type::BOSS_SHOT, 10, 300)->id;
    pass(0, 13);
    ASSERT_NE(find(id), nullptr);
    EXPECT_EQ(find(id)->x, -16);
    pass(0, 0);
    ASSERT_NE(find(id), nullptr);
    pass(0, 1);
    EXPECT_EQ(find(id), nullptr);
}

}  // namespace
