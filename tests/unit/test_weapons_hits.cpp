// What a hit does: damage by weapon and level, which projectiles stop, the score, the capsule
// a carrier drops and the kill that starts the explosion.
#include "data/flags.h"
#include "test_weapons_fixture.h"

#include "tests/support/case_names.h"
#include "weapons/capsules.h"
#include "weapons/hit_enemies.h"

namespace {

using case_names::operator<<;

// Drives hit_enemies against hand-placed enemies and checks hit points, score, projectile slots,
// the kill record, the dropped capsule and the blast sound. The fixture marks slot 1 of each
// weapon as in flight, hit() sends one fixed box through the enemy list for that slot, and
// projectile_active() tells whether the slot was freed. The parameterized suites run one body per
// weapon or level, while the plain tests cover a kill and the conditions that spare an enemy.
// Levels are set before hit(), because damage is read from the state at the moment of impact.
class WeaponHits : public WeaponsTest {
  protected:
    WeaponHits() {
        state->shots[1].active = YES;
        state->missiles[1].active = YES;
        state->lasers[1].active = YES;
    }
    // The projectile's box over (100..119, 100..109).
    void hit(int weapon) {
        // The slot argument 1 must match the slots armed in the constructor, since hit_enemies
        // frees exactly that index when the projectile is spent.
        hit_enemies(100, 100, 20, 10, enemies, state, 1, weapon, sound(obj::BLAST_SOUND),
                    kill_table);
    }
    std::int32_t projectile_active(int weapon) const {
        if (weapon == WEAPON_SHOT)
            return state->shots[1].active;
        if (weapon == WEAPON_MISSILE)
            return state->missiles[1].active;
        // Any weapon that is neither shot nor missile is read as the laser, the same fallback
        // hit_enemies uses.
        return state->lasers[1].active;
    }
};

struct DamageCase {
    const char* name;
    int weapon;
    std::int32_t missile_level, laser_level, damage;
    // Also decides whether the second enemy is expected to lose hit points.
    bool projectile_survives;
};

class HitDamage : public WeaponHits, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(HitDamage, GoesByTheWeaponAndTheLevelInForce) {
    const DamageCase& c = GetParam();
    state->missile_level = c.missile_level;
    state->laser_level = c.laser_level;
    // Both enemies overlap the box, so the shot and missile cases hold only while the list is
    // walked in spawn order.
    Enemy* first = spawn(110, 95, 10);
    Enemy* second = spawn(105, 100, 10);
    hit(c.weapon);
    EXPECT_EQ(first->hp, 10 - c.damage);
    // A shot or missile is spent on the first enemy; a beam goes on through the rest.
    EXPECT_EQ(second->hp, c.projectile_survives ? 10 - c.damage : 10);
    EXPECT_EQ(projectile_active(c.weapon) != 0, c.projectile_survives);
    // With 10 hit points against at most 4 damage nobody dies, and a wound alone pays nothing.
    EXPECT_EQ(state->score, 0);
}

INSTANTIATE_TEST_SUITE_P(Weapons, HitDamage,
                         ::testing::Values(DamageCase{.name = "shot",
                                                      .weapon = WEAPON_SHOT,
                                                      .missile_level = 0,
                                                      .laser_level = 0,
                                                      .damage = 2,
                                                      .projectile_survives = false},
                                           DamageCase{.name = "missile_level_one",
                                                      .weapon = WEAPON_MISSILE,
                                                      .missile_level = 1,
                                                      .laser_level = 0,
                                                      .damage = 3,
                                                      .projectile_survives = false},
                                           DamageCase{.name = "missile_level_two",
                                                      .weapon = WEAPON_MISSILE,
                                                      .missile_level = 2,
                                                      .laser_level = 0,
                                                      .damage = 4,
                                                      .projectile_survives = false},
                                           DamageCase{.name = "laser_level_one",
                                                      .weapon = WEAPON_LASER,
                                                      .missile_level = 0,
                                                      .laser_level = 1,
                                                      .damage = 1,
                                                      .projectile_survives = true},
                                           DamageCase{.name = "laser_level_two",
                                                      .weapon = WEAPON_LASER,
                                                      .missile_level = 0,
                                                      .laser_level = 2,
                                                      .damage = 2,
                                                      .projectile_survives = true}),
                         case_names::by_name);

class IndestructibleHit : public WeaponHits, public ::testing::WithParamInterface<int> {};

TEST_P(IndestructibleHit, TakesNoDamageAndStopsEveryProjectile) {
    // Level 2 makes the beam worth 2 damage, so each weapon would kill a wall of 1 hit point if
    // the destructible flag were ignored.
    state->laser_level = 2;
    Enemy* wall = spawn(100, 100, 1);
    wall->destructible = 0;
    hit(GetParam());
    EXPECT_EQ(wall->hp, 1);
    // An id still at 0 shows that no explosion was started.
    EXPECT_EQ(wall->id, 0);
    // The beam is stopped here too, unlike in HitDamage, where it outlives the enemies it wounds.
    EXPECT_EQ(projectile_active(GetParam()), 0);
    EXPECT_EQ(state->score, 0);
}

INSTANTIATE_TEST_SUITE_P(Weapons, IndestructibleHit,
                         ::testing::Values(WEAPON_SHOT, WEAPON_MISSILE, WEAPON_LASER),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == WEAPON_SHOT      ? "shot"
                                                : info.param == WEAPON_MISSILE ? "missile"
                                                                               : "laser");
                         });

