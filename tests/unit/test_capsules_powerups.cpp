// The power-up bar: what each purchase does and where it stops, the one main gun in force,
// speed reinstalling the trail ticker, the next-cell key, and the cells drawn on the panel.
#include "data/flags.h"
#include "test_weapons_fixture.h"

#include <functional>
#include <memory>

#include "platform/platform.h"
#include "tests/support/case_names.h"
#include "weapons/powerup_bar.h"
#include "weapons/ship_speed.h"

namespace {

using case_names::operator<<;

constexpr int PANEL_H = 40;
// The bar's top row on the 600-row frame, 560. It holds only because the PowerupBar fixture
// resizes the panel picture to PANEL_H.
constexpr int BAR_TOP = 600 - PANEL_H;

class PowerupPurchase : public WeaponsTest {
  protected:
    // Puts the cursor on the cell directly, without the next-cell key and its repeat interval,
    // then takes the power-up there.
    void buy(std::int32_t cell) {
        state->powerup_cursor = cell;
        take_powerup(state);
    }
};

// One row of the purchase table. The before function prepares the state and check looks at what
// the purchase changed. With bought false the test itself compares the state with a copy, so check
// can stay empty.
struct PurchaseCase {
    const char* name;
    std::int32_t cell;
    std::function<void(GameState*)> before;
    std::function<void(const GameState*)> check;
    bool bought;
};

class Purchases : public PowerupPurchase, public ::testing::WithParamInterface<PurchaseCase> {};

// Runs one row: prepare, copy, buy, compare. A purchase that goes through returns the cursor to 0,
// while a refused one leaves it on its cell and changes none of the seven power-up fields. For the
// no_cell row both cursor outcomes are 0, so there the field comparison carries the test.
TEST_P(Purchases, BuyBelowTheLimitAndClearTheCursor) {
    const PurchaseCase& c = GetParam();
    c.before(state);
    // The copy is taken after the row's preparation, so the preparation itself doesn't show up as
    // a change.
    const auto before = std::make_unique<GameState>(*state);
    buy(c.cell);
    c.check(state);
    EXPECT_EQ(state->powerup_cursor, c.bought ? 0 : c.cell);
    if (!c.bought) {
        EXPECT_EQ(state->speed_level, before->speed_level);
        EXPECT_EQ(state->missile_level, before->missile_level);
        EXPECT_EQ(state->plain_shot, before->plain_shot);
        EXPECT_EQ(state->double_shot, before->double_shot);
        EXPECT_EQ(state->laser_level, before->laser_level);
        EXPECT_EQ(state->option_count, before->option_count);
        EXPECT_EQ(state->shield, before->shield);
    }
}

// For rows that start from the state the fixture sets up.
void none(GameState*) {}

// The rows go cell by cell, from 1 for speed to 6 for the shield, and stand on both sides of each
// limit: speed stops at 8, missiles, laser and options at 2, and the double at one purchase. The
// shield has no levels: it is filled to 10, and a shield with even 1 left refuses another.
INSTANTIATE_TEST_SUITE_P(
    Cells, Purchases,
    ::testing::Values(
        PurchaseCase{.name = "no_cell",
                     .cell = 0,
                     .before = none,
                     .check = [](const GameState*) {},
                     .bought = false},
        PurchaseCase{.name = "speed",
                     .cell = 1,
                     .before = none,
                     .check = [](const GameState* s) { EXPECT_EQ(s->speed_level, 1); },
                     .bought = true},
        PurchaseCase{.name = "speed_to_the_top",
                     .cell = 1,
                     .before = [](GameState* s) { s->speed_level = 7; },
                     .check = [](const GameState* s) { EXPECT_EQ(s->speed_level, 8); },
                     .bought = true},
        PurchaseCase{.name = "speed_at_the_top",
                     .cell = 1,
                     .before = [](GameState* s) { s->speed_level = 8; },
                     .check = [](const GameState*) {},
                     .bought = false},
        PurchaseCase{.name = "missile",
                     .cell = 2,
                     .before = none,
                     .check = [](const GameState* s) { EXPECT_EQ(s->missile_level, 1); },
                     .bought = true},
        PurchaseCase{.name = "missile_second_level",
                     .cell = 2,
                     .before = [](GameState* s) { s->missile_level = 1; },
                     .check = [](const GameState* s) { EXPECT_EQ(s->missile_level, 2); },
                     .bought = true},
        PurchaseCase{.name = "missile_at_the_top",
                     .cell = 2,
                     .before = [](GameState* s) { s->missile_level = 2; },
                     .check = [](const GameState*) {},
                     .bought = false},
        PurchaseCase{.name = "double_over_the_plain_shot",
                     .cell = 3,
                     .before = none,
                     .check =
                         [](const GameState* s) {
                             // Only one main gun may be in force, so the purchase must switch off
                             // the others as well as switch this one on.
                             EXPECT_EQ(s->double_shot, YES);
                             EXPECT_EQ(s->plain_shot, 0);
                             EXPECT_EQ(s->laser_level, 0);
                         },
                     .bought = true},
        PurchaseCase{.name = "double_over_the_laser",
                     .cell = 3,
                     .before =
                         [](GameState* s) {
                             // Prepared by hand as two laser purchases would leave it, with the
                             // plain shot already off.
                             s->plain_shot = 0;
                             s->laser_level = 2;
                         },
                     .check =
                         [](const GameState* s) {
                             EXPECT_EQ(s->double_shot, YES);
                             EXPECT_EQ(s->laser_level, 0);
                         },
                     .bought = true},
        PurchaseCase{.name = "double_already",
                     .cell = 3,
                     .before =
                         [](GameState* s) {
                             // The double has no second level, so with it already in force the
                             // purchase is refused and the cursor stays on 3.
                             s->plain_shot = 0;
                             s->double_shot = YES;
                         },
                     .check = [](const GameState*) {},
                     .bought = false},
        PurchaseCase{.name = "laser_over_the_plain_shot",
                     .cell = 4,
                     .before = none,
                     .check =
                         [](const GameState* s) {
                             EXPECT_EQ(s->laser_level, 1);
                             EXPECT_EQ(s->plain_shot, 0);
                             EXPECT_EQ(s->double_shot, 0);
                         },
                     .bought = true},
        PurchaseCase{.name = "laser_second_level",
                     .cell = 4,
                     .before =
                         [](GameState* s) {
                             // With the laser already in force, buying it again raises its level
                             // instead of replacing a gun.
                             s->plain_shot = 0;
                             s->laser_level = 1;
                         },
                     .check = [](const GameState* s) { EXPECT_EQ(s->laser_level, 2); },
                     .bought = true},
        PurchaseCase{.name = "laser_over_the_double",
                     .cell = 4,
                     .before =
                         [](GameState* s) {
                             s->plain_shot = 0;
                             s->double_shot = YES;
                         },
                     .check =
                         [](const GameState* s) {
                             // Coming from the double, the laser starts at level 1.
                             EXPECT_EQ(s->laser_level, 1);
                             EXPECT_EQ(s->double_shot, 0);
                         },
                     .bought = true},
        PurchaseCase{.name = "laser_at_the_top",
                     .cell = 4,
                     .before =
                         [](GameState* s) {
                             // Level 2 is the last, so this purchase must change nothing, the guns
                             // included.
                             s->plain_shot = 0;
                             s->laser_level = 2;
                         },
                     .check = [](const GameState*) {},
                     .bought = false},
        PurchaseCase{.name = "first_option",
                     .cell = 5,
                     .before = [](GameState* s) { s->trail_cursor = 30; },
                     .check =
                         [](const GameState* s) {
                             // With the trail cursor at 30, the expected 230 is the place 100
                             // steps back in a ring of 300: 30 - 100 + 300. The second slot stays
                             // at -1 until a second option is bought.
                             EXPECT_EQ(s->option_count, 1);
                             EXPECT_EQ(s->option_trail_index[0], 230);
                             EXPECT_EQ(s->option_trail_index[1], -1);
                         },
                     .bought = true},
        PurchaseCase{.name = "second_option",
                     .cell = 5,
                     .before =
                         [](GameState* s) {
                             // The first option is filled in by hand just as the row above leaves
                             // it, so that only the second is bought here.
                             s->trail_cursor = 30;
                             s->option_count = 1;
                             s->option_trail_index[0] = 230;
                         },
                     .check =
                         [](const GameState* s) {
                             EXPECT_EQ(s->option_count, 2);
                             // 130 is 200 steps behind the cursor in the same ring, 30 - 200 +
                             // 300, and so 100 behind the first option.
                             EXPECT_EQ(s->option_trail_index[1], 130);
                         },
                     .bought = true},
        PurchaseCase{.name = "options_at_the_top",
                     .cell = 5,
                     .before = [](GameState* s) { s->option_count = 2; },
                     .check = [](const GameState*) {},
                     .bought = false},
        PurchaseCase{.name = "shield",
                     .cell = 6,
                     .before = none,
                     .check = [](const GameState* s) { EXPECT_EQ(s->shield, 10); },
                     .bought = true},
        PurchaseCase{.name = "shield_while_one_holds",
                     .cell = 6,
                     .before = [](GameState* s) { s->shield = 1; },
                     .check = [](const GameState*) {},
                     .bought = false}),
    case_names::by_name);

// Runs the exchange through real purchases instead of prepared states. The laser goes 1, 2, then 0
// when the double is bought, and comes back at 1: levels lost to the other gun are not remembered.
// The plain shot does not return either.
TEST_F(PowerupPurchase, TheDoubleAndTheLaserTakeEachOtherAway) {
    buy(4);
    buy(4);
    EXPECT_EQ(state->laser_level, 2);
    buy(3);
    EXPECT_EQ(state->laser_level, 0);
    EXPECT_EQ(state->double_shot, YES);
    buy(4);
    EXPECT_EQ(state->laser_level, 1);
    EXPECT_EQ(state->double_shot, 0);
    EXPECT_EQ(state->plain_shot, 0);
}

// The trail ticks that reach the game over `ms`, through the timer and its pace: 4 a call.
std::int32_t trail_ticks_over(long ms) {
    // Zeroed first, so the result counts this stretch alone and not ticks left from an earlier
    // one.
    trail_ticks = 0;
    headless::advance_ms(ms);
    return trail_ticks;
}

// Follows the ticker through a first purchase, the last possible one and a refused one. Both the
// installed period and the ticks that arrive are checked, since a right period alone would not
// show that the ship moves faster.
TEST_F(PowerupPurchase, SpeedReinstallsTheTrailTickerAtTheNewPeriod) {
    // 20 ms is the period of speed level 0, so the ticker starts as it would stand before the
    // purchase.
    platform::install_int_ex(trail_ticker, MSEC_TO_TIMER(20));
    buy(1);
    // Level 1 runs at 17 ms: 340 ms hold 20 calls, or 80 ticks. At the old 20 ms there would be 17
    // calls and 68 ticks, outside the margin of 4, so a pace left behind fails the next check.
    EXPECT_EQ(headless::period_of(trail_ticker), MSEC_TO_TIMER(17));
    // The new period must reach the pace too, or the ship keeps its old speed: a call a period,
    // give or take the one at either end.
    EXPECT_NEAR(trail_ticks_over(340), 4 * 340 / 17, 4);
    // Skips to one below the top, so the purchase reaches level 8 and its 5 ms: 68 calls in 340
    // ms, or 272 ticks.
    state->speed_level = 7;
    buy(1);
    EXPECT_EQ(headless::period_of(trail_ticker), MSEC_TO_TIMER(5));
    EXPECT_NEAR(trail_ticks_over(340), 4 * 340 / 5, 4);
    // At the top the ticker is left alone.
    platform::install_int_ex(trail_ticker, MSEC_TO_TIMER(9));
    // The level is now 8, so the purchase is refused. No speed level has a 9 ms period, so finding
    // it still installed shows that the ticker was not put in again.
    buy(1);
    EXPECT_EQ(headless::period_of(trail_ticker), MSEC_TO_TIMER(9));
}

TEST_F(PowerupPurchase, TheSpeedTableGivesEachLevelsPeriodAndMinusOneOutsideIt) {
    // The array is shifted by one so that level -1 has a place: level 0 reads periods[1], which is
    // 20, and level 8 reads periods[9], which is 5. The -1 at either end stands for the levels
    // just outside the table.
    const std::int32_t periods[] = {-1, 20, 17, 14, 12, 10, 8, 7, 6, 5, -1};
    for (std::int32_t level = -1; level <= 9; ++level)
        EXPECT_EQ(ship_speed_period(level), periods[level + 1]) << level;
}

// The counter must be past 50, not just at it: at 50 the call changes neither cursor nor counter,
// at 51 it moves the cursor and starts the counter again from 0.
TEST_F(PowerupPurchase, TheNextCellKeyMovesTheCursorOncePerRepeatInterval) {
    key_repeat_ticks = 50;
    next_powerup(state);
    EXPECT_EQ(state->powerup_cursor, 0);
    EXPECT_EQ(key_repeat_ticks, 50);
    key_repeat_ticks = 51;
    next_powerup(state);
    EXPECT_EQ(state->powerup_cursor, 1);
    EXPECT_EQ(key_repeat_ticks, 0);
    // From the last cell the cursor wraps to 1, not to 0, which would select no cell. The counter
    // has to be set again because the move before zeroed it.
    state->powerup_cursor = 6;
    key_repeat_ticks = 51;
    next_powerup(state);
    EXPECT_EQ(state->powerup_cursor, 1);
}

// Draws the bar from marked pictures, so that a pixel read from the frame tells both which picture
// a cell came from and which part of that picture was copied.
class PowerupBar : public WeaponsTest {
  protected:
    PowerupBar() {
        // The height must be PANEL_H, or the bar would not lie at BAR_TOP, where the tests read
        // it.
        data.resize_bitmap(obj::HUD_PANEL, 800, PANEL_H);
        // Each picture marks cell k with its own colour at (100k + 1, 1).
        for (int picture : {obj::BAR_TAKEN, obj::BAR_AT_LIMIT, obj::BAR_BUYABLE}) {
            // Cell k takes columns 100k to 100k + 99, so 700 columns reach the end of cell 6.
            // Columns 0 to 99 belong to no cell.
            data.resize_bitmap(picture, 700, 22);
            for (int k = 1; k <= 6; ++k)
                putpixel(pic(picture), 100 * k + 1, 1, mark(picture, k));
        }
    }
    // Cells add at most 6 and pictures differ by at least 10, so no two marks are equal: cell 2 of
    // BAR_TAKEN gives 102. The numbers are palette indexes and must stay below 256.
    static int mark(int picture, int cell) { return 100 + 10 * (picture - obj::BAR_TAKEN) + cell; }
    // The mark shown in cell k, or 0 when the cell was left alone.
    int shown(int cell) { return getpixel(frame, 100 * cell + 1, BAR_TOP + 1); }
    void draw() { draw_powerup_bar(state, frame, data.get()); }
};

// Speed and shield are taken and the cursor is on the missile, which is not yet at its limit, so
// cells 1 and 6 show as taken and 2 as buyable. Cells 3 to 5 are neither taken nor selected and
// must be left alone.
TEST_F(PowerupBar, TakenCellsAndTheCursorComeFromTheirPicturesRectangles) {
    state->speed_level = 8;
    state->shield = 4;
    state->powerup_cursor = 2;
    draw();
    EXPECT_EQ(shown(1), mark(obj::BAR_TAKEN, 1));
    EXPECT_EQ(shown(2), mark(obj::BAR_BUYABLE, 2));
    for (int k : {3, 4, 5})
        EXPECT_EQ(shown(k), 0) << k;
    EXPECT_EQ(shown(6), mark(obj::BAR_TAKEN, 6));
    // Each cell is 100 x 22 and nothing is drawn above or below the bar.
    EXPECT_EQ(getpixel(frame, 100, BAR_TOP), colour_of(obj::BAR_TAKEN));
    // These pixels lie away from the marks, so they show the picture's plain colour. Column 199
    // and row 21 are the last of cell 1, and 299 the last column of cell 2. The zeros after them
    // catch a rectangle one pixel too large on the right, top, bottom or left.
    EXPECT_EQ(getpixel(frame, 199, BAR_TOP + 21), colour_of(obj::BAR_TAKEN));
    EXPECT_EQ(getpixel(frame, 299, BAR_TOP + 21), colour_of(obj::BAR_BUYABLE));
    EXPECT_EQ(getpixel(frame, 300, BAR_TOP), 0);
    EXPECT_EQ(getpixel(frame, 100, BAR_TOP - 1), 0);
    EXPECT_EQ(getpixel(frame, 100, BAR_TOP + 22), 0);
    EXPECT_EQ(getpixel(frame, 99, BAR_TOP), 0);
}

// Cells 2 to 5 are all at their limits, but only the selected one, 3, uses the at-limit picture,
// which replaces the taken one there. The others show as taken, and cell 1 stays empty because no
// speed was bought.
TEST_F(PowerupBar, ASelectedCellAtItsLimitShowsAsSuch) {
    state->double_shot = YES;
    state->laser_level = 2;
    state->option_count = 2;
    state->missile_level = 2;
    state->powerup_cursor = 3;
    draw();
    EXPECT_EQ(shown(2), mark(obj::BAR_TAKEN, 2));
    EXPECT_EQ(shown(3), mark(obj::BAR_AT_LIMIT, 3));
    EXPECT_EQ(shown(4), mark(obj::BAR_TAKEN, 4));
    EXPECT_EQ(shown(5), mark(obj::BAR_TAKEN, 5));
    EXPECT_EQ(shown(1), 0);
}

TEST_F(PowerupBar, NothingIsDrawnWithNothingTakenAndNoCellSelected) {
    draw();
    // Samples the middle of the six cells and of the 100-column stretches beside them, from x = 50
    // to 750, so a cell drawn for cursor 0 would be seen as well.
    for (int k = 0; k <= 7; ++k)
        EXPECT_EQ(getpixel(frame, 100 * k + 50, BAR_TOP + 10), 0) << k;
}

}  // namespace
