// Turrets: the picture that faces the ship, the floor turret's standing edge, and the rate
// of fire by scroll distance on screen.
#include <string>

#include "data/indexes.h"
#include "data/kinds.h"
#include "test_enemy_fixture.h"
#include "tests/support/case_names.h"

namespace {

using case_names::operator<<;

// One placing of turret and ship, with the picture and facing expected after a single pass without
// scroll.
struct AimCase {
    const char* name;
    std::int32_t type, x, y;
    std::int32_t ship_x, ship_y;
    int picture;
    // The flag has opposite senses for the two turrets: in these cases a ceiling turret has 1 with
    // the ship to its right, a floor turret 1 with the ship to its left. A ship straight below a
    // ceiling turret gives 0.
    std::int32_t mirrored;
};

class TurretAim : public EnemyPassTest, public ::testing::WithParamInterface<AimCase> {
  protected:
    // The pictures share a width but stand 10, 14 and 18 high. With equal heights a floor turret
    // would never have to shift, and the check of its y would prove nothing.
    void SetUp() override {
        data.resize_bitmap(obj::TURRET_FLAT, 20, 10);
        data.resize_bitmap(obj::TURRET_DIAGONAL, 20, 14);
        data.resize_bitmap(obj::TURRET_STEEP, 20, 18);
    }
};

TEST_P(TurretAim, ShowsTheFlatDiagonalOrSteepPictureAndFacesTheShip) {
    const AimCase& c = GetParam();
    place_ship(c.ship_x, c.ship_y);
    Enemy* e = spawn(c.type, c.x, c.y);
    // No scroll, so the turret keeps its x and the picture follows from the two places alone.
    pass(0, 0);
    EXPECT_EQ(e->sprite, pic(c.picture));
    EXPECT_EQ(e->mirrored, c.mirrored);
    // A floor turret keeps its bottom edge where the flat picture had it.
    const std::int32_t expected_y =
        c.type == enemy_type::FLOOR_TURRET ? c.y + 10 - e->sprite->h : c.y;
    // For a floor turret at 500 the bottom edge is 510, so the top is 500 with the flat picture,
    // 496 with the diagonal and 492 with the steep one. A ceiling turret hangs from its top edge,
    // which stays put.
    EXPECT_EQ(e->y, expected_y);
}

// The picture goes by the ratio of the distance across to the distance up or down: 200 across and
// 10 down is flat, 200 and 200 diagonal, 50 and 350 steep. The last case, 140 across and 199 up,
// shows that the diagonal picture covers a range around the exact diagonal.
INSTANTIATE_TEST_SUITE_P(ShipPlaces, TurretAim,
                         ::testing::Values(AimCase{.name = "ceiling_ship_far_right_and_low",
                                                   .type = enemy_type::CEILING_TURRET,
                                                   .x = 400,
                                                   .y = 50,
                                                   .ship_x = 600,
                                                   .ship_y = 60,
                                                   .picture = obj::TURRET_FLAT,
                                                   .mirrored = 1},
                                           AimCase{.name = "ceiling_ship_right_below",
                                                   .type = enemy_type::CEILING_TURRET,
                                                   .x = 400,
                                                   .y = 50,
                                                   .ship_x = 450,
                                                   .ship_y = 400,
                                                   .picture = obj::TURRET_STEEP,
                                                   .mirrored = 1},
                                           AimCase{.name = "ceiling_ship_on_the_diagonal_left",
                                                   .type = enemy_type::CEILING_TURRET,
                                                   .x = 400,
                                                   .y = 50,
                                                   .ship_x = 200,
                                                   .ship_y = 250,
                                                   .picture = obj::TURRET_DIAGONAL,
                                                   .mirrored = 0},
                                           AimCase{.name = "ceiling_ship_straight_below",
                                                   .type = enemy_type::CEILING_TURRET,
                                                   .x = 400,
                                                   .y = 50,
                                                   .ship_x = 400,
                                                   .ship_y = 500,
                                                   .picture = obj::TURRET_STEEP,
                                                   .mirrored = 0},
                                           AimCase{.name = "floor_ship_far_left",
                                                   .type = enemy_type::FLOOR_TURRET,
                                                   .x = 400,
                                                   .y = 500,
                                                   .ship_x = 100,
                                                   .ship_y = 450,
                                                   .picture = obj::TURRET_FLAT,
                                                   .mirrored = 1},
                                           AimCase{.name = "floor_ship_above_right",
                                                   .type = enemy_type::FLOOR_TURRET,
                                                   .x = 400,
                                                   .y = 500,
                                                   .ship_x = 450,
                                                   .ship_y = 100,
                                                   .picture = obj::TURRET_STEEP,
                                                   .mirrored = 0},
                                           AimCase{.name = "floor_ship_near_the_diagonal",
                                                   .type = enemy_type::FLOOR_TURRET,
                                                   .x = 400,
                                                   .y = 500,
                                                   .ship_x = 260,
                                                   .ship_y = 301,
                                                   .picture = obj::TURRET_DIAGONAL,
                                                   .mirrored = 1}),
                         case_names::by_name);

// Two passes on the same turret check that the shift starts from the picture it wore last.
// Measured from the flat height each time, the second pass would add 10 - 10 and leave the top at
// 492.
TEST_F(EnemyPassTest, FloorTurretMovesItsTopAsThePictureChangesHeight) {
    data.resize_bitmap(obj::TURRET_FLAT, 20, 10);
    data.resize_bitmap(obj::TURRET_STEEP, 20, 18);
    Enemy* e = spawn(enemy_type::FLOOR_TURRET, 400, 500);
    place_ship(450, 100);
    pass(0, 0);
    // 500 + 10 - 18, the steep picture standing on the same bottom edge.
    EXPECT_EQ(e->y, 492);
    place_ship(0, 480);
    pass(0, 0);
    EXPECT_EQ(e->sprite, pic(obj::TURRET_FLAT));
    EXPECT_EQ(e->y, 500);
}

struct FireCase {
    const char* name;
    std::int32_t type;
    std::int32_t muzzle_dy;  // from the turret's top edge
};

class TurretFire : public EnemyPassTest, public ::testing::WithParamInterface<FireCase> {};

// Spawned off screen at x = 1000 and scrolled 10 a pass, a turret comes on screen in pass 21
// and counts from there: its counter passes 300 in pass 51, and again 31 passes later.
TEST_P(TurretFire, FiresEveryThreeHundredPixelsOfScrollOnScreen) {
    const FireCase& c = GetParam();
    place_ship(20, 300);
    Enemy* e = spawn(c.type, 1000, c.type == enemy_type::CEILING_TURRET ? 40 : 540);
    // Passes are numbered from 1, so 0 can mean that no shot has been seen yet.
    int first = 0, second = 0;
    std::int32_t fired_x = 0, fired_y = 0;
    for (int n = 1; n <= 90 && !second; ++n) {
        // Where the turret will stand once this pass has scrolled it by 10. The shot is measured
        // from there, so it must leave from the scrolled place.
        const std::int32_t x = e->x - 10;
        pass(0, 10);
        // Only the first shot is measured, in the pass it appears and in slot 0 of the bullets.
        // The second is recognised by a count of two, which relies on the first still being in
        // flight.
        if (bullets_in_flight() == 1 && !first) {
            first = n;
            fired_x = state->enemy_bullets[0].x - x;
            fired_y = state->enemy_bullets[0].y - e->y;
        }
        if (bullets_in_flight() == 2)
            second = n;
    }
    EXPECT_EQ(first, 51);
    // The pixels past 300 are dropped at each shot. Were they carried over, the second shot would
    // come one pass sooner, in pass 81.
    EXPECT_EQ(second, 82);
    EXPECT_EQ(fired_x, e->sprite->w / 2);
    EXPECT_EQ(fired_y, c.muzzle_dy);
}

// This suite resizes no bitmap, so 16 is the height of the fixture's own picture, and the ceiling
// turret's shot starts at its bottom edge.
INSTANTIATE_TEST_SUITE_P(BothTurrets, TurretFire,
                         ::testing::Values(FireCase{.name = "ceiling_from_its_bottom_centre",
                                                    .type = enemy_type::CEILING_TURRET,
                                                    .muzzle_dy = 16},
                                           FireCase{.name = "floor_from_its_top_centre",
                                                    .type = enemy_type::FLOOR_TURRET,
                                                    .muzzle_dy = 0}),
                         case_names::by_name);

// The enemy clock runs on at 5 ticks a pass throughout, so a turret that moved or counted by time
// would show it here. Both turrets start on screen and count from the first pass.
TEST_F(EnemyPassTest, TurretsNeitherMoveNorFireWhileTheScrollIsHalted) {
    place_ship(20, 300);
    Enemy* ceiling = spawn(enemy_type::CEILING_TURRET, 500, 40);
    Enemy* floor = spawn(enemy_type::FLOOR_TURRET, 600, 540);
    for (int n = 0; n < 29; ++n)
        pass(5, 10);  // both counters stand at 289
    for (int n = 0; n < 1000; ++n)
        pass(5, 0);
    // 29 passes of 10 took each turret 290 to the left, and the halted passes added nothing.
    EXPECT_EQ(ceiling->x, 210);
    EXPECT_EQ(floor->x, 310);
    EXPECT_EQ(bullets_in_flight(), 0);
    // 289 + 12 is 301, just past 300, so both fire in this one pass. This also shows that the halt
    // kept the counters and did not reset them.
    pass(5, 12);
    EXPECT_EQ(bullets_in_flight(), 2);
}

// The turret is looked up by id because its record leaves the list during the test. At x = -16 it
// is still there, and one pixel further it is gone.
TEST_F(EnemyPassTest, TurretLeavesOnTheLeft) {
    const std::int32_t id = spawn(enemy_type::CEILING_TURRET, -10, 40)->id;
    pass(0, 6);
    ASSERT_NE(find(id), nullptr);
    pass(0, 1);
    EXPECT_EQ(find(id), nullptr);
}

}  // namespace
