// The enemies that fly by the enemy clock: the loopers' legs and spin, the homing flyer and
// the bobbing flyer's turning lines and pictures.
#include <string>
#include <vector>

#include "data/indexes.h"
#include "data/kinds.h"
#include "test_enemy_fixture.h"
#include "tests/support/case_names.h"

namespace {

using case_names::operator<<;

// A leg change: the pass (counted from 1) after which the looper stood in `leg` at (x, y).
struct LegChange {
    int pass;
    std::int32_t leg, x, y;
};

struct LooperPath {
    const char* name;
    std::int32_t type, x, y, ship_y;
    std::vector<LegChange> changes;
    // The pass in which the record is freed, and so the last one the test runs. In the first case
    // leg 5 starts at x 400 after pass 30; twenty more passes bring the looper to 800, still
    // alive, and the next takes it to 820, so it is gone in pass 51.
    int retired_in_pass;
};

class LooperLegs : public EnemyPassTest, public ::testing::WithParamInterface<LooperPath> {};

// Every pass has t = 10, so each move is 20 pixels on each axis.
TEST_P(LooperLegs, ChangeLegWhereTheyShouldAndRetireAtTheirEdge) {
    const LooperPath& p = GetParam();
    place_ship(20, p.ship_y);
    // Only the id is kept. The pass that retires the looper frees its record, so a pointer held
    // across passes would dangle; find() walks the current list instead.
    const std::int32_t id = spawn(p.type, p.x, p.y)->id;
    std::vector<LegChange> seen;
    // Starting from 0 means the opening leg is not recorded as a change; the first entry is the
    // move to leg 1.
    std::int32_t leg = 0;
    int n = 0;
    // The cap of 200 passes ends the loop for a looper that never retires; the pass count below
    // then fails instead of the test hanging.
    while (find(id) && n < 200) {
        pass(10, 3);
        ++n;
        const Enemy* e = find(id);
        // The record may have gone in this very pass, so it is checked for null before its phase
        // is read. Only the state after a whole pass is seen.
        if (e && e->phase != leg) {
            leg = e->phase;
            seen.push_back({n, e->phase, e->x, e->y});
        }
    }
    // This has to stop the test, since the loop below indexes the expected changes by the number
    // seen and would read past their end if more were seen.
    ASSERT_EQ(seen.size(), p.changes.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].pass, p.changes[i].pass) << "change " << i;
        EXPECT_EQ(seen[i].leg, p.changes[i].leg) << "change " << i;
        EXPECT_EQ(seen[i].x, p.changes[i].x) << "change " << i;
        EXPECT_EQ(seen[i].y, p.changes[i].y) << "change " << i;
    }
    EXPECT_EQ(n, p.retired_in_pass);
}

// At 20 pixels a pass the riser flies left for 3 passes (x 400 to 340), right and up for 2 (to
// 380, 360), then left for 12 (to 140). There the ship's height chooses leg 3, toward the ship and
// followed by leg 5 level with it, or leg 4, away from it. On leg 4 the riser gets from y 360 to 0
// in 18 passes and is freed in the next, pass 36; the diver gets from 180 to 600 in 21 and is
// freed in pass 43.
INSTANTIATE_TEST_SUITE_P(
    BothLoopers, LooperLegs,
    ::testing::Values(
        // The ship above a rising looper in its second turn: it climbs to the ship's height,
        // then flies straight right until it passes the screen's right edge.
        LooperPath{
            .name = "rising_chases_the_ship_above",
            .type = enemy_type::RISING_LOOPER,
            .x = 400,
            .y = 400,
            .ship_y = 100,
            .changes = {{3, 1, 340, 400}, {5, 2, 380, 360}, {17, 3, 140, 360}, {30, 5, 400, 100}},
            .retired_in_pass = 51},
        LooperPath{.name = "rising_climbs_away_from_the_ship_below",
                   .type = enemy_type::RISING_LOOPER,
                   .x = 400,
                   .y = 400,
                   .ship_y = 500,
                   .changes = {{3, 1, 340, 400}, {5, 2, 380, 360}, {17, 4, 140, 360}},
                   .retired_in_pass = 36},
        LooperPath{
            .name = "diving_chases_the_ship_below",
            .type = enemy_type::DIVING_LOOPER,
            .x = 400,
            .y = 100,
            .ship_y = 500,
            .changes = {{3, 1, 340, 100}, {7, 2, 420, 180}, {21, 3, 140, 180}, {37, 5, 460, 500}},
            .retired_in_pass = 55},
        LooperPath{.name = "diving_dives_away_from_the_ship_above",
                   .type = enemy_type::DIVING_LOOPER,
                   .x = 400,
                   .y = 100,
                   .ship_y = 50,
                   .changes = {{3, 1, 340, 100}, {7, 2, 420, 180}, {21, 4, 140, 180}},
                   .retired_in_pass = 43}),
    case_names::by_name);

