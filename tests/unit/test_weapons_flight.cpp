// Shots and missiles in flight: drawn where they stand, then moved by the frame's step; the
// floor missiles land on and slide along; leaving the screen.
#include "data/flags.h"
#include "test_weapons_fixture.h"

#include "tests/support/case_names.h"
#include "weapons/firing.h"
#include "weapons/missiles.h"
#include "weapons/shots.h"

namespace {

using case_names::operator<<;

// 600 less the missile, the HUD panel and the floor piece, all 16 high in the fixture.
constexpr std::int32_t FLOOR_LINE = 600 - 3 * 16;

class ShotFlight : public WeaponsTest {};

TEST_F(ShotFlight, AForwardShotIsDrawnThenMovesUntilItPassesTheRightEdge) {
    state->shots[0] = {YES, 100, 50, 100, 50, 0};
    update_shots(state, step(30));
    EXPECT_EQ(getpixel(frame, 100, 50), colour_of(obj::SHOT));
    EXPECT_EQ(getpixel(frame, 130, 50), 0);
    const ShotSlot& s = state->shots[0];
    EXPECT_EQ(s.prev_x, 100);
    EXPECT_EQ(s.x, 130);
    EXPECT_EQ(s.y, 50);
    EXPECT_EQ(s.active, YES);

    state->shots[0].x = 800;
    update_shots(state, step(0));
    EXPECT_EQ(s.active, YES);
    update_shots(state, step(3));
    EXPECT_EQ(s.active, 0);
}

TEST_F(ShotFlight, ADiagonalShotClimbsAtFortyFiveDegreesDrawnTurned) {
    // A picture lit only at its nose shows the turn.
    data.resize_bitmap(obj::SHOT, 9, 9);
    clear_to_color(pic(obj::SHOT), 0);
    putpixel(pic(obj::SHOT), 8, 4, 7);  // the nose, pointing right
    state->shots[1] = {YES, 100, 30, 100, 30, YES};
    update_shots(state, step(12));
    int lit_x = -1, lit_y = -1;
    for (int y = 20; y < 50; ++y)
        for (int x = 90; x < 120; ++x)
            if (getpixel(frame, x, y) == 7) {
                lit_x = x;
                lit_y = y;
            }
    // Turned 135 degrees clockwise about the centre (104, 34), the nose points down-left.
    EXPECT_LT(lit_x, 104);
    EXPECT_GT(lit_y, 34);
    const ShotSlot& s = state->shots[1];
    EXPECT_EQ(s.x, 112);
    EXPECT_EQ(s.y, 18);
    update_shots(state, step(18));
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.active, YES);
    update_shots(state, step(3));
    EXPECT_EQ(s.active, 0);
}

// A diagonal shot's box reaches from where it stands now down to where it stood, so a move
// longer than the shot is high still hits what it crossed, and nothing above its new place.
struct DiagonalSweepCase {
    const char* name;
    std::int32_t travel, enemy_y;
    bool hit;
};

class DiagonalSweep : public ShotFlight, public ::testing::WithParamInterface<DiagonalSweepCase> {};

TEST_P(DiagonalSweep, CoversThePathBetweenTheTwoPlaces) {
    const DiagonalSweepCase& c = GetParam();
    data.resize_bitmap(obj::LOOPER, 4, 4);
    Enemy* e = spawn(112, c.enemy_y, 5);
    state->shots[1] = {YES, 100, 300, 100, 300, YES};
    update_shots(state, step(c.travel));
    EXPECT_EQ(e->hp, c.hit ? 3 : 5);
    EXPECT_EQ(state->shots[1].active, c.hit ? 0 : YES);
}

// The shot is 16 x 16: a move of 30 takes it from (100, 300) to (130, 270).
INSTANTIATE_TEST_SUITE_P(
    Paths, DiagonalSweep,
    ::testing::Values(
        DiagonalSweepCase{.name = "crossed_mid_path", .travel = 30, .enemy_y = 285, .hit = true},
        DiagonalSweepCase{.name = "at_the_old_foot", .travel = 30, .enemy_y = 312, .hit = true},
        DiagonalSweepCase{.name = "past_the_old_foot", .travel = 30, .enemy_y = 316, .hit = false},
        DiagonalSweepCase{.name = "above_the_new_top", .travel = 30, .enemy_y = 265, .hit = false},
        DiagonalSweepCase{.name = "short_move", .travel = 3, .enemy_y = 310, .hit = true}),
    case_names::by_name);

TEST_F(ShotFlight, TheSweptBoxHitsAnEnemyStruckBetweenTwoFrames) {
    data.resize_bitmap(obj::LOOPER, 4, 16);
    Enemy* e = spawn(150, 40, 5);
    state->shots[0] = {YES, 100, 50, 100, 50, 0};
    update_shots(state, step(60));
    EXPECT_EQ(e->hp, 3);
    EXPECT_EQ(state->shots[0].active, 0);
}

class MissileFlight : public WeaponsTest {};

// Travel the divisions do not use up is carried to the next frame, so frames of one fine tick
// add up to what one frame of them all moves.
struct MissileStepCase {
    const char* name;
    std::int32_t kind, travel, frames, dx, dy;
};

class MissileSteps : public MissileFlight, public ::testing::WithParamInterface<MissileStepCase> {};

