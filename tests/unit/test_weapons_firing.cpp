// The fire key: the gates on the gun and the missiles, the slots each shooter may use, the
// double shot's pair, beams and missiles started, and where each leaves from.
#include "data/flags.h"
#include "test_weapons_fixture.h"

#include "tests/support/case_names.h"
#include "weapons/firing.h"
#include "weapons/trail.h"

namespace {

using case_names::operator<<;

// Drives fire_weapons with counters, slots and options set by hand, then checks which slots were
// started and where. One call tests two separate gates: anim_ticks for the gun or laser, and
// shot_ticks for the missiles. Shooter 0 is the ship and shooters 1 and 2 are the options, which
// stand at the trail entries their indexes name. Shooter k owns shots 2k and 2k + 1, laser k and
// missile k. A gate's counter returns to 0 when its weapon fires, so a test that fires again has
// to raise it first.
class PlayerFire : public WeaponsTest {
  protected:
    PlayerFire() {
        // The options are sized by their first picture even though they blink with the second.
        data.resize_bitmap(obj::OPTION_A, 12, 8);
        // The differing sizes make a start position tell which picture was measured: the offset to
        // the right edge is 12 with the first and would be 30 with the second.
        data.resize_bitmap(obj::OPTION_B, 30, 30);
    }
    // Places both options whatever the count, so with a count of 1 only option_count keeps the
    // second from firing.
    void give_options(std::int32_t count) {
        state->option_count = count;
        state->option_trail_index[0] = 10;
        state->option_trail_index[1] = 20;
        state->trail[10] = {100, 200};
        state->trail[20] = {50, 400};
    }
    // Without an argument the ship is measured by the fixture's own picture, 16 x 16.
    void fire(BITMAP* ship_bitmap = nullptr) {
        fire_weapons(state, ship_bitmap ? ship_bitmap : ship(), data.get());
    }
    int active_shots() const {
        int n = 0;
        for (const ShotSlot& s : state->shots)
            n += s.active != 0;
        return n;
    }
};

struct GateCase {
    const char* name;
    // The gun needs anim above 35 and the missiles need shot above 70. At missile_level 0 nothing
    // is launched however long the wait, and the counter keeps its 500.
    std::int32_t anim, shot, missile_level;
    bool shot_fired, missile_launched;
};

class PlayerFireGates : public PlayerFire, public ::testing::WithParamInterface<GateCase> {};

TEST_P(PlayerFireGates, OpenOnlyPastTheirTicks) {
    const GateCase& c = GetParam();
    state->missile_level = c.missile_level;
    anim_ticks = c.anim;
    shot_ticks = c.shot;
    fire();
    EXPECT_EQ(state->shots[0].active != 0, c.shot_fired);
    EXPECT_EQ(state->missiles[0].active != 0, c.missile_launched);
    // Each gate closes again only when its own weapon fired.
    EXPECT_EQ(anim_ticks, c.shot_fired ? 0 : c.anim);
    EXPECT_EQ(shot_ticks, c.missile_launched ? 0 : c.shot);
}

INSTANTIATE_TEST_SUITE_P(Gates, PlayerFireGates,
                         ::testing::Values(GateCase{.name = "both_closed",
                                                    .anim = 35,
                                                    .shot = 70,
                                                    .missile_level = 1,
                                                    .shot_fired = false,
                                                    .missile_launched = false},
                                           GateCase{.name = "both_open",
                                                    .anim = 36,
                                                    .shot = 71,
                                                    .missile_level = 1,
                                                    .shot_fired = true,
                                                    .missile_launched = true},
                                           GateCase{.name = "gun_only",
                                                    .anim = 36,
                                                    .shot = 70,
                                                    .missile_level = 2,
                                                    .shot_fired = true,
                                                    .missile_launched = false},
                                           GateCase{.name = "missiles_only",
                                                    .anim = 35,
                                                    .shot = 71,
                                                    .missile_level = 1,
                                                    .shot_fired = false,
                                                    .missile_launched = true},
                                           GateCase{.name = "no_missiles_bought",
                                                    .anim = 36,
                                                    .shot = 500,
                                                    .missile_level = 0,
                                                    .shot_fired = true,
                                                    .missile_launched = false}),
                         case_names::by_name);

TEST_F(PlayerFire, PlainShotsFillEachShootersTwoSlotsThenStop) {
    give_options(2);
    anim_ticks = 36;
    fire();
    // One gate opening fires once per shooter, into its first slot; only the ship is heard.
    EXPECT_EQ(active_shots(), 3);
    const ShotSlot& ship_shot = state->shots[0];
    EXPECT_EQ(ship_shot.active, YES);
    // A shot leaves from the shooter's right edge at half its height, here (36, 300). Its previous
    // place starts out equal, so a reused slot carries no path over from its last shot.
    EXPECT_EQ(ship_shot.x, 20 + 16);
    EXPECT_EQ(ship_shot.y, 292 + 8);
    EXPECT_EQ(ship_shot.prev_x, ship_shot.x);
    EXPECT_EQ(ship_shot.prev_y, ship_shot.y);
    EXPECT_EQ(ship_shot.diagonal, 0);
    EXPECT_EQ(state->shots[2].x, 100 + 12);
    EXPECT_EQ(state->shots[2].y, 200 + 4);
    EXPECT_EQ(state->shots[4].x, 50 + 12);
    EXPECT_EQ(state->shots[4].y, 400 + 4);
    int volume = 0;
    EXPECT_EQ(plays_of(sound(obj::SHOT_SOUND), &volume), 1);
    EXPECT_EQ(volume, 250);

    // The first round put the counter back to 0, so it is raised again. This round finds the even
    // slots busy and takes 1, 3 and 5.
    anim_ticks = 36;
    fire();
    EXPECT_EQ(active_shots(), 6);
    EXPECT_TRUE(state->shots[1].active && state->shots[3].active && state->shots[5].active);

    // Every slot busy: nothing fires, nothing is queued, the gate stays open.
    const ShotSlot before = state->shots[0];
    anim_ticks = 36;
    fire();
    EXPECT_EQ(state->shots[0].x, before.x);
    EXPECT_EQ(anim_ticks, 36);
    EXPECT_EQ(plays_of(sound(obj::SHOT_SOUND)), 2);
}

TEST_F(PlayerFire, OnlyTheOptionsBoughtFire) {
    give_options(1);
    anim_ticks = 36;
    fire();
    // Slots 2 and 3 belong to the first option, 4 and 5 to the second, which is not bought here.
    EXPECT_TRUE(state->shots[2].active);
    EXPECT_FALSE(state->shots[4].active || state->shots[5].active);
}

TEST_F(PlayerFire, TheShipIsMeasuredByThePictureThatStandsForItNow) {
    data.resize_bitmap(obj::SHIP_UP, 24, 10);
    state->missile_level = 1;
    anim_ticks = 36;
    shot_ticks = 71;
    // With a 24 x 10 picture the shot starts at (44, 297). The missile starts at half the width
    // and the bottom edge, (32, 302).
    fire(pic(obj::SHIP_UP));
    EXPECT_EQ(state->shots[0].x, 20 + 24);
    EXPECT_EQ(state->shots[0].y, 292 + 5);
    EXPECT_EQ(state->missiles[0].x, 20 + 12);
    EXPECT_EQ(state->missiles[0].y, 292 + 10);
}

TEST_F(PlayerFire, TheShipsDoublePairRestartsWheneverItsForwardSlotIsFree) {
    // The plain shot is switched off along with this, so that the double shot is the weapon in
    // force.
    state->plain_shot = 0;
    state->double_shot = YES;
    give_options(1);
    // The ship's diagonal shot and the option's are still climbing.
    state->shots[1] = {YES, 300, 100, 300, 100, YES};
    state->shots[3] = {YES, 300, 150, 300, 150, YES};
    anim_ticks = 36;
    fire();
    // Slot 0 was free, so the whole pair starts and the diagonal shot still climbing at (300, 100)
    // is overwritten in slot 1.
    const ShotSlot& forward = state->shots[0];
    const ShotSlot& diagonal = state->shots[1];
    EXPECT_EQ(forward.active, YES);
    EXPECT_EQ(forward.diagonal, 0);
    EXPECT_EQ(forward.x, 36);
    EXPECT_EQ(forward.y, 300);
    EXPECT_EQ(diagonal.diagonal, YES);
    // The diagonal shot starts 10 to the left of the forward one, at 26, and for the ship at its
    // top edge, 292, not at half height.
    EXPECT_EQ(diagonal.x, 20 + 16 - 10);
    EXPECT_EQ(diagonal.y, 292);
    // The option waits for both of its slots.
    EXPECT_FALSE(state->shots[2].active);
    EXPECT_EQ(state->shots[3].x, 300);
    EXPECT_EQ(plays_of(sound(obj::SHOT_SOUND)), 1);

    // Now the cases are swapped: the option has both slots free, while the ship's forward slot is
    // busy. The x of 500 marks the ship's diagonal shot, so a restart would show.
    state->shots[3].active = FREE_SHOT;
    state->shots[0].active = YES;  // the ship's forward shot is busy now
    state->shots[1].x = 500;
    anim_ticks = 36;
    fire();
    EXPECT_EQ(state->shots[1].x, 500);
    EXPECT_EQ(state->shots[2].x, 112);
    EXPECT_EQ(state->shots[2].diagonal, 0);
    EXPECT_EQ(state->shots[3].x, 100 + 12 - 10);
    // The option's diagonal shot starts at half height, 204, level with its forward shot, unlike
    // the ship's.
    EXPECT_EQ(state->shots[3].y, 200 + 4);
    EXPECT_EQ(state->shots[3].diagonal, YES);
    // The count stays at 1 because only the option fired, and options make no sound.
    EXPECT_EQ(plays_of(sound(obj::SHOT_SOUND)), 1);
}

TEST_F(PlayerFire, TheLaserStartsABeamForEachShooterWhoseBeamIsGone) {
    state->plain_shot = 0;
    state->laser_level = 1;
    give_options(2);
    // The first option's beam is still out. Its tail at 400 marks it, so a restart would set it to
    // 0.
    state->lasers[1] = {YES, 400, 380, 150, 150, 0};
    anim_ticks = 36;
    fire();
    for (int k : {0, 2}) {
        EXPECT_EQ(state->lasers[k].active, YES) << k;
        EXPECT_EQ(state->lasers[k].tail_x, 0) << k;
        EXPECT_EQ(state->lasers[k].prev_tail_x, 0) << k;
        EXPECT_EQ(state->lasers[k].length, 0) << k;
    }
    EXPECT_EQ(state->lasers[1].tail_x, 400);
    EXPECT_EQ(active_shots(), 0);
    EXPECT_EQ(anim_ticks, 0);
    int volume = 0;
    // Two beams start but one sample plays, as with the plain shots.
    EXPECT_EQ(plays_of(sound(obj::LASER_SOUND), &volume), 1);
    EXPECT_EQ(volume, 250);
}

TEST_F(PlayerFire, MissilesLaunchSilentlyIntoEachShootersFreeSlotAtTheLevelInForce) {
    state->missile_level = 2;
    give_options(2);
    // Each shooter has a single missile slot, so the first option cannot launch while this one is
    // active; the x of 7 shows it was left alone.
    state->missiles[1] = {YES, 7, 8, 7, 8, 1, 0, 0, 0};
    // anim_ticks stays at 0, which keeps the gun shut, so the sample count at the end covers the
    // missiles alone.
    shot_ticks = 71;
    fire();
    const MissileSlot& m = state->missiles[0];
    EXPECT_EQ(m.active, YES);
    EXPECT_EQ(m.x, 20 + 8);
    EXPECT_EQ(m.y, 292 + 16);
    EXPECT_EQ(m.prev_x, m.x);
    EXPECT_EQ(m.prev_y, m.y);
    // The slot takes the missile level at launch as its kind, which the flight code uses to choose
    // the speeds.
    EXPECT_EQ(m.kind, 2);
    EXPECT_EQ(m.falling, YES);
    EXPECT_EQ(state->missiles[1].x, 7);
    // The second option's missile also leaves from half the width and the bottom edge of the first
    // option picture, 12 x 8.
    EXPECT_EQ(state->missiles[2].x, 50 + 6);
    EXPECT_EQ(state->missiles[2].y, 400 + 8);
    EXPECT_EQ(headless::count_calls("play_sample"), 0);
}

}  // namespace
