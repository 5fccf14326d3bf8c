// Walkers: the legs of walking, standing and firing, the walk-off, the pictures of each type,
// and the hop of floor walkers over columns.
#include <string>
#include <vector>

#include "data/indexes.h"
#include "data/kinds.h"
#include "test_enemy_fixture.h"
#include "tests/support/case_names.h"

namespace {

using case_names::operator<<;

// What a walker looks like after a given pass, counted from 1.
struct WalkerPoint {
    // Number of passes run when the point is checked. The test only runs forward, so the points of
    // a run must be in rising order of pass.
    int pass;
    // leg is compared with the enemy's phase: 1 first walk, 0 first stand, 3 second walk, 2 second
    // stand, 4 walk-off. The numbers do not rise in the order the legs are run.
    std::int32_t leg, x, y;
    int picture;
    // angle 128 is half a turn on Allegro's circle of 256, which turns the shared standing picture
    // upside down for a ceiling walker. mirrored is -1 when set, as in the walk-off to the left.
    std::int32_t angle, mirrored;
    int bullets;
};

struct WalkerRun {
    const char* name;
    std::int32_t type, y;
    std::vector<WalkerPoint> points;
    // The first pass after which the walker is no longer found: from x = 420 in pass 122 it goes
    // 20 a pass to 0 in pass 143, and pass 144 takes it to -20.
    int retired_in_pass;
};

class WalkerLegs : public EnemyPassTest, public ::testing::WithParamInterface<WalkerRun> {
  protected:
    // Walking and standing pictures of different heights show how a floor walker keeps its
    // feet down and a ceiling walker does not.
    void SetUp() override {
        // Walking pictures become 20 high and standing ones 12, so a floor walker at y = 500 has
        // its feet at 520 and must stand at 508.
        for (int walking : {obj::WALKER7_A, obj::WALKER8_A, obj::WALKER9_A, obj::WALKER10_A})
            data.resize_bitmap(walking, 16, 20);
        data.resize_bitmap(obj::WALKER_STAND_A, 24, 12);
        data.resize_bitmap(obj::WALKER_STAND_B, 24, 12);
    }
};

// Scrolled 10 a pass from x = 0: it walks right 410 pixels (41 passes), stands 20 passes,
// fires, walks again, stands, fires, and walks off to the left 20 a pass.
TEST_P(WalkerLegs, WalkStandFireTwiceThenWalkOff) {
    const WalkerRun& r = GetParam();
    place_ship(20, 300);
    const std::int32_t id = spawn(r.type, 0, r.y)->id;
    int n = 0;
    for (const WalkerPoint& p : r.points) {
        while (n < p.pass) {
            pass(0, 10);
            ++n;
        }
        // Looked up afresh by id, so a walker retired too early fails here instead of being read
        // through a stale pointer.
        const Enemy* e = find(id);
        ASSERT_NE(e, nullptr) << "pass " << p.pass;
        EXPECT_EQ(e->phase, p.leg) << "pass " << p.pass;
        EXPECT_EQ(e->x, p.x) << "pass " << p.pass;
        EXPECT_EQ(e->y, p.y) << "pass " << p.pass;
        EXPECT_EQ(e->sprite, pic(p.picture)) << "pass " << p.pass;
        EXPECT_EQ(e->angle, p.angle) << "pass " << p.pass;
        EXPECT_EQ(e->mirrored, p.mirrored) << "pass " << p.pass;
        EXPECT_EQ(bullets_in_flight(), p.bullets) << "pass " << p.pass;
    }
    // The bound of 400 ends the loop for a walker that never retires; n then differs from the
    // expected 144 and the test fails.
    while (find(id) && n < 400) {
        pass(0, 10);
        ++n;
    }
    EXPECT_EQ(n, r.retired_in_pass);
}

// The x values follow from 10 a pass: 410 after 41 passes, drifting back to 220 in pass 60 and 210
// in pass 61, when the first bullet is out. The second walk gives 210 + 41 * 10 = 620 in pass 102,
// the second stand 620 - 20 * 10 = 420 in pass 122.
INSTANTIATE_TEST_SUITE_P(
    FloorAndCeiling, WalkerLegs,
    ::testing::Values(WalkerRun{.name = "floor_carrier",
                                .type = enemy_type::CARRIER_FLOOR_WALKER,
                                .y = 500,
                                .points = {{1, 1, 10, 500, obj::WALKER7_A, 0, 0, 0},
                                           {2, 1, 20, 500, obj::WALKER7_B, 0, 0, 0},
                                           {4, 1, 40, 500, obj::WALKER7_A, 0, 0, 0},
                                           {40, 1, 400, 500, obj::WALKER7_A, 0, 0, 0},
                                           {41, 0, 410, 508, obj::WALKER_STAND_A, 0, 0, 0},
                                           {60, 0, 220, 508, obj::WALKER_STAND_A, 0, 0, 0},
                                           {61, 3, 210, 500, obj::WALKER7_A, 0, 0, 1},
                                           {102, 2, 620, 508, obj::WALKER_STAND_A, 0, 0, 1},
                                           {122, 4, 420, 500, obj::WALKER7_A, 0, -1, 2},
                                           {123, 4, 400, 500, obj::WALKER7_A, 0, -1, 2},
                                           {124, 4, 380, 500, obj::WALKER7_B, 0, -1, 2}},
                                .retired_in_pass = 144},
                      WalkerRun{.name = "floor",
                                .type = enemy_type::FLOOR_WALKER,
                                .y = 500,
                                .points = {{2, 1, 20, 500, obj::WALKER8_B, 0, 0, 0},
                                           {41, 0, 410, 508, obj::WALKER_STAND_B, 0, 0, 0},
                                           {61, 3, 210, 500, obj::WALKER8_A, 0, 0, 1}},
                                .retired_in_pass = 144},
                      WalkerRun{.name = "ceiling",
                                .type = enemy_type::CEILING_WALKER,
                                .y = 60,
                                .points = {{2, 1, 20, 60, obj::WALKER9_B, 0, 0, 0},
                                           {41, 0, 410, 60, obj::WALKER_STAND_B, 128, 0, 0},
                                           {61, 3, 210, 60, obj::WALKER9_A, 0, 0, 1},
                                           {122, 4, 420, 60, obj::WALKER9_A, 0, -1, 2}},
                                .retired_in_pass = 144},
                      WalkerRun{.name = "ceiling_carrier",
                                .type = enemy_type::CARRIER_CEILING_WALKER,
                                .y = 60,
                                .points = {{2, 1, 20, 60, obj::WALKER10_B, 0, 0, 0},
                                           {41, 0, 410, 60, obj::WALKER_STAND_A, 128, 0, 0},
                                           {61, 3, 210, 60, obj::WALKER10_A, 0, 0, 1}},
                                .retired_in_pass = 144}),
    case_names::by_name);

TEST_F(EnemyPassTest, WalkerFiresFromTheTopCentreOfItsStandingPicture) {
    data.resize_bitmap(obj::WALKER_STAND_A, 24, 12);
    place_ship(20, 300);
    Enemy* e = spawn(enemy_type::CARRIER_FLOOR_WALKER, 0, 500);
    for (int n = 0; n < 60; ++n)
        pass(0, 10);
    // Read before the firing pass, because that pass already returns the walker to its walking
    // picture and walking y.
    const std::int32_t standing_y = e->y;
    pass(0, 10);
    ASSERT_EQ(bullets_in_flight(), 1);
    // The walker is at x = 210 after the pass, and 12 is half the standing picture's width of 24.
    EXPECT_EQ(state->enemy_bullets[0].x, 210 + 12);
    EXPECT_EQ(state->enemy_bullets[0].y, standing_y);
}

struct HopCase {
    const char* name;
    std::int32_t type, y;
    std::int32_t box_y, box_h;
    std::vector<std::int32_t> y_after_pass;  // passes 4 to 13
};

class WalkerHop : public EnemyPassTest, public ::testing::WithParamInterface<HopCase> {
  protected:
    void SetUp() override {
        // Only the floor carrier's pictures are made 20 high; the floor walker's stay at 16, which
        // gives the two cases different hop tops.
        data.resize_bitmap(obj::WALKER7_A, 16, 20);
        data.resize_bitmap(obj::WALKER7_B, 16, 20);
    }
};

// A column's box 30 wide at x = 100 scrolls toward the walker 10 a pass while the walker
// walks into it 10 a pass; they meet in pass 5 and part in pass 7.
TEST_P(WalkerHop, FloorWalkersHopOverAColumnAndCeilingWalkersNever) {
    const HopCase& c = GetParam();
    place_ship(20, 300);
    state->obstacle_boxes[0] = {100, c.box_y, 30, c.box_h};
    Enemy* e = spawn(c.type, 0, c.y);
    for (int n = 0; n < 3; ++n)
        pass(0, 10);
    std::vector<std::int32_t> seen;
    // After pass 4 the walker covers x 40 to 56 and the box starts at 60, so the first y recorded
    // is still the ground; in pass 5 both are at 50.
    for (int n = 4; n <= 13; ++n) {
        pass(0, 10);
        seen.push_back(e->y);
    }
    EXPECT_EQ(seen, c.y_after_pass);
}

// A hop runs on to its top after walker and box have parted in pass 7. The floor walker's fourth
// step would reach 420 and is held at 424, and its last step down from 484 is held at 500 instead
// of 504.
INSTANTIATE_TEST_SUITE_P(
    AllWalkers, WalkerHop,
    ::testing::Values(
        // Hop top: box top - 20 - 10 = 420; up 20 a pass, clamped, then down to the ground.
        HopCase{.name = "floor_carrier_hops",
                .type = enemy_type::CARRIER_FLOOR_WALKER,
                .y = 500,
                .box_y = 450,
                .box_h = 150,
                .y_after_pass = {500, 480, 460, 440, 420, 440, 460, 480, 500, 500}},
        // A 16 pixel high picture: hop top 424.
        HopCase{.name = "floor_walker_hops",
                .type = enemy_type::FLOOR_WALKER,
                .y = 500,
                .box_y = 450,
                .box_h = 150,
                .y_after_pass = {500, 480, 460, 440, 424, 444, 464, 484, 500, 500}},
        HopCase{.name = "ceiling_walker_stays",
                .type = enemy_type::CEILING_WALKER,
                .y = 20,
                .box_y = 0,
                .box_h = 150,
                .y_after_pass = std::vector<std::int32_t>(10, 20)},
        HopCase{.name = "ceiling_carrier_stays",
                .type = enemy_type::CARRIER_CEILING_WALKER,
                .y = 20,
                .box_y = 0,
                .box_h = 150,
                .y_after_pass = std::vector<std::int32_t>(10, 20)}),
    case_names::by_name);

TEST_F(EnemyPassTest, AStandingWalkerOnAColumnHopsOnlyOnceItWalksAgain) {
    place_ship(20, 300);
    Enemy* e = spawn(enemy_type::FLOOR_WALKER, 0, 500);
    for (int n = 0; n < 45; ++n)
        pass(0, 10);
    ASSERT_EQ(e->phase, 0);
    // Standing, it drifts with the landscape exactly as the box does.
    state->obstacle_boxes[0] = {e->x, 400, 30, 200};
    // Pass 61 is included: it changes the leg to 3 but does not lift the walker yet. The first 20
    // pixels of the hop come in pass 62, while the two still overlap.
    for (int n = 46; n <= 61; ++n) {
        pass(0, 10);
        ASSERT_EQ(e->y, 500) << "pass " << n;
    }
    ASSERT_EQ(e->phase, 3);
    pass(0, 10);
    EXPECT_EQ(e->y, 480);
}

TEST_F(EnemyPassTest, WalkersStandStillWhileTheScrollIsHalted) {
    place_ship(20, 300);
    Enemy* e = spawn(enemy_type::FLOOR_WALKER, 0, 500);
    for (int n = 0; n < 50; ++n)
        pass(7, 10);
    // A copy, since e points at the live record and would otherwise be compared with itself.
    const Enemy before = *e;
    // Far more passes than the 20 a stand takes at 10 a pass, so a stand counted in passes rather
    // than in scroll would end here and fire.
    for (int n = 0; n < 500; ++n)
        pass(7, 0);
    EXPECT_EQ(e->x, before.x);
    EXPECT_EQ(e->y, before.y);
    EXPECT_EQ(e->phase, before.phase);
    EXPECT_EQ(e->work[2], before.work[2]);
    EXPECT_EQ(bullets_in_flight(), 0);
}

}  // namespace
