// Capsule slots: pickup moving the bar's cursor, the bomb capsule, the formation bonus, and
// drift off the left edge without vanishing on the free marker.
#include "test_weapons_fixture.h"

#include <algorithm>
#include <array>

#include "tests/support/case_names.h"
#include "weapons/capsules.h"

namespace {

using case_names::operator<<;

class CapsuleSlots : public WeaponsTest {
  protected:
    // Runs one pickup pass with the fixture's ship. The enemies and the kill table go along
    // because a bomb capsule destroys enemies during the pickup.
    void collect() {
        collect_capsules(state, pic(obj::CAPSULE), ship(), sound(obj::CAPSULE_SOUND),
                         sound(obj::BOMB_SOUND), enemies, kill_table);
    }
    // The capsule right on the ship at (20, 292).
    void drop_on_ship(std::int32_t kind) { drop_capsule(state, 25, 295, kind); }
    void drift(std::int32_t scroll) { update_capsules(state, frame, data.get(), scroll); }
    // A slot is free when its x holds FREE_CAPSULE; its y and kind say nothing about that.
    int live_capsules() const {
        int n = 0;
        for (const CapsuleSlot& c : state->capsules)
            n += c.x != FREE_CAPSULE;
        return n;
    }
    // Destroys the enemies of ids first..first+7 in the given order, the k-th at (10k, 20k).
    void destroy_formation(std::int32_t first, const std::array<int, 8>& order) {
        // Each kill gets a fresh Enemy, so nothing the previous kill wrote carries over. The last
        // one, k = 7, falls at (70, 140), which is where the bonus is expected.
        for (int k = 0; k < 8; ++k) {
            Enemy e{};
            e.id = first + order[k];
            e.destructible = -1;
            kill_enemy(kill_table, 10 * k, 20 * k, nullptr, state, &e);
        }
    }
};

// Every round uses slot 0 again, since the pickup has just freed it. After cell 6 the cursor wraps
// to 1 and not to 0, the value for no cell.
TEST_F(CapsuleSlots, SevenCapsulesFromNoCellSelectOneToSixThenOneAgain) {
    for (std::int32_t expected : {1, 2, 3, 4, 5, 6, 1}) {
        drop_on_ship(NORMAL_CAPSULE);
        collect();
        EXPECT_EQ(state->powerup_cursor, expected);
        EXPECT_EQ(state->capsules[0].x, FREE_CAPSULE);
    }
    // Each capsule pays 500 points, the one that wraps the cursor included, so seven make 3500.
    EXPECT_EQ(state->score, 7 * 500);
    int volume = 0;
    EXPECT_EQ(plays_of(sound(obj::CAPSULE_SOUND), &volume), 7);
    EXPECT_EQ(volume, 200);
}

TEST_F(CapsuleSlots, OnlyACapsuleOverlappingTheShipsPixelsIsCollected) {
    // A ship lit only in its top-left corner misses a capsule in the rest of its box.
    data.resize_bitmap(obj::SHIP_UP, 16, 16);
    // With the picture cleared to the transparent index, the one solid pixel lies at (20, 292) on
    // screen. The capsule at (30, 300) is inside the 16 x 16 box, yet overlaps nothing solid.
    clear_to_color(pic(obj::SHIP_UP), 0);
    putpixel(pic(obj::SHIP_UP), 0, 0, 7);
    drop_capsule(state, 30, 300, NORMAL_CAPSULE);
    drop_capsule(state, 36, 292, NORMAL_CAPSULE);  // only touching the ship's box
    collect_capsules(state, pic(obj::CAPSULE), pic(obj::SHIP_UP), sound(obj::CAPSULE_SOUND),
                     sound(obj::BOMB_SOUND), enemies, kill_table);
    EXPECT_EQ(live_capsules(), 2);
    // The fixture's own ship now takes the capsule at (30, 300). The box covers x 20 to 35, so the
    // one at 36 is still missed and stays in slot 1.
    collect();
    EXPECT_EQ(live_capsules(), 1);
    EXPECT_EQ(state->capsules[1].x, 36);
}

// The bomb takes enemies that are destructible, not yet exploding and at least partly on screen.
// On the left the limit lies between x -15, which is hit, and -16, which is spared; 800 and 600
// are the first positions off the right and the bottom.
TEST_F(CapsuleSlots, TheBombDestroysDestructibleEnemiesOnScreenForFiveHundredInAll) {
    state->powerup_cursor = 3;
    Enemy* on_screen = spawn(400, 300);
    Enemy* half_off_left = spawn(-15, 300);
    Enemy* wall = spawn(300, 300);
    wall->destructible = 0;
    Enemy* off_left = spawn(-16, 300);
    Enemy* off_right = spawn(800, 300);
    Enemy* off_top = spawn(300, -16);
    Enemy* off_bottom = spawn(300, 600);
    Enemy* exploding = spawn(200, 200);
    // A negative id belongs to an enemy already exploding. It must stay at -5, as a second kill
    // would start its explosion again.
    exploding->id = -5;
    drop_on_ship(BOMB_CAPSULE);
    collect();
    EXPECT_EQ(on_screen->id, EXPLOSION_START);
    EXPECT_EQ(half_off_left->id, EXPLOSION_START);
    for (Enemy* spared : {wall, off_left, off_right, off_top, off_bottom})
        EXPECT_GE(spared->id, 0);
    EXPECT_EQ(exploding->id, -5);
    // The 500 points are for the capsule as a whole: the two enemies destroyed add nothing, the
    // bar's cursor stays put, and no blast sound is played for them.
    EXPECT_EQ(state->score, 500);
    EXPECT_EQ(state->powerup_cursor, 3);
    EXPECT_EQ(plays_of(sound(obj::BOMB_SOUND)), 1);
    EXPECT_EQ(plays_of(sound(obj::BLAST_SOUND)), 0);
}

TEST_F(CapsuleSlots, AFormationCompletedByTheBombPaysOnTheNextAward) {
    Enemy* wave[8];
    for (int k = 0; k < 8; ++k)
        wave[k] = spawn(100 + 20 * k, 50);
    // Seven members are killed one by one, which leaves the eighth, at x 100 + 20 * 7 = 240, for
    // the bomb.
    for (int k = 0; k < 7; ++k)
        kill_enemy(kill_table, wave[k]->x, wave[k]->y, nullptr, state, wave[k]);
    drop_on_ship(BOMB_CAPSULE);
    collect();
    EXPECT_EQ(wave[7]->id, EXPLOSION_START);
    // The bomb only records the kill; the bonus comes with this separate call. It lands in slot 0,
    // which the bomb capsule gave up when it was collected.
    award_formation_capsules(state, kill_table);
    EXPECT_EQ(state->capsules[0].x, 240);
    EXPECT_EQ(state->capsules[0].y, 50);
    EXPECT_EQ(state->capsules[0].kind, NORMAL_CAPSULE);
}

// One formation of eight enemies with consecutive ids: formation 3 owns ids 24 to 31, and order
// lists offsets from 24.
struct FormationCase {
    const char* name;
    std::int32_t formation;
    std::array<int, 8> order;  // member destroyed k-th
    std::int32_t kind;
};

class FormationBonus : public CapsuleSlots, public ::testing::WithParamInterface<FormationCase> {};

// The bonus falls where the eighth kill happened, whichever member that was. The second award must
// add nothing, so a formation already paid has to be remembered.
TEST_P(FormationBonus, DropsOnceWhereTheLastMemberFell) {
    const FormationCase& c = GetParam();
    destroy_formation(8 * c.formation, c.order);
    award_formation_capsules(state, kill_table);
    ASSERT_EQ(live_capsules(), 1);
    EXPECT_EQ(state->capsules[0].x, 70);
    EXPECT_EQ(state->capsules[0].y, 140);
    EXPECT_EQ(state->capsules[0].kind, c.kind);
    award_formation_capsules(state, kill_table);
    EXPECT_EQ(live_capsules(), 1);
}

// Formation 7, ids 56 to 63, is the one case here that pays a bomb capsule. Formation 10, ids 80
// to 87, is the last that pays at all.
INSTANTIATE_TEST_SUITE_P(
    Formations, FormationBonus,
    ::testing::Values(
        FormationCase{
            .name = "first_in_order", .formation = 0, .order = {0, 1, 2, 3, 4, 5, 6, 7}, .kind = 1},
        FormationCase{
            .name = "first_reversed", .formation = 0, .order = {7, 6, 5, 4, 3, 2, 1, 0}, .kind = 1},
        FormationCase{.name = "middle_shuffled",
                      .formation = 3,
                      .order = {4, 0, 7, 2, 6, 1, 5, 3},
                      .kind = 1},
        FormationCase{
            .name = "bomb_wave", .formation = 7, .order = {2, 5, 0, 7, 1, 6, 3, 4}, .kind = 2},
        FormationCase{
            .name = "last_wave", .formation = 10, .order = {6, 3, 1, 0, 7, 5, 4, 2}, .kind = 1}),
    case_names::by_name);

TEST_F(CapsuleSlots, AFormationShortOfOneMemberOrBeyondTheElevenPaysNothing) {
    Enemy seven_of_eight{};
    // Ids 16 to 22 are seven of the eight members of formation 2; 23 is left out. The id is set
    // again before each kill, because a kill may overwrite it.
    for (std::int32_t id = 16; id < 23; ++id) {
        seven_of_eight.id = id;
        seven_of_eight.destructible = -1;
        kill_enemy(kill_table, 1, 1, nullptr, state, &seven_of_eight);
    }
    // Ids 88 to 95 would make a twelfth formation, just past the eleven that pay.
    destroy_formation(88, {0, 1, 2, 3, 4, 5, 6, 7});
    award_formation_capsules(state, kill_table);
    EXPECT_EQ(live_capsules(), 0);
}

// With every slot taken the award cannot place its capsule, but still counts the formation as
// paid. Freeing slot 4 afterwards therefore brings no late bonus.
TEST_F(CapsuleSlots, ABonusLostForWantOfASlotIsPaidAllTheSame) {
    for (int i = 0; i < CAPSULE_SLOTS; ++i)
        drop_capsule(state, 500, 10 * i, NORMAL_CAPSULE);
    EXPECT_EQ(find_free_capsule(state), -1);
    // A drop into a full table is ignored and overwrites no live capsule.
    drop_capsule(state, 1, 1, NORMAL_CAPSULE);
    EXPECT_EQ(live_capsules(), CAPSULE_SLOTS);
    destroy_formation(0, {0, 1, 2, 3, 4, 5, 6, 7});
    award_formation_capsules(state, kill_table);
    state->capsules[4].x = FREE_CAPSULE;
    EXPECT_EQ(find_free_capsule(state), 4);
    award_formation_capsules(state, kill_table);
    EXPECT_EQ(state->capsules[4].x, FREE_CAPSULE);
}

TEST_F(CapsuleSlots, CapsulesAreDrawnByKindThenDriftWithTheScroll) {
    drop_capsule(state, 300, 100, NORMAL_CAPSULE);
    drop_capsule(state, 500, 100, BOMB_CAPSULE);
    // Capsules are drawn first and moved afterwards: the pixels show up at 300 and 500 while the
    // slots already hold 293 and 493.
    drift(7);
    EXPECT_EQ(getpixel(frame, 300, 100), colour_of(obj::CAPSULE));
    EXPECT_EQ(getpixel(frame, 500, 100), colour_of(obj::BOMB_CAPSULE));
    EXPECT_EQ(state->capsules[0].x, 293);
    EXPECT_EQ(state->capsules[1].x, 493);
    drift(0);
    EXPECT_EQ(state->capsules[0].x, 293);
}

struct DriftCase {
    const char* name;
    std::int32_t from, scroll, to;  // `to` FREE_CAPSULE: let go
};

class CapsuleDrift : public CapsuleSlots, public ::testing::WithParamInterface<DriftCase> {};

// The capsule pictures are 16 wide in the fixture.
TEST_P(CapsuleDrift, LetsGoOnlyOfCapsulesWhollyPastTheLeftEdge) {
    const DriftCase& c = GetParam();
    // The slot is written directly, so the drift starts from exactly the x of the case.
    state->capsules[0] = {c.from, 50, NORMAL_CAPSULE};
    drift(c.scroll);
    EXPECT_EQ(state->capsules[0].x, c.to);
}

// Landing on -1, the free marker, would lose a live capsule, so 2 - 3 is stored as -2. At -16 a
// capsule 16 wide is just out of sight but still held; at -17 its slot is freed.
INSTANTIATE_TEST_SUITE_P(
    Edges, CapsuleDrift,
    ::testing::Values(DriftCase{.name = "on_screen", .from = 40, .scroll = 5, .to = 35},
                      DriftCase{.name = "onto_the_free_marker", .from = 2, .scroll = 3, .to = -2},
                      DriftCase{.name = "partly_off", .from = 0, .scroll = 10, .to = -10},
                      DriftCase{.name = "just_wholly_off", .from = -10, .scroll = 6, .to = -16},
                      DriftCase{
                          .name = "past_its_width", .from = -10, .scroll = 7, .to = FREE_CAPSULE}),
    case_names::by_name);

// A drop at x -1 is moved to -2 for the same reason as in the drift. Slot 0 then counts as taken,
// and the capsule still covers screen column 0.
TEST_F(CapsuleSlots, ACapsuleDroppedOnTheFreeMarkerStaysLive) {
    drop_capsule(state, -1, 80, NORMAL_CAPSULE);
    EXPECT_EQ(state->capsules[0].x, -2);
    EXPECT_EQ(find_free_capsule(state), 1);
    drift(0);
    EXPECT_EQ(getpixel(frame, 0, 80), colour_of(obj::CAPSULE));
}

}  // namespace
