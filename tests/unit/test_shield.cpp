// The shield: its pictures and place in front of the ship, and what its contacts cost: the
// strong shape giving way to the weak one mid-frame, running out mid-frame, enemies it ignores
// or cannot destroy, and bullets absorbed without score.
#include "data/flags.h"
#include "test_weapons_fixture.h"

#include "tests/support/case_names.h"
#include "weapons/shield.h"

namespace {

using case_names::operator<<;

// The ship at (20, 292), 16 x 16: the shield stands from x 36, centred on y 300.
constexpr std::int32_t SHIELD_X = 36;
constexpr std::int32_t CENTRE_Y = 300;

// Puts enemies and bullets against a shield whose four pictures all differ in height (40, 30, 4
// and 10 rows), so the rows that are drawn or touched tell which picture was in use.
class ShieldTest : public WeaponsTest {
  protected:
    ShieldTest() {
        // Tall strong shapes, short weak ones, so the shape in use shows.
        data.resize_bitmap(obj::SHIELD_STRONG_A, 8, 40);
        data.resize_bitmap(obj::SHIELD_STRONG_B, 8, 30);
        data.resize_bitmap(obj::SHIELD_WEAK_A, 8, 4);
        data.resize_bitmap(obj::SHIELD_WEAK_B, 8, 10);
    }
    // Runs one frame of contacts. It passes the first picture of each pair as the shape, whatever
    // wait_ticks holds, so the results do not hang on the blink. Centred on y 300, those shapes
    // cover rows 280..319 and 298..301.
    void contacts() {
        shield_contacts(state, enemies, ship(), pic(obj::SHIELD_STRONG_A), pic(obj::SHIELD_WEAK_A),
                        pic(obj::ENEMY_BULLET), sound(obj::BLAST_SOUND), kill_table);
    }
    // Touches the strong shape and the weak one.
    Enemy* on_the_centre() { return spawn(SHIELD_X + 2, CENTRE_Y - 8); }
    // Touches only the strong shape (rows 280..319), ending just above the weak one (298..301).
    Enemy* near_the_top() { return spawn(SHIELD_X + 2, 282); }
    // Sets the flag and the place and leaves the slot's other fields as they were. The slot number
    // matters: bullets are absorbed from slot 0 upwards.
    void bullet(int slot, std::int32_t x, std::int32_t y) {
        EnemyBullet& b = state->enemy_bullets[slot];
        b.active = YES;
        b.x = x;
        b.y = y;
    }
};

// The wait fields are wait_ticks before and after one draw, and picture is an object index. The
// height must match the one set in the ShieldTest constructor, because the expected rows are
// worked out from it.
struct PictureCase {
    const char* name;
    std::int32_t strength, wait, picture, height, wait_after;
};

class ShieldPictures : public ShieldTest, public ::testing::WithParamInterface<PictureCase> {};

// Probes two opposite corners of the picture and the pixels just outside it. A height of 40 gives
// top = 300 - 20 = 280 and a last row of 319, so rows 279 and 320 must still be 0, as must column
// 35.
TEST_P(ShieldPictures, ShowTheStrengthAndBlinkCentredOnTheShip) {
    const PictureCase& c = GetParam();
    state->shield = c.strength;
    wait_ticks = c.wait;
    draw_shield(state, frame, ship(), data.get());
    const std::int32_t top = CENTRE_Y - c.height / 2;
    EXPECT_EQ(getpixel(frame, SHIELD_X, top), colour_of(c.picture));
    EXPECT_EQ(getpixel(frame, SHIELD_X + 7, top + c.height - 1), colour_of(c.picture));
    EXPECT_EQ(getpixel(frame, SHIELD_X, top - 1), 0);
    EXPECT_EQ(getpixel(frame, SHIELD_X - 1, top), 0);
    EXPECT_EQ(getpixel(frame, SHIELD_X, top + c.height), 0);
    EXPECT_EQ(wait_ticks, c.wait_after);
}

// The cases sit on both sides of each limit. Strength 3 is still strong and 2 is weak; a wait of
// 29 shows the first picture and 30 the second. A wait of 60 is kept, while 61 goes back to 0 with
// the second picture still shown in that frame.
INSTANTIATE_TEST_SUITE_P(Strengths, ShieldPictures,
                         ::testing::Values(PictureCase{.name = "strong_first",
                                                       .strength = 3,
                                                       .wait = 29,
                                                       .picture = obj::SHIELD_STRONG_A,
                                                       .height = 40,
                                                       .wait_after = 29},
                                           PictureCase{.name = "strong_second",
                                                       .strength = 10,
                                                       .wait = 30,
                                                       .picture = obj::SHIELD_STRONG_B,
                                                       .height = 30,
                                                       .wait_after = 30},
                                           PictureCase{.name = "weak_first",
                                                       .strength = 2,
                                                       .wait = 0,
                                                       .picture = obj::SHIELD_WEAK_A,
                                                       .height = 4,
                                                       .wait_after = 0},
                                           PictureCase{.name = "weak_second",
                                                       .strength = 1,
                                                       .wait = 60,
                                                       .picture = obj::SHIELD_WEAK_B,
                                                       .height = 10,
                                                       .wait_after = 60},
                                           PictureCase{.name = "blink_restarts",
                                                       .strength = 5,
                                                       .wait = 61,
                                                       .picture = obj::SHIELD_STRONG_B,
                                                       .height = 30,
                                                       .wait_after = 0}),
                         case_names::by_name);

// With a shield up, a wait of 61 would restart the blink. Without one the draw leaves wait_ticks
// alone as well as the frame.
TEST_F(ShieldTest, NoShieldIsDrawnAtStrengthZero) {
    wait_ticks = 61;
    draw_shield(state, frame, ship(), data.get());
    EXPECT_EQ(getpixel(frame, SHIELD_X, CENTRE_Y), 0);
    EXPECT_EQ(wait_ticks, 61);
}

// The shield is 8 wide and covers x 36..43, so the enemy at x 44 lies beside it without sharing a
// column and must come through unhurt.
TEST_F(ShieldTest, AnEnemyTouchingItScoresIsDestroyedAndCostsOnePoint) {
    state->shield = 10;
    Enemy* e = on_the_centre();
    Enemy* clear = spawn(SHIELD_X + 8, CENTRE_Y - 8);  // touching the shield's right edge only
    contacts();
    EXPECT_EQ(state->shield, 9);
    EXPECT_EQ(state->score, 100);
    EXPECT_EQ(e->id, EXPLOSION_START);
    // The first enemy spawned carries id 0 until it is hit, and that id picks its entry in the
    // kill table.
    EXPECT_EQ(kill_table[0].status, DESTROYED);
    EXPECT_GE(clear->id, 0);
    int volume = 0;
    EXPECT_EQ(plays_of(sound(obj::BLAST_SOUND), &volume), 1);
    EXPECT_EQ(volume, 200);
}

// The shape is chosen again after each hit, not once per frame. From 4, the first enemy brings the
// strength to 3, which is still strong, so the tall shape reaches the upper enemy too and the
// frame ends at 2.
TEST_F(ShieldTest, TheWeakShapeTakesOverAsSoonAsTheStrengthFallsToTwo) {
    state->shield = 4;
    on_the_centre();
    Enemy* top = near_the_top();
    contacts();
    EXPECT_EQ(state->shield, 2);
    EXPECT_EQ(top->id, EXPLOSION_START);

    // From 3, the first hit already leaves 2, and the weak shape starts at row 298, below the
    // upper enemy. This needs the enemies to be tested in the order they were spawned. The two
    // exploding ones from the first half must cost nothing more, or the strength would end under
    // 2.
    state->shield = 3;
    on_the_centre();
    Enemy* spared = near_the_top();
    contacts();
    EXPECT_EQ(state->shield, 2);
    EXPECT_GE(spared->id, 0);
}

// Both enemies stand in the same place, so the strength alone decides which one is hit. The bullet
// lies on the shield too: it stays active because enemies are tested before bullets and the last
// point is already spent on the first enemy.
TEST_F(ShieldTest, RunningOutMidFrameStopsEveryLaterTest) {
    state->shield = 1;
    Enemy* first = on_the_centre();
    Enemy* second = on_the_centre();
    bullet(0, SHIELD_X, CENTRE_Y);
    contacts();
    EXPECT_EQ(state->shield, 0);
    EXPECT_EQ(first->id, EXPLOSION_START);
    EXPECT_GE(second->id, 0);
    EXPECT_EQ(state->enemy_bullets[0].active, YES);
}

// The enemy overlaps both shapes, so nothing but its cleared shield_contact field can spare the
// strength, the score and the enemy itself.
TEST_F(ShieldTest, AnEnemyTheShieldIgnoresCostsNothing) {
    state->shield = 5;
    Enemy* hatch = on_the_centre();
    hatch->shield_contact = 0;
    contacts();
    EXPECT_EQ(state->shield, 5);
    EXPECT_GE(hatch->id, 0);
    EXPECT_EQ(state->score, 0);
}

// Two calls stand for two frames of contact. Each takes one point and gives 100, and since the
// enemy keeps its id of 0 instead of exploding, it can be hit again in the next frame.
TEST_F(ShieldTest, AnIndestructibleEnemyCostsStrengthAndScoresInEveryFrameOfContact) {
    state->shield = 10;
    Enemy* column = on_the_centre();
    column->destructible = 0;
    contacts();
    contacts();
    EXPECT_EQ(state->shield, 8);
    EXPECT_EQ(state->score, 200);
    EXPECT_EQ(column->id, 0);
}

// Twelve bullets overlap the shield, but ten points absorb only slots 0 to 9, one point each. They
// are placed at the centre so that the weak shape, in use for the last two points, still touches
// them.
TEST_F(ShieldTest, BulletsAreAbsorbedWithoutScoreOrSoundUntilTheShieldIsGone) {
    state->shield = 10;
    for (int slot = 0; slot < 12; ++slot)
        bullet(slot, SHIELD_X - 4, CENTRE_Y - 4);
    bullet(12, 600, 100);
    contacts();
    EXPECT_EQ(state->shield, 0);
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_EQ(state->enemy_bullets[slot].active, 0) << slot;
    EXPECT_EQ(state->enemy_bullets[10].active, YES);
    EXPECT_EQ(state->enemy_bullets[11].active, YES);
    EXPECT_EQ(state->enemy_bullets[12].active, YES);
    EXPECT_EQ(state->score, 0);
    EXPECT_EQ(headless::count_calls("play_sample"), 0);
}

}  // namespace
