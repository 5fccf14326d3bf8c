// Laser beams: growing out of the shooter, detaching at the level's length, flying with the
// shooter's height, going through several enemies, and the level changing under a beam.
#include "data/flags.h"
#include "test_weapons_fixture.h"

#include "tests/support/case_names.h"
#include "weapons/lasers.h"

namespace {

using case_names::operator<<;

// The ship at (20, 292), 16 x 16: the beam leaves at x 36 on the centre line y 300.
constexpr std::int32_t EMITTER_X = 36;
constexpr std::int32_t CENTRE_Y = 300;

class LaserBeam : public WeaponsTest {
  protected:
    LaserBeam() {
        state->plain_shot = 0;
        state->laser_level = 1;
        state->lasers[0] = {YES, 0, 0, 0, 0, FIRST_STRIKE_REST};
        beam = makecol8(0, 0, 200);
    }
    void run(std::int32_t d) {
        clear_to_color(frame, 0);
        update_lasers(state, step(d));
    }
    // Whether the three rows of the beam are lit from x0 to x1 and dark just past both ends.
    bool drawn(std::int32_t x0, std::int32_t x1, std::int32_t centre = CENTRE_Y) {
        for (std::int32_t y = centre - 1; y <= centre + 1; ++y) {
            if (getpixel(frame, x0, y) != beam || getpixel(frame, x1, y) != beam)
                return false;
            if (getpixel(frame, x0 - 1, y) == beam || getpixel(frame, x1 + 1, y) == beam)
                return false;
        }
        return getpixel(frame, x0, centre - 2) != beam && getpixel(frame, x0, centre + 2) != beam;
    }
    const LaserSlot& laser() const { return state->lasers[0]; }
    int beam = 0;
};

TEST_F(LaserBeam, GrowsFromTheShipThenDetachesAndFliesAtTheLevelsLength) {
    run(60);
    EXPECT_EQ(laser().length, 60);
    EXPECT_EQ(laser().tail_x, 0);
    EXPECT_TRUE(drawn(EMITTER_X, EMITTER_X + 60));
    run(90);
    EXPECT_EQ(laser().length, 150);
    EXPECT_EQ(laser().tail_x, 0);
    // Passing the maximum it leaves the emitter and at once moves on by the step.
    run(6);
    EXPECT_EQ(laser().length, 150);
    EXPECT_EQ(laser().tail_x, EMITTER_X + 6);
    // It struck in this frame: the next strike reaches back to here.
    EXPECT_EQ(laser().prev_tail_x, EMITTER_X + 6);
    EXPECT_TRUE(drawn(EMITTER_X + 6, EMITTER_X + 156));
    // Detached, it follows its shooter's height but not its x.
    state->ship_x += 40;
    state->ship_y -= 100;
    run(30);
    EXPECT_EQ(laser().tail_x, EMITTER_X + 36);
    EXPECT_TRUE(drawn(EMITTER_X + 36, EMITTER_X + 186, CENTRE_Y - 100));
    EXPECT_EQ(laser().active, YES);
}

TEST_F(LaserBeam, ReachesThreeHundredAtLevelTwoAndIsFreedPastTheRightEdge) {
    state->laser_level = 2;
    run(300);
    EXPECT_EQ(laser().tail_x, 0);
    run(3);
    EXPECT_EQ(laser().length, 300);
    EXPECT_EQ(laser().tail_x, EMITTER_X + 3);
    state->lasers[0].tail_x = 797;
    run(3);
    EXPECT_EQ(laser().active, YES);
    run(3);
    EXPECT_EQ(laser().active, 0);
}

// A frame with no fine travel leaves a flying beam where it flies, striking nothing; the next
// strike covers the path from where its tail stood at the last one.
TEST_F(LaserBeam, WithNoStepAFlyingBeamStandsWhereItFliesAndStrikesNothing) {
    state->lasers[0] = {YES, 400, 394, 150, 150, FIRST_STRIKE_REST};
    Enemy* at_emitter = spawn(EMITTER_X + 20, CENTRE_Y - 8, 5);
    Enemy* behind_the_tail = spawn(382, CENTRE_Y - 8, 5);
    run(0);
    EXPECT_TRUE(drawn(400, 550));
    EXPECT_EQ(laser().tail_x, 400);
    EXPECT_EQ(behind_the_tail->hp, 5);
    run(3);
    EXPECT_TRUE(drawn(403, 553));
    EXPECT_EQ(at_emitter->hp, 5);
    EXPECT_EQ(behind_the_tail->hp, 4);
    EXPECT_EQ(laser().prev_tail_x, 403);
}

// The beam strikes once for each 25 of fine travel, however the travel falls into frames.
struct StrikeCase {
    const char* name;
    std::int32_t travel, frames;
};

class LaserStrikes : public LaserBeam, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(LaserStrikes, StrikeOnceForEachSixtiethOfASecondOfTravel) {
    Enemy* e = spawn(EMITTER_X + 1, CENTRE_Y - 8, 100);
    for (std::int32_t n = 0; n < GetParam().frames; ++n)
        run(GetParam().travel);
    // 75 of travel: strikes with the first 3 of it, then at 28 and 53.
    EXPECT_EQ(e->hp, 97);
    EXPECT_EQ(laser().tail_x, 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, LaserStrikes,
                         ::testing::Values(StrikeCase{"fine_tick_by_fine_tick", 3, 25},
                                           StrikeCase{"sixty_a_second", 15, 5},
                                           StrikeCase{"one_slow_frame", 75, 1}),
                         case_names::by_name);

TEST_F(LaserBeam, TheSecondLevelBoughtInFlightRegrowsTheBeamFromItsEmitter) {
    state->lasers[0] = {YES, 400, 394, 150, 150, 0};
    state->laser_level = 2;
    run(90);
    EXPECT_EQ(laser().length, 240);
    EXPECT_EQ(laser().tail_x, 400);
    EXPECT_TRUE(drawn(EMITTER_X, EMITTER_X + 240));
    run(90);
    EXPECT_EQ(laser().length, 300);
    EXPECT_EQ(laser().tail_x, 490);
    EXPECT_TRUE(drawn(490, 790));
    // It struck in this frame: the next strike reaches back to here.
    EXPECT_EQ(laser().prev_tail_x, 490);
}

TEST_F(LaserBeam, TheDoubleBoughtInFlightLeavesAZeroLengthBeamThatStillHits) {
    state->lasers[0] = {YES, 400, 394, 150, 150, FIRST_STRIKE_REST};
    state->laser_level = 0;
    state->double_shot = YES;
    Enemy* e = spawn(405, CENTRE_Y - 8, 5);
    run(6);
    EXPECT_EQ(laser().length, 0);
    EXPECT_EQ(laser().tail_x, 406);
    EXPECT_TRUE(drawn(406, 406));
    // Damage at laser level 0 is that of the second level.
    EXPECT_EQ(e->hp, 3);
}

// A frame of 150 fine ticks (100 ms) strikes six times.
TEST_F(LaserBeam, OneBeamDamagesEveryEnemyOnItAndStopsOnlyAtAnIndestructibleOne) {
    Enemy* a = spawn(60, CENTRE_Y - 8, 10);
    Enemy* b = spawn(90, CENTRE_Y, 1);
    Enemy* c = spawn(120, CENTRE_Y - 15, 10);
    Enemy* above = spawn(100, CENTRE_Y - 17, 3);
    run(150);
    EXPECT_EQ(a->hp, 4);
    EXPECT_EQ(b->id, EXPLOSION_START);
    EXPECT_EQ(c->hp, 4);
    EXPECT_EQ(above->hp, 3);
    EXPECT_EQ(state->score, 100);
    EXPECT_EQ(laser().active, YES);

    Enemy* wall = spawn(170, CENTRE_Y - 8, 3);
    wall->destructible = 0;
    run(6);
    EXPECT_EQ(wall->hp, 3);
    EXPECT_EQ(laser().active, 0);
}

// The strike that meets something the beam cannot harm frees it, and a slow frame's later
// strikes are not made: what the beam covered with it is struck once.
TEST_F(LaserBeam, ABeamFreedInASlowFrameStrikesNoMore) {
    Enemy* wall = spawn(60, CENTRE_Y - 8, 3);
    wall->destructible = 0;
    Enemy* beside = spawn(90, CENTRE_Y - 8, 10);
    run(150);
    EXPECT_EQ(laser().active, 0);
    EXPECT_EQ(wall->hp, 3);
    EXPECT_EQ(beside->hp, 9);
}

TEST_F(LaserBeam, AnOptionsBeamLeavesFromItsTrailEntrySizedByItsFirstPicture) {
    data.resize_bitmap(obj::OPTION_A, 12, 8);
    state->option_count = 1;
    state->option_trail_index[0] = 42;
    state->trail[42] = {200, 100};
    state->lasers[0].active = FREE_LASER;
    state->lasers[1] = {YES, 0, 0, 0, 0, FIRST_STRIKE_REST};
    run(30);
    EXPECT_TRUE(drawn(212, 242, 104));
}

}  // namespace
