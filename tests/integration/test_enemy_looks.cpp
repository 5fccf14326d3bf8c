// Enemies as the game draws them from the built pictures: which way up each turret stands and
// which way it faces, and the free-standing column whole, its lower half its upper half turned
// over.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "assets/pictures/palette_indexes.h"
#include "data/kinds.h"
#include "enemies/enemy.h"
#include "enemies/enemy_drawing.h"
#include "enemies/enemy_update.h"
#include "play/reset_game_state.h"
#include "ticks/ticks.h"

#include "built_datafile.h"
#include "opaque_pixels.h"

namespace {

constexpr int TURRET_X = 400;
constexpr int TURRET_Y = 300;

struct Look {
    bool on_the_floor;  // its wide mounting plate at the bottom
    bool faces_left;    // the barrel reaches toward the left edge
};

void PrintTo(const Look& l, std::ostream* os) {
    *os << (l.on_the_floor ? "standing" : "hanging") << ", facing "
        << (l.faces_left ? "left" : "right");
}

bool operator==(const Look& a, const Look& b) {
    return a.on_the_floor == b.on_the_floor && a.faces_left == b.faces_left;
}

// Reads a turret off the screen within its picture's rectangle: the plate is its widest end,
// and the barrel is what reaches nearest a side edge in the half away from the plate.
Look look_of(BITMAP* screen, const Enemy& e) {
    const int left = e.x, right = e.x + e.sprite->w - 1;
    int top = -1, bottom = -1;
    for (int y = e.y; y < e.y + e.sprite->h; ++y)
        if (opaque_in_row(screen, y, left, right) > 0) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    EXPECT_GE(top, 0) << "nothing drawn";
    if (top < 0)
        return {};
    Look look{};
    look.on_the_floor =
        opaque_in_row(screen, bottom, left, right) > opaque_in_row(screen, top, left, right);
    const int middle = (top + bottom) / 2;
    const int from = look.on_the_floor ? top : middle;
    const int to = look.on_the_floor ? middle : bottom;
    int reach_left = right, reach_right = left;
    for (int y = from; y <= to; ++y)
        for (int x = left; x <= right; ++x)
            if (opaque(screen, x, y)) {
                reach_left = std::min(reach_left, x);
                reach_right = std::max(reach_right, x);
            }
    look.faces_left = reach_left - left < right - reach_right;
    return look;
}

class EnemyLooks : public BuiltDatafileSuite {
  protected:
    void SetUp() override {
        BuiltDatafileSuite::SetUp();
        state.reset(reset_game_state(data, nullptr, true));
        screen_copy = create_bitmap(800, 600);
        clear_to_color(screen_copy, pal::TRANSPARENT);
        runs = make_enemy_runs(data);
    }
    void TearDown() override {
        free_enemy_runs(&runs);
        free_all_enemies(list);
        destroy_bitmap(screen_copy);
    }

    Enemy* spawn(std::int32_t type, int x, int y) {
        list = spawn_enemy(list, type, x, y, data, state.get());
        return last_enemy(list);
    }

    // No enemy yet, and nothing drawn on `target`.
    void start_over(BITMAP* target) {
        free_all_enemies(list);
        list = nullptr;
        clear_to_color(target, pal::TRANSPARENT);
    }

    // One pass that lets the enemies settle their looks without moving them, then the drawing.
    void pass_and_draw(BITMAP* target) {
        enemy_ticks = 0;
        move_ticks = 0;
        list = update_enemies(list, state.get(), data, 0);
        draw_enemies(list, runs, target);
    }

    std::unique_ptr<GameState> state;
    BITMAP* screen_copy = nullptr;
    EnemyRuns runs;
    Enemy* list = nullptr;
};

TEST_F(EnemyLooks, TurretsHangFromTheCeilingOrStandOnTheFloorAndFaceTheShip) {
    const struct {
        std::int32_t type;
        int ship_x;
        Look look;
        const char* name;
    } cases[] = {
        {enemy_type::CEILING_TURRET, TURRET_X - 300, {false, true}, "ceiling, ship on the left"},
        {enemy_type::CEILING_TURRET, TURRET_X + 300, {false, false}, "ceiling, ship on the right"},
        {enemy_type::FLOOR_TURRET, TURRET_X - 300, {true, true}, "floor, ship on the left"},
        {enemy_type::FLOOR_TURRET, TURRET_X + 300, {true, false}, "floor, ship on the right"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start_over(screen_copy);
        state->ship_x = c.ship_x;
        state->ship_y = TURRET_Y;
        Enemy* turret = spawn(c.type, TURRET_X, TURRET_Y);
        pass_and_draw(screen_copy);
        EXPECT_EQ(look_of(screen_copy, *turret), c.look);
    }
}

// The column's pieces from the top down, as the timetable stacks them: the upper half, then
// the lower one, whose pieces are the same pictures mirrored and then turned over.
TEST_F(EnemyLooks, TheFreeStandingColumnsLowerHalfIsItsUpperHalfTurnedOver) {
    using namespace enemy_type;
    const std::int32_t upper[] = {COLUMN_TOP, COLUMN_MIDDLE, COLUMN_BASE};
    const std::int32_t lower[] = {FLIPPED_TOP, FLIPPED_MIDDLE, FLIPPED_BASE};
    BITMAP* upper_half = create_bitmap(200, 300);
    BITMAP* lower_half = create_bitmap(200, 300);
    int half_height = 0;
    for (BITMAP* half : {upper_half, lower_half}) {
        start_over(half);
        int y = 0;
        for (std::int32_t type : half == upper_half ? upper : lower)
            y += spawn(type, 50, y)->sprite->h;
        half_height = y;
        pass_and_draw(half);
    }
    int differences = 0;
    for (int y = 0; y < half_height; ++y)
        for (int x = 0; x < upper_half->w; ++x)
            differences += lower_half->line[y][x] != upper_half->line[half_height - 1 - y][x];
    EXPECT_EQ(differences, 0);
    EXPECT_GT(half_height, 0);
    destroy_bitmap(upper_half);
    destroy_bitmap(lower_half);
}

}  // namespace
