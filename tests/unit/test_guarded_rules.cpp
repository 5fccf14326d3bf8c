// Rules a player meets that, besides the replay digests, need a test of their own, so that
// rewriting the digests after a deliberate change cannot bless a fault in them: no option and
// no shield drawn while the ship explodes, and a column's obstacle box going with it and
// dropped once its left edge has passed the screen's.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/indexes.h"
#include "data/objects.h"
#include "play/reset_game_state.h"
#include "stage/stage_script.h"
#include "test_enemy_fixture.h"
#include "tests/support/case_names.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"

namespace {

using case_names::operator<<;

// The ship stands here; its shield is drawn right of it and its option on its trail.
constexpr std::int32_t SHIP_X = 100;
constexpr std::int32_t SHIP_Y = 300;
// Where a frame is looked at: the ship, its shield and its trail, clear of the HUD.
constexpr int LOOK_X = 0;
constexpr int LOOK_Y = 200;
constexpr int LOOK_W = 400;
constexpr int LOOK_H = 200;

struct Pace {
    const char* name;
    long frame_us;
};

class ExplodingShip : public ::testing::TestWithParam<Pace> {
  protected:
    void SetUp() override {
        headless::init_allegro();
        headless::reset();
        state.reset(reset_game_state(data.get(), nullptr, true));
        script = empty_script();
        driver = std::make_unique<LevelDriver>(state.get(), data.get(), script.data());
        driver->set_frame_us(GetParam().frame_us);
        driver->run_until(30);
        state->ship_x = SHIP_X;
        state->ship_y = SHIP_Y;
    }

    // An option on the trail beside the ship, and a strong shield.
    void arm() {
        state->option_count = 1;
        state->option_trail_index[0] = 0;
        for (TrailPoint& p : state->trail)
            p = {SHIP_X + 40, SHIP_Y + 40};
        state->shield = 10;
    }

    // How many pixels of the option's and the shield's pictures the last frame shown has.
    int weapon_pixels() {
        bool weapon_colour[256] = {};
        for (int picture : {obj::OPTION_A, obj::OPTION_B, obj::SHIELD_STRONG_A,
                            obj::SHIELD_STRONG_B, obj::SHIELD_WEAK_A, obj::SHIELD_WEAK_B})
            weapon_colour[fixture_colour::FIRST_BITMAP + picture] = true;
        BITMAP* shown = headless::last_frame();
        int pixels = 0;
        for (int y = LOOK_Y; y < LOOK_Y + LOOK_H; ++y) {
            const unsigned char* row = shown->line[y];
            for (int x = LOOK_X; x < LOOK_X + LOOK_W; ++x)
                pixels += weapon_colour[row[x]];
        }
        return pixels;
    }

    // A bullet standing on the ship along the whole of its path, so the next frame finds it
    // there however far it moves.
    void bullet_on_ship() {
        EnemyBullet& b = state->enemy_bullets[0];
        b.active = -1;
        b.step = 1;
        b.path_len = 400;
        for (std::int32_t i = 0; i < b.path_len; ++i) {
            b.path_x[i] = SHIP_X;
            b.path_y[i] = SHIP_Y;
        }
        b.x = SHIP_X;
        b.y = SHIP_Y;
    }

    FixtureDatafile data;
    std::unique_ptr<GameState> state;
    std::vector<SpawnEntry> script;
    std::unique_ptr<LevelDriver> driver;
};

// Armed, the living ship shows its option and its shield; hit, it explodes, and none of its
// frames shows either, whatever its options and shield still hold.
TEST_P(ExplodingShip, ShowsNoOptionAndNoShield) {
    arm();
    ASSERT_TRUE(driver->step());
    ASSERT_GT(weapon_pixels(), 0) << "the armed ship shows neither";

    state->shield = 0;
    bullet_on_ship();
    ASSERT_TRUE(driver->step());
    ASSERT_NE(state->death_countdown, 0) << "the bullet did not hit the ship";
    arm();
    long frames = 0;
    while (driver->step()) {
        ++frames;
        ASSERT_EQ(weapon_pixels(), 0) << "frame " << frames << " of the explosion";
    }
    EXPECT_GT(frames, 0);
}

INSTANTIATE_TEST_SUITE_P(FramePaces, ExplodingShip,
                         ::testing::Values(Pace{.name = "fast_frames", .frame_us = 333},
                                           Pace{.name = "slow_frames", .frame_us = 16700}),
                         case_names::by_name);

struct ScrollCase {
    const char* name;
    std::int32_t scroll_step;
};

class ColumnBox : public EnemyPassTest, public ::testing::WithParamInterface<ScrollCase> {};

// The top piece registers the box at its own left edge; each pass moves both alike, the box
// stays while its edge is at 0 or right of it, and is dropped in the pass that takes it past,
// its slot free for the next column.
TEST_P(ColumnBox, GoesWithTheColumnAndIsDroppedOncePastTheLeftEdge) {
    const std::int32_t step = GetParam().scroll_step;
    const std::int32_t start_x = 4 * step;
    const std::int32_t id = spawn(enemy_type::COLUMN_TOP, start_x, 300)->id;
    ASSERT_EQ(state->obstacle_boxes[0].x, start_x);
    for (std::int32_t x = start_x - step; x >= 0; x -= step) {
        pass(10, step);
        ASSERT_NE(find(id), nullptr);
        EXPECT_EQ(state->obstacle_boxes[0].x, find(id)->x);
        EXPECT_EQ(state->obstacle_boxes[0].x, x);
    }
    pass(10, step);
    EXPECT_EQ(state->obstacle_boxes[0].x, FREE_BOX);
    spawn(enemy_type::COLUMN_TOP, 500, 300);
    EXPECT_EQ(state->obstacle_boxes[0].x, 500);
}

INSTANTIATE_TEST_SUITE_P(ScrollSteps, ColumnBox,
                         ::testing::Values(ScrollCase{.name = "one_point", .scroll_step = 1},
                                           ScrollCase{.name = "five_points", .scroll_step = 5}),
                         case_names::by_name);

}  // namespace
