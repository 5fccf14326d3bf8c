// Hatches and their fliers: six releases by scroll distance, one a pass, each flier moved in
// the pass that released it; the damaged look; the fliers' climb or dive and wing beat.
#include <string>
#include <vector>

#include "data/indexes.h"
#include "data/kinds.h"
#include "test_enemy_fixture.h"
#include "tests/support/case_names.h"

namespace {

using case_names::operator<<;

struct HatchCase {
    const char* name;
    std::int32_t type, y;
    std::int32_t flier_type;
    std::int32_t flier_y;  // after the pass that released it
};

class HatchRelease : public EnemyPassTest, public ::testing::WithParamInterface<HatchCase> {
  protected:
    void SetUp() override { data.resize_bitmap(obj::HATCH_FLIER_1, 8, 8); }
};

// Scrolled 5 a pass from x = 700, the hatch's distance on screen passes 175 + 50k in pass
// 36 + 10k, for k = 0 to 5, and then it releases no more.
TEST_P(HatchRelease, ReleasesSixFliersOnTheirScheduleEachMovedAtOnce) {
    const HatchCase& c = GetParam();
    place_ship(20, 300);
    Enemy* hatch = spawn(c.type, 700, c.y);
    std::vector<int> releases;
    for (int n = 1; n <= 140; ++n) {
        const int before = count(c.flier_type);
        pass(0, 5);
        if (count(c.flier_type) > before)
            releases.push_back(n);
        if (n == 36) {
            const Enemy* flier = hatch->next;
            ASSERT_NE(flier, nullptr);
            EXPECT_EQ(flier->type, c.flier_type);
            // Released at the hatch's centre, then moved 5 with the landscape and 10 toward
            // the ship's height in the same pass.
            EXPECT_EQ(flier->x, hatch->x + 8 - 4 - 5);
            EXPECT_EQ(flier->y, c.flier_y);
            EXPECT_EQ(flier->phase, 0);
        }
    }
    EXPECT_EQ(releases, (std::vector<int>{36, 46, 56, 66, 76, 86}));
}

INSTANTIATE_TEST_SUITE_P(FloorAndCeiling, HatchRelease,
                         ::testing::Values(HatchCase{.name = "floor_releases_rising_fliers",
                                                     .type = enemy_type::FLOOR_HATCH,
                                                     .y = 500,
                                                     .flier_type = enemy_type::RISING_HATCH_FLIER,
                                                     .flier_y = 490},
                                           // From the hatch's bottom edge, 16 - 8 below its top.
                                           HatchCase{.name = "ceiling_releases_diving_fliers",
                                                     .type = enemy_type::CEILING_HATCH,
                                                     .y = 40,
                                                     .flier_type = enemy_type::DIVING_HATCH_FLIER,
                                                     .flier_y = 58}),
                         case_names::by_name);

TEST_F(EnemyPassTest, HatchReleasesAtMostOneFlierAPassAndCountsOnlyOnScreen) {
    place_ship(20, 300);
    spawn(enemy_type::FLOOR_HATCH, 1200, 500);
    pass(0, 400);  // at the screen's edge, not yet on it: nothing counted
    EXPECT_EQ(count(enemy_type::RISING_HATCH_FLIER), 0);
    pass(0, 400);
    EXPECT_EQ(count(enemy_type::RISING_HATCH_FLIER), 1);
    // 400 is past the first five thresholds (175 to 375), not the sixth (425).
    for (int n = 0; n < 8; ++n)
        pass(0, 0);
    EXPECT_EQ(count(enemy_type::RISING_HATCH_FLIER), 5);
}

TEST_F(EnemyPassTest, HatchShowsItsDamagedLookOnceDownToTenHitPoints) {
    Enemy* e = spawn(enemy_type::CEILING_HATCH, 700, 40);
    e->hp = 11;
    pass(0, 1);
    EXPECT_EQ(e->sprite, pic(obj::HATCH));
    e->hp = 10;
    pass(0, 1);
    EXPECT_EQ(e->sprite, pic(obj::HATCH_DAMAGED));
    EXPECT_EQ(e->angle, 128);
}

// A flier's wing beat, one picture every 20 pixels of scroll: at 5 a pass a picture every
// fifth pass.
TEST_F(EnemyPassTest, HatchFlierClimbsToTheShipThenFliesLeftBeatingItsWings) {
    place_ship(20, 300);
    Enemy* e = spawn(enemy_type::RISING_HATCH_FLIER, 600, 400);
    struct Beat {
        int picture;
        std::int32_t angle;
    };
    const Beat beats[] = {
        {obj::HATCH_FLIER_2, 0},   {obj::HATCH_FLIER_3, 0},   {obj::HATCH_FLIER_4, 0},
        {obj::HATCH_FLIER_4, 128}, {obj::HATCH_FLIER_3, 128}, {obj::HATCH_FLIER_2, 128},
        {obj::HATCH_FLIER_1, 128}, {obj::HATCH_FLIER_1, 0},   {obj::HATCH_FLIER_2, 0}};
    for (int n = 1; n <= 45; ++n) {
        pass(0, 5);
        if (n == 9) {
            EXPECT_EQ(e->y, 310);
            EXPECT_EQ(e->phase, 0);
        }
        if (n == 10) {
            EXPECT_EQ(e->y, 300);
            EXPECT_EQ(e->phase, 1);
            EXPECT_EQ(e->x, 550);
        }
        if (n % 5 == 0) {
            EXPECT_EQ(e->sprite, pic(beats[n / 5 - 1].picture)) << "pass " << n;
            EXPECT_EQ(e->angle, beats[n / 5 - 1].angle) << "pass " << n;
        }
    }
    EXPECT_EQ(e->y, 300);
    EXPECT_EQ(e->x, 550 - 35 * 15);
}

struct FlierStart {
    const char* name;
    std::int32_t type, y, ship_y;
    std::int32_t phase, x, y_after;  // after one pass with s = 4 from x = 600
};

class HatchFlierStart : public EnemyPassTest, public ::testing::WithParamInterface<FlierStart> {};

TEST_P(HatchFlierStart, HeadsForTheShipsHeightOnlyWhenTheShipIsAhead) {
    const FlierStart& c = GetParam();
    place_ship(20, c.ship_y);
    Enemy* e = spawn(c.type, 600, c.y);
    pass(0, 4);
    EXPECT_EQ(e->phase, c.phase);
    EXPECT_EQ(e->x, c.x);
    EXPECT_EQ(e->y, c.y_after);
}

INSTANTIATE_TEST_SUITE_P(
    ShipPlaces, HatchFlierStart,
    ::testing::Values(
        FlierStart{"rising_ship_above", enemy_type::RISING_HATCH_FLIER, 400, 300, 0, 596, 392},
        FlierStart{"rising_ship_below", enemy_type::RISING_HATCH_FLIER, 400, 450, 1, 588, 400},
        FlierStart{"rising_ship_level", enemy_type::RISING_HATCH_FLIER, 400, 400, 1, 588, 400},
        FlierStart{"diving_ship_below", enemy_type::DIVING_HATCH_FLIER, 100, 300, 0, 596, 108},
        FlierStart{"diving_ship_above", enemy_type::DIVING_HATCH_FLIER, 100, 50, 1, 588, 100},
        // Reaching the ship's height ends the climb in that pass, past it if need be.
        FlierStart{"diving_reaches_the_ship", enemy_type::DIVING_HATCH_FLIER, 100, 105, 1, 596,
                   108}),
    case_names::by_name);

}  // namespace
