// Enemy bullets: the aim through the ship's centre to the screen's edge, the traced line, the
// path limit, the slots, and the step that moves and frees them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/indexes.h"
#include "data/objects.h"
#include "enemies/enemy_bullets.h"
#include "play/reset_game_state.h"
#include "tests/support/case_names.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"

namespace {

using case_names::operator<<;

struct Line {
    const char* name;
    int x1, y1, x2, y2;
};

class TracedLine : public ::testing::TestWithParam<Line> {
  protected:
    EnemyBullet slot{};
};

// Every point of a Bresenham line lies within half a pixel of the true line along the minor
// axis, and each step moves one pixel along the major axis.
TEST_P(TracedLine, RunsFromEndToEndInSinglePixelSteps) {
    const Line& l = GetParam();
    trace_bullet_path(l.x1, l.y1, l.x2, l.y2, &slot);
    const int ax = std::abs(l.x2 - l.x1);
    const int ay = std::abs(l.y2 - l.y1);
    const int longer = std::max(ax, ay);
    ASSERT_EQ(slot.path_len, longer + 1);
    EXPECT_EQ(slot.path_x[0], l.x1);
    EXPECT_EQ(slot.path_y[0], l.y1);
    EXPECT_EQ(slot.path_x[longer], l.x2);
    EXPECT_EQ(slot.path_y[longer], l.y2);
    for (int i = 1; i <= longer; ++i) {
        const int dx = slot.path_x[i] - slot.path_x[i - 1];
        const int dy = slot.path_y[i] - slot.path_y[i - 1];
        ASSERT_LE(std::abs(dx), 1);
        ASSERT_LE(std::abs(dy), 1);
        ASSERT_EQ(ax >= ay ? std::abs(dx) : std::abs(dy), 1) << "point " << i;
        const double t = static_cast<double>(i) / longer;
        const double ideal = ax >= ay ? l.y1 + t * (l.y2 - l.y1) : l.x1 + t * (l.x2 - l.x1);
        const int minor = ax >= ay ? slot.path_y[i] : slot.path_x[i];
        ASSERT_LE(std::fabs(minor - ideal), 0.5 + 1e-9) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EightOctants, TracedLine,
    ::testing::Values(Line{.name = "shallow_right_down", .x1 = 10, .y1 = 10, .x2 = 60, .y2 = 27},
                      Line{.name = "steep_right_down", .x1 = 10, .y1 = 10, .x2 = 27, .y2 = 60},
                      Line{.name = "steep_left_down", .x1 = 60, .y1 = 10, .x2 = 43, .y2 = 60},
                      Line{.name = "shallow_left_down", .x1 = 60, .y1 = 10, .x2 = 10, .y2 = 27},
                      Line{.name = "shallow_left_up", .x1 = 60, .y1 = 60, .x2 = 10, .y2 = 43},
                      Line{.name = "steep_left_up", .x1 = 60, .y1 = 60, .x2 = 43, .y2 = 10},
                      Line{.name = "steep_right_up", .x1 = 10, .y1 = 60, .x2 = 27, .y2 = 10},
                      Line{.name = "shallow_right_up", .x1 = 10, .y1 = 60, .x2 = 60, .y2 = 43},
                      Line{.name = "horizontal", .x1 = 5, .y1 = 5, .x2 = 100, .y2 = 5},
                      Line{.name = "vertical", .x1 = 5, .y1 = 100, .x2 = 5, .y2 = 5},
                      Line{.name = "diagonal_tie", .x1 = 0, .y1 = 0, .x2 = 40, .y2 = 40},
                      Line{.name = "single_point", .x1 = 7, .y1 = 7, .x2 = 7, .y2 = 7}),
    case_names::by_name);

// Where the error is exactly 0 the line takes the diagonal step; only below 0 does it go
// straight. Lines that meet the tie, and one that never does, point by point.
TEST(TracedLineTies, AnErrorOfZeroStepsDiagonally) {
    struct Point {
        int x, y;
    };
    const struct {
        const char* name;
        int x1, y1, x2, y2;
        std::vector<Point> points;
    } cases[] = {
        {"shallow", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"steep", 0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        {"left and up", 6, 3, 0, 0, {{6, 3}, {5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {"no tie", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyBullet slot{};
        trace_bullet_path(c.x1, c.y1, c.x2, c.y2, &slot);
        ASSERT_EQ(slot.path_len, static_cast<std::int32_t>(c.points.size()));
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_EQ(slot.path_x[i], c.points[i].x) << "point " << i;
            EXPECT_EQ(slot.path_y[i], c.points[i].y) << "point " << i;
        }
    }
}

TEST(TracedLineLimit, TheLongestLineFitsAndALongerOneKeepsItsFirstPoints) {
    auto slot = std::make_unique<EnemyBullet>();
    trace_bullet_path(0, 0, 1598, 0, slot.get());
    EXPECT_EQ(slot->path_len, 1599);
    EXPECT_EQ(slot->path_x[1598], 1598);

    // One point more than the path holds: the line is traced as far as it fits.
    trace_bullet_path(0, 0, 3000, 1500, slot.get());
    ASSERT_EQ(slot->path_len, MAX_PATH_POINTS);
    auto whole = std::make_unique<EnemyBullet>();
    trace_bullet_path(0, 0, 1598, 799, whole.get());
    for (int i = 0; i < MAX_PATH_POINTS; ++i) {
        ASSERT_EQ(slot->path_x[i], i) << i;
        ASSERT_EQ(slot->path_y[i], whole->path_y[i]) << i;
    }
}

class Firing : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::init_allegro();
        headless::reset();
        state = reset_game_state(data.get(), nullptr, true);
        // The fixture ship is 16x16 at (20, 292): its centre is (28, 300).
    }
    void TearDown() override { delete state; }

    EnemyBullet& slot(int k) { return state->enemy_bullets[k]; }
    TrailPoint end_of(const EnemyBullet& b) {
        return {b.path_x[b.path_len - 1], b.path_y[b.path_len - 1]};
    }

    FixtureDatafile data;
    GameState* state = nullptr;
};

struct Aim {
    const char* name;
    int x0, y0;
    int end_x, end_y;
};

class Aiming : public Firing, public ::testing::WithParamInterface<Aim> {};

TEST_P(Aiming, PushesTheShipsCentreOnToTheEdgeItFliesToward) {
    const Aim& a = GetParam();
    fire_enemy_bullet(state, a.x0, a.y0);
    const EnemyBullet& b = slot(0);
    ASSERT_EQ(b.active, BULLET_IN_FLIGHT);
    EXPECT_EQ(b.x, a.x0);
    EXPECT_EQ(b.y, a.y0);
    EXPECT_EQ(b.step, 1);
    const TrailPoint end = end_of(b);
    EXPECT_EQ(end.x, a.end_x);
    EXPECT_EQ(end.y, a.end_y);
}

INSTANTIATE_TEST_SUITE_P(
    FromAroundTheShip, Aiming,
    ::testing::Values(
        // dx 0: straight up past the top edge, in whole steps of 200.
        Aim{.name = "from_straight_below", .x0 = 28, .y0 = 500, .end_x = 28, .end_y = -100},
        Aim{.name = "from_straight_above", .x0 = 28, .y0 = 100, .end_x = 28, .end_y = 700},
        // Mostly horizontal: one step of 672 takes the aim past the left edge.
        Aim{.name = "from_the_right", .x0 = 700, .y0 = 300, .end_x = -644, .end_y = 300},
        Aim{.name = "from_the_right_and_below", .x0 = 400, .y0 = 350, .end_x = -344, .end_y = 250},
        // A tie counts as mostly vertical: the aim stops on the top edge.
        Aim{.name = "diagonal_tie", .x0 = 128, .y0 = 400, .end_x = -272, .end_y = 0},
        // Whole steps of 28 carry the aim on to 812.
        Aim{.name = "from_the_left_edge_in_small_steps",
            .x0 = 0,
            .y0 = 300,
            .end_x = 812,
            .end_y = 300}),
    case_names::by_name);

TEST_F(Firing, FromTheShipsVeryCentreNothingIsFired) {
    fire_enemy_bullet(state, 28, 300);
    EXPECT_EQ(find_free_enemy_bullet(state), 0);
    EXPECT_NE(slot(0).active, BULLET_IN_FLIGHT);
}

TEST_F(Firing, WithAllTwentyInFlightAFurtherShotIsDropped) {
    for (int k = 0; k < ENEMY_BULLET_SLOTS; ++k)
        fire_enemy_bullet(state, 700, 100 + k);
    EXPECT_EQ(find_free_enemy_bullet(state), -1);
    const int last_y = slot(19).y;
    fire_enemy_bullet(state, 500, 500);
    EXPECT_EQ(slot(19).y, last_y);
    for (int k = 0; k < ENEMY_BULLET_SLOTS; ++k)
        EXPECT_EQ(slot(k).y, 100 + k);
    // Any value but in-flight marks a slot free.
    slot(7).active = 5;
    EXPECT_EQ(find_free_enemy_bullet(state), 7);
}

class Flying : public Firing {
  protected:
    void SetUp() override {
        Firing::SetUp();
        buffer = create_bitmap(800, 600);
        bullet = bitmap_object(data.get(), obj::ENEMY_BULLET);
    }
    void TearDown() override {
        destroy_bitmap(buffer);
        Firing::TearDown();
    }
    // A hand-made path along one row, standing on its first point.
    void lay_path(int x_from, int y, int points) {
        EnemyBullet& b = slot(0);
        b = {};
        b.active = BULLET_IN_FLIGHT;
        b.step = 1;
        b.path_len = points;
        for (int i = 0; i < points; ++i) {
            b.path_x[i] = x_from + i;
            b.path_y[i] = y;
        }
        b.x = x_from;
        b.y = y;
    }
    BITMAP* buffer = nullptr;
    BITMAP* bullet = nullptr;
};

TEST_F(Flying, MovesTwoPointsForEachMoveTickAndIsDrawnWhereItStood) {
    lay_path(100, 50, 40);
    clear_to_color(buffer, 0);
    draw_and_move_enemy_bullets(state, buffer, bullet, 3);
    EXPECT_EQ(getpixel(buffer, 100, 50), getpixel(bullet, 0, 0));
    EXPECT_EQ(slot(0).step, 7);
    EXPECT_EQ(slot(0).x, 106);
}

TEST_F(Flying, StaysOnTheScreensEdgeAndIsFreedPastIt) {
    lay_path(796, 50, 20);
    draw_and_move_enemy_bullets(state, buffer, bullet, 1);  // step 3: x 798
    draw_and_move_enemy_bullets(state, buffer, bullet, 1);  // step 5: x 800, still in flight
    EXPECT_EQ(slot(0).x, 800);
    EXPECT_EQ(slot(0).active, BULLET_IN_FLIGHT);
    draw_and_move_enemy_bullets(state, buffer, bullet, 1);  // x 802: gone
    EXPECT_EQ(slot(0).active, 0);
}

TEST_F(Flying, NeverStandsOnThePathsLastPoint) {
    lay_path(100, 50, 2);
    draw_and_move_enemy_bullets(state, buffer, bullet, 1);
    EXPECT_EQ(slot(0).active, 0);

    lay_path(100, 50, 6);
    draw_and_move_enemy_bullets(state, buffer, bullet, 2);  // step 5, point 4: the last usable
    EXPECT_EQ(slot(0).x, 104);
    EXPECT_EQ(slot(0).active, BULLET_IN_FLIGHT);
}

// A line too long for its slot flies like any other and is freed when it leaves the screen.
TEST_F(Flying, AnOverLongLineFliesAndIsFreedNormally) {
    EnemyBullet& b = slot(0);
    b.active = BULLET_IN_FLIGHT;
    b.x = 700;
    b.y = 300;
    b.step = 1;
    trace_bullet_path(700, 300, -2000, 0, &b);
    ASSERT_EQ(b.path_len, MAX_PATH_POINTS);
    int frames = 0;
    while (b.active && frames < 1000) {
        draw_and_move_enemy_bullets(state, buffer, bullet, 5);
        ++frames;
    }
    EXPECT_EQ(b.active, 0);
    EXPECT_LT(b.x, 0);
    EXPECT_LT(b.step, b.path_len);
}

}  // namespace