TEST_F(EnemyPassTest, RisingLooperRewindsItsSpinAtZeroOrBelowAndDivingOnlyAtZero) {
    // Starting far to the right keeps both loopers alive through all 14 passes, which matters
    // because find() is dereferenced below without a null check.
    const std::int32_t riser = spawn(enemy_type::RISING_LOOPER, 790, 300)->id;
    const std::int32_t diver = spawn(enemy_type::DIVING_LOOPER, 790, 300)->id;
    pass(10, 0);
    // The spin is rewound to 256 before the pass takes off its 20, which gives 236.
    EXPECT_EQ(find(riser)->angle, 236);
    EXPECT_EQ(find(diver)->angle, 236);
    // Twelve passes of 20 take 240 from 236, which steps over 0 and lands on -4, the value that
    // tells the two rules apart.
    for (int i = 0; i < 12; ++i)
        pass(10, 0);
    EXPECT_EQ(find(riser)->angle, -4);
    EXPECT_EQ(find(diver)->angle, -4);
    pass(10, 0);
    EXPECT_EQ(find(riser)->angle, 236);
    // The diver does not rewind from -4, as it is not exactly 0, and goes on down by 20.
    EXPECT_EQ(find(diver)->angle, -24);
}

struct HomingCase {
    const char* name;
    std::int32_t ship_y, enemy_clock;
    std::int32_t x, y, angle;  // after one pass from (500, 300)
};

class HomingFlyer : public EnemyPassTest, public ::testing::WithParamInterface<HomingCase> {};

TEST_P(HomingFlyer, TurnsTowardTheShipAndSpeedsUpOnceLevelWithIt) {
    const HomingCase& c = GetParam();
    place_ship(20, c.ship_y);
    Enemy* e = spawn(enemy_type::HOMING_FLYER, 500, 300);
    // An angle that no turn produces, so a pass that leaves the angle alone can be told from one
    // that sets it to 0, 32 or 96.
    e->angle = 7;
    pass(c.enemy_clock, 0);
    EXPECT_EQ(e->x, c.x);
    EXPECT_EQ(e->y, c.y);
    EXPECT_EQ(e->angle, c.angle);
}

// With a clock of 5 the flyer moves 5 pixels on each axis while the ship is a full step or more
// away. At 3 pixels it takes the ship's height exactly and flies 10 to the left instead. The
// comparison is strict: at 5 pixels it still turns and flies at the slow pace. With a clock of 0
// the distance of 0 is not less than the step of 0, so nothing changes, not even the angle.
INSTANTIATE_TEST_SUITE_P(ShipPlaces, HomingFlyer,
                         ::testing::Values(HomingCase{.name = "ship_far_above",
                                                      .ship_y = 100,
                                                      .enemy_clock = 5,
                                                      .x = 495,
                                                      .y = 295,
                                                      .angle = 32},
                                           HomingCase{.name = "ship_far_below",
                                                      .ship_y = 400,
                                                      .enemy_clock = 5,
                                                      .x = 495,
                                                      .y = 305,
                                                      .angle = 96},
                                           HomingCase{.name = "ship_within_one_step",
                                                      .ship_y = 303,
                                                      .enemy_clock = 5,
                                                      .x = 490,
                                                      .y = 303,
                                                      .angle = 0},
                                           HomingCase{.name = "ship_exactly_one_step_away",
                                                      .ship_y = 305,
                                                      .enemy_clock = 5,
                                                      .x = 495,
                                                      .y = 305,
                                                      .angle = 96},
                                           HomingCase{.name = "level_with_a_stopped_clock",
                                                      .ship_y = 300,
                                                      .enemy_clock = 0,
                                                      .x = 500,
                                                      .y = 300,
                                                      .angle = 7}),
                         case_names::by_name);

TEST_F(EnemyPassTest, FlyersLeaveOnTheLeftOnceWhollyPastTheEdge) {
    const std::int32_t homing = spawn(enemy_type::HOMING_FLYER, -10, 300)->id;
    const std::int32_t bobber = spawn(enemy_type::BOBBER, -7, 300)->id;
    // Level with the ship, the homing flyer moves 2 pixels a tick, hence 6 and then 2 below.
    place_ship(20, 300);
    pass(3, 0);  // homing: -16, bobber: -7 - 3.9 = -10, 0.9 carried
    ASSERT_NE(find(homing), nullptr);
    ASSERT_NE(find(bobber), nullptr);
    pass(1, 0);  // homing: -18, bobber: 0.9 + 1.3 = 2.2 more, -12
    EXPECT_EQ(find(homing), nullptr);
    ASSERT_NE(find(bobber), nullptr);
    EXPECT_EQ(find(bobber)->x, -12);
    pass(3, 0);  // bobber: 0.2 + 3.9, -16: not yet wholly past
    ASSERT_NE(find(bobber), nullptr);
    // The carried 0.1 and the new 1.3 give one whole pixel. At -16 a flyer is still kept; at -17
    // it is freed.
    pass(1, 0);  // bobber: -17
    EXPECT_EQ(find(bobber), nullptr);
}