TEST_F(WeaponHits, ADestroyedCarrierScoresDropsItsCapsuleAndExplodes) {
    state->missile_level = 2;
    // A level 2 missile deals 4, which brings 4 hit points to exactly 0; that already counts as a
    // kill, since only a remainder above 0 survives.
    Enemy* carrier = spawn(112, 104, 4);
    carrier->carries_capsule = YES;
    hit(WEAPON_MISSILE);
    EXPECT_EQ(carrier->hp, 0);
    EXPECT_EQ(carrier->id, EXPLOSION_START);
    // Only the enemy's own points are paid; a capsule scores when it is collected, not when it
    // drops.
    EXPECT_EQ(state->score, 100);
    EXPECT_EQ(kill_table[0].status, DESTROYED);
    EXPECT_EQ(kill_table[0].x, 112);
    EXPECT_EQ(kill_table[0].y, 104);
    // The drop takes the first free slot, which is slot 0 while no other capsule is out.
    const CapsuleSlot& c = state->capsules[0];
    EXPECT_EQ(c.x, 112);
    EXPECT_EQ(c.y, 104);
    EXPECT_EQ(c.kind, NORMAL_CAPSULE);
    int volume = 0;
    EXPECT_EQ(plays_of(sound(obj::BLAST_SOUND), &volume), 1);
    EXPECT_EQ(volume, 200);
}

TEST_F(WeaponHits, OnlyLivingVisibleOverlappedEnemiesAreHit) {
    Enemy* exploding = spawn(100, 100, 5);
    // A negative id marks an enemy already exploding, which must not absorb the shot.
    exploding->id = -4;
    Enemy* unseen = spawn(100, 100, 5);
    unseen->sprite = nullptr;
    // The box ends at x 119, so an enemy starting at 120 only touches it, while the next one at
    // (119, 109) shares its last corner pixel.
    Enemy* touching = spawn(120, 100, 5);
    Enemy* target = spawn(119, 109, 5);
    hit(WEAPON_SHOT);
    EXPECT_EQ(exploding->hp, 5);
    EXPECT_EQ(unseen->hp, 5);
    EXPECT_EQ(touching->hp, 5);
    // The shot passed over three earlier enemies without being spent and took 2 from this one: 5 -
    // 2 = 3.
    EXPECT_EQ(target->hp, 3);
}

}  // namespace