TEST_P(MissileSteps, FallBySpeedsOfTheirKindCarryingWhatEachFrameLeavesOver) {
    const MissileStepCase& c = GetParam();
    launch_missile(state, 0, 100, 100);
    state->missiles[0].kind = c.kind;
    for (int n = 0; n < c.frames; ++n)
        update_missiles(state, step(c.travel));
    EXPECT_EQ(state->missiles[0].x, 100 + c.dx);
    EXPECT_EQ(state->missiles[0].y, 100 + c.dy);
    if (c.frames == 1) {
        EXPECT_EQ(state->missiles[0].prev_x, 100);
        EXPECT_EQ(state->missiles[0].prev_y, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, MissileSteps,
    ::testing::Values(
        MissileStepCase{
            .name = "slow_no_step", .kind = 1, .travel = 0, .frames = 1, .dx = 0, .dy = 0},
        MissileStepCase{
            .name = "slow_one_tick", .kind = 1, .travel = 3, .frames = 1, .dx = 0, .dy = 1},
        MissileStepCase{
            .name = "fast_one_tick", .kind = 2, .travel = 3, .frames = 1, .dx = 1, .dy = 1},
        MissileStepCase{
            .name = "slow_four_ticks", .kind = 1, .travel = 12, .frames = 1, .dx = 3, .dy = 4},
        MissileStepCase{
            .name = "fast_four_ticks", .kind = 2, .travel = 12, .frames = 1, .dx = 4, .dy = 6},
        MissileStepCase{
            .name = "slow_tick_by_tick", .kind = 1, .travel = 3, .frames = 4, .dx = 3, .dy = 4},
        MissileStepCase{
            .name = "fast_tick_by_tick", .kind = 2, .travel = 3, .frames = 4, .dx = 4, .dy = 6},
        MissileStepCase{.name = "slow_frames_of_25_fine_ticks",
                        .kind = 1,
                        .travel = 75,
                        .frames = 8,
                        .dx = 150,
                        .dy = 200}),
    case_names::by_name);

TEST_F(MissileFlight, RightOfTheStripsEdgeAMissileLandsAndSlidesOnTheFloor) {
    state->missiles[0] = {YES, 200, FLOOR_LINE - 2, 0, 0, 2, YES, 0, 0};
    update_missiles(state, step(12, YES, 150));
    const MissileSlot& m = state->missiles[0];
    EXPECT_EQ(m.y, FLOOR_LINE);
    EXPECT_EQ(m.falling, 0);
    EXPECT_EQ(m.x, 204);
    update_missiles(state, step(12, YES, 150));
    EXPECT_EQ(m.y, FLOOR_LINE);
    EXPECT_EQ(m.x, 208);
    // Sliding, it is drawn level: its own colour right where it stood.
    EXPECT_EQ(getpixel(frame, 204, FLOOR_LINE), colour_of(obj::MISSILE));
    // The strip going off leaves a sliding missile at its height.
    update_missiles(state, step(12));
    EXPECT_EQ(m.y, FLOOR_LINE);
    EXPECT_EQ(m.x, 212);
}

// The floor holds only below its line and only right of the strip's edge: a missile standing
// on the line, or exactly above the edge, keeps falling.
struct FloorEdgeCase {
    const char* name;
    std::int32_t x_past_edge, y_past_line;
    bool lands;
};

class FloorEdge : public MissileFlight, public ::testing::WithParamInterface<FloorEdgeCase> {};

TEST_P(FloorEdge, AMissileLandsOnlyBelowTheLineAndRightOfTheEdge) {
    const FloorEdgeCase& c = GetParam();
    constexpr std::int32_t STRIP_X = 150;
    state->missiles[0] = {YES, STRIP_X + c.x_past_edge, FLOOR_LINE + c.y_past_line, 0, 0, 2, YES, 0,
                          0};
    update_missiles(state, step(0, YES, STRIP_X));
    const MissileSlot& m = state->missiles[0];
    EXPECT_EQ(m.falling, c.lands ? 0 : YES);
    EXPECT_EQ(m.y, c.lands ? FLOOR_LINE : FLOOR_LINE + c.y_past_line);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, FloorEdge,
    ::testing::Values(
        FloorEdgeCase{.name = "on_the_line", .x_past_edge = 1, .y_past_line = 0, .lands = false},
        FloorEdgeCase{.name = "a_pixel_below", .x_past_edge = 1, .y_past_line = 1, .lands = true},
        FloorEdgeCase{.name = "above_the_edge", .x_past_edge = 0, .y_past_line = 1, .lands = false},
        FloorEdgeCase{
            .name = "left_of_the_edge", .x_past_edge = -1, .y_past_line = 5, .lands = false}),
    case_names::by_name);

TEST_F(MissileFlight, LeftOfTheStripsEdgeOrWithoutTheStripAMissileDropsOffTheScreen) {
    state->missiles[0] = {YES, 140, FLOOR_LINE - 2, 0, 0, 2, YES, 0, 0};
    update_missiles(state, step(12, YES, 150));
    EXPECT_EQ(state->missiles[0].y, FLOOR_LINE + 4);
    EXPECT_EQ(state->missiles[0].falling, YES);
    state->missiles[0].active = FREE_MISSILE;
    state->missiles[1] = {YES, 300, FLOOR_LINE - 2, 0, 0, 2, YES, 0, 0};
    update_missiles(state, step(12));
    EXPECT_EQ(state->missiles[1].y, FLOOR_LINE + 4);
    EXPECT_EQ(state->missiles[1].falling, YES);

    for (int frame_no = 0; frame_no < 20 && state->missiles[1].active; ++frame_no)
        update_missiles(state, step(12));
    EXPECT_EQ(state->missiles[1].active, 0);
    EXPECT_GT(state->missiles[1].y, 600);
    EXPECT_LT(state->missiles[1].x, 800);
}

TEST_F(MissileFlight, AMissileIsFreedPastTheRightEdge) {
    state->missiles[2] = {YES, 799, 100, 0, 0, 2, 0, 0, 0};
    update_missiles(state, step(3));
    EXPECT_EQ(state->missiles[2].active, YES);
    update_missiles(state, step(3));
    EXPECT_EQ(state->missiles[2].active, 0);
}

}  // namespace