struct BobberPoint {
    // Counted from the spawn, not from the previous point, so the points must be listed in rising
    // order.
    int pass;
    std::int32_t y;
    int picture;
};

// With t = 7 the flyer climbs from 300 to its top line at 240, clamps there, dives to its
// bottom line at 360, clamps there, and turns up again; the pictures follow the distance from
// the line it last turned at.
TEST_F(EnemyPassTest, BobberTurnsExactlyAtItsLinesAndShowsItsDistanceFromThem) {
    // The pointer can be held across passes here, because the flyer ends at x 246, well short of
    // the left edge where it would be freed.
    Enemy* e = spawn(enemy_type::BOBBER, 500, 300);
    // At pass 9 the climb from 244 would reach 237 and is held at 240; the 3 pixels cut off are
    // not added to the dive, which is at 247 a pass later. The two middle pictures swap order with
    // the direction: BOBBER_2 then BOBBER_3 when climbing, BOBBER_3 then BOBBER_2 when diving.
    const BobberPoint points[] = {
        {.pass = 1, .y = 293, .picture = obj::BOBBER_2},
        {.pass = 3, .y = 279, .picture = obj::BOBBER_3},
        {.pass = 6, .y = 258, .picture = obj::BOBBER_NEAR},
        {.pass = 8, .y = 244, .picture = obj::BOBBER_NEAR},
        {.pass = 9, .y = 240, .picture = obj::BOBBER_NEAR},
        {.pass = 10, .y = 247, .picture = obj::BOBBER_FAR},
        {.pass = 17, .y = 296, .picture = obj::BOBBER_FAR},
        {.pass = 18, .y = 303, .picture = obj::BOBBER_3},
        {.pass = 21, .y = 324, .picture = obj::BOBBER_2},
        {.pass = 24, .y = 345, .picture = obj::BOBBER_NEAR},
        {.pass = 27, .y = 360, .picture = obj::BOBBER_NEAR},
        {.pass = 28, .y = 353, .picture = obj::BOBBER_FAR},
    };
    int done = 0;
    for (const BobberPoint& p : points) {
        while (done < p.pass) {
            pass(7, 0);
            ++done;
        }
        EXPECT_EQ(e->y, p.y) << "pass " << p.pass;
        // Compares bitmap pointers, not pixels: the sprite must be the very object in the fixture
        // datafile.
        EXPECT_EQ(e->sprite, pic(p.picture)) << "pass " << p.pass;
    }
    // 1.3 x 7 is 9.1 a pass: 254.8 pixels in 28 passes, the fraction carried.
    EXPECT_EQ(e->x, 500 - 254);
}

// 1.3 pixels a tick however the enemy clock falls into passes: 260 in a second of 200 ticks.
struct BobberPaceCase {
    const char* name;
    // The product of the two must be 200 in each case, as the final check expects 260 pixels.
    std::int32_t ticks_a_pass, passes;
};

class BobberPace : public EnemyPassTest, public ::testing::WithParamInterface<BobberPaceCase> {};

TEST_P(BobberPace, FliesThirteenTenthsOfAPixelATick) {
    const BobberPaceCase& c = GetParam();
    Enemy* e = spawn(enemy_type::BOBBER, 700, 300);
    for (int n = 0; n < c.passes; ++n) {
        pass(c.ticks_a_pass, 0);
        // Never behind the time gone by, never a whole pixel ahead of it.
        const std::int32_t tenths = 13 * c.ticks_a_pass * (n + 1);
        // Integer division drops the unfinished pixel: at 5 ticks a pass, 65 tenths move it 6
        // pixels and 130 move it 13. Dropping the fraction in each pass instead of carrying it
        // would give 12 by then. The check stops at the first pass that drifts.
        ASSERT_EQ(e->x, 700 - tenths / 10) << "pass " << n;
    }
    EXPECT_EQ(e->x, 700 - 260);
}

// One tick a pass is the hardest on the carry, since 0.3 is left over from the very first pass;
// forty ticks move a whole 52 pixels and leave nothing to carry.
INSTANTIATE_TEST_SUITE_P(
    Passes, BobberPace,
    ::testing::Values(BobberPaceCase{.name = "one_tick", .ticks_a_pass = 1, .passes = 200},
                      BobberPaceCase{.name = "two_ticks", .ticks_a_pass = 2, .passes = 100},
                      BobberPaceCase{.name = "five_ticks", .ticks_a_pass = 5, .passes = 40},
                      BobberPaceCase{.name = "forty_ticks", .ticks_a_pass = 40, .passes = 5}),
    case_names::by_name);

}  // namespace
