// The hopper: six hops, peaks drawn at random after the first, the hang at each peak, the
// side it takes off to, landing on a column, the walk-off to the left and its pictures.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/indexes.h"
#include "data/kinds.h"
#include "test_enemy_fixture.h"
#include "tests/support/case_names.h"

namespace {

using case_names::operator<<;

constexpr std::int32_t GROUND = 500;

// Scrolled 10 a pass with the ship far to the right: each landing sends it right again until
// the sixth, after which it hops fast to the left until it is off the screen.
TEST_F(EnemyPassTest, HopperMakesSixHopsThenHopsAwayToTheLeft) {
    place_ship(5000, 300);
    std::srand(11);
    std::vector<std::int32_t> expected_peaks = {GROUND - 200};
    for (int hop = 0; hop < 5; ++hop)
        expected_peaks.push_back(GROUND - std::rand() % 50 - 150);
    std::srand(11);

    const std::int32_t id = spawn(enemy_type::HOPPER, 0, GROUND)->id;
    std::vector<std::int32_t> peaks;
    std::int32_t top = GROUND;
    int landings = 0, n = 0;
    bool rightwards_until_sixth = true;
    while (find(id) && n < 2000) {
        const Enemy before = *find(id);
        const bool after_sixth_landing = landings >= 6;
        pass(0, 10);
        ++n;
        const Enemy* e = find(id);
        if (!e)
            break;
        top = std::min(top, e->y);
        if (e->y == GROUND && before.y < GROUND) {
            ++landings;
            if (landings <= 6)
                peaks.push_back(top);
            top = GROUND;
        }
        if (landings < 6 && e->x < before.x)
            rightwards_until_sixth = false;
        if (after_sixth_landing) {
            EXPECT_EQ(e->x, before.x - 20) << "pass " << n;
        }
    }
    EXPECT_GE(landings, 6);
    EXPECT_EQ(peaks, expected_peaks);
    EXPECT_TRUE(rightwards_until_sixth);
    EXPECT_EQ(find(id), nullptr) << "still on screen after " << n << " passes";
}

struct TakeOffCase {
    const char* name;
    std::int32_t ship_x;
    std::int32_t x_step;  // in the pass after the first landing, at x = 260
};

class HopperTakeOff : public EnemyPassTest, public ::testing::WithParamInterface<TakeOffCase> {};

// The first hop lands in pass 26 at x = 260; the ship's right edge is 16 past ship_x.
TEST_P(HopperTakeOff, HopsRightWhileShortOfTheShipElseFastLeft) {
    const TakeOffCase& c = GetParam();
    place_ship(c.ship_x, 300);
    Enemy* e = spawn(enemy_type::HOPPER, 0, GROUND);
    for (int n = 0; n < 26; ++n)
        pass(0, 10);
    ASSERT_EQ(e->y, GROUND);
    ASSERT_EQ(e->x, 260);
    pass(0, 10);
    EXPECT_EQ(e->x - 260, c.x_step);
    EXPECT_EQ(e->y, GROUND - 20);
}

INSTANTIATE_TEST_SUITE_P(
    ShipPlaces, HopperTakeOff,
    ::testing::Values(TakeOffCase{.name = "ship_far_right", .ship_x = 700, .x_step = 10},
                      TakeOffCase{.name = "just_short_of_the_ship", .ship_x = 195, .x_step = 10},
                      TakeOffCase{.name = "fifty_past_the_ship", .ship_x = 194, .x_step = -20},
                      TakeOffCase{.name = "ship_behind", .ship_x = 20, .x_step = -20}),
    case_names::by_name);

// It rises 20 a pass onto its first peak line at 300 in pass 10, past it and back in pass
// 11, and hangs there, still drifting right, until 50 pixels of scroll have gone by.
TEST_F(EnemyPassTest, HopperHangsAtEachPeakForFiftyPixelsOfScroll) {
    place_ship(5000, 300);
    Enemy* e = spawn(enemy_type::HOPPER, 0, GROUND);
    for (int n = 1; n <= 17; ++n) {
        pass(0, 10);
        EXPECT_EQ(e->x, 10 * n) << "pass " << n;
        if (n >= 10 && n <= 16) {
            EXPECT_EQ(e->y, 300) << "pass " << n;
        }
    }
    EXPECT_EQ(e->y, 320);
}

TEST_F(EnemyPassTest, HopperLandingOnAColumnKeepsItsLandingHeight) {
    place_ship(5000, 300);
    Enemy* e = spawn(enemy_type::HOPPER, 0, GROUND);
    for (int n = 0; n < 16; ++n)
        pass(0, 10);
    ASSERT_EQ(e->y, 300);
    // A box below the falling hopper, wide enough to stay under it as they pass each other.
    state->obstacle_boxes[2] = {e->x, 400, 100, 200};
    for (int n = 17; n <= 20; ++n)
        pass(0, 10);
    EXPECT_EQ(e->y, 380);
    EXPECT_EQ(e->work[4], 5);
    pass(0, 10);
    EXPECT_EQ(e->y, 400);
    EXPECT_EQ(e->work[4], 4);
    pass(0, 10);
    EXPECT_EQ(e->y, 380);
}

TEST_F(EnemyPassTest, HopperPicturesChangeEveryTwentyPixelsOfScroll) {
    place_ship(5000, 300);
    Enemy* e = spawn(enemy_type::HOPPER, 0, GROUND);
    const int cycle[] = {obj::HOPPER_2, obj::HOPPER_3, obj::HOPPER_4, obj::HOPPER_1, obj::HOPPER_2};
    for (int n = 1; n <= 15; ++n) {
        pass(0, 10);
        const int expected = n < 3 ? obj::HOPPER_1 : cycle[n / 3 - 1];
        EXPECT_EQ(e->sprite, pic(expected)) << "pass " << n;
    }
}

TEST_F(EnemyPassTest, HopperHangsStillWhileTheScrollIsHalted) {
    Enemy* e = spawn(enemy_type::HOPPER, 0, GROUND);
    pass(0, 10);
    for (int n = 0; n < 100; ++n)
        pass(9, 0);
    EXPECT_EQ(e->x, 10);
    EXPECT_EQ(e->y, GROUND - 20);
    EXPECT_EQ(e->sprite, pic(obj::HOPPER_1));
}

}  // namespace
