// The ship's trail: entries written per trail tick and per arrow key, wrap-around, very slow
// frames, the options' distances behind the newest entry and their blinking pictures.
#include "test_weapons_fixture.h"

#include "tests/support/case_names.h"
#include "weapons/trail.h"

namespace {

using case_names::operator<<;

// Exercises update_trail, place_options and draw_options on a 300-entry ring of past ship
// positions. update_trail stores the ship's current position once per tick in trail_ticks,
// starting at trail_cursor, and moves the cursor and the placed option indexes on by the same
// amount. place_options derives those indexes from the cursor, and draw_options looks up through
// them where an option is shown. The tests set the global tick counters by hand and rely on the
// reset state, with the ship at (20, 292) and untouched entries reading the same.
class ShipTrail : public WeaponsTest {
  protected:
    // Sets the indexes directly, so a test can start from places that place_options would not give
    // for its cursor.
    void options_at(std::int32_t first, std::int32_t second) {
        state->option_count = 2;
        state->option_trail_index[0] = first;
        state->option_trail_index[1] = second;
    }
    int entries_at(std::int32_t x, std::int32_t y) const {
        int n = 0;
        for (const TrailPoint& p : state->trail)
            n += p.x == x && p.y == y;
        return n;
    }
};

TEST_F(ShipTrail, TwoKeysInOneFrameWriteTheirTicksEachWithThePositionAfterTheirMove) {
    options_at(200, 100);
    state->trail_cursor = 0;
    trail_ticks = 8;
    state->ship_y -= 8;
    // This call fills entries 0 to 7 with (20, 284). It leaves trail_ticks at 8, so the second
    // call writes eight more, 8 to 15, with (28, 284).
    update_trail(state);
    state->ship_x += 8;
    update_trail(state);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(state->trail[i].x, 20) << i;
        EXPECT_EQ(state->trail[i].y, 284) << i;
        EXPECT_EQ(state->trail[8 + i].x, 28) << i;
        EXPECT_EQ(state->trail[8 + i].y, 284) << i;
    }
    // The cursor names the next entry to write, so entry 16 still holds the starting position.
    EXPECT_EQ(state->trail[16].x, 20);
    EXPECT_EQ(state->trail[16].y, 292);
    EXPECT_EQ(state->trail_cursor, 16);
    EXPECT_EQ(state->option_trail_index[0], 216);
    EXPECT_EQ(state->option_trail_index[1], 116);
}

TEST_F(ShipTrail, TheRingAndTheOptionsWrapAtItsEnd) {
    // Ten ticks from 295 fill 295 to 299 and then 0 to 4. The first option reaches 290 + 10 = 300
    // and wraps to 0, while the second goes to 205 without wrapping.
    options_at(290, 195);
    state->trail_cursor = 295;
    state->ship_x = 77;
    trail_ticks = 10;
    update_trail(state);
    EXPECT_EQ(state->trail_cursor, 5);
    for (int i : {295, 299, 0, 4})
        EXPECT_EQ(state->trail[i].x, 77) << i;
    // The entries on either side of the written run keep the old x, so the run neither starts
    // early nor goes one too far.
    EXPECT_EQ(state->trail[5].x, 20);
    EXPECT_EQ(state->trail[294].x, 20);
    EXPECT_EQ(state->option_trail_index[0], 0);
    EXPECT_EQ(state->option_trail_index[1], 205);
}

struct SlowFrameCase {
    const char* name;
    // written is ticks modulo 300: 612 ticks are two whole rings and 12 more.
    std::int32_t ticks, written;
};

class ShipTrailTicks : public ShipTrail, public ::testing::WithParamInterface<SlowFrameCase> {};

TEST_P(ShipTrailTicks, WriteTheirCountModuloTheRingAndKeepTheDistances) {
    const SlowFrameCase& c = GetParam();
    options_at(250, 150);
    state->trail_cursor = 50;
    // No other entry has x 600, so entries_at counts just the new ones.
    state->ship_x = 600;
    trail_ticks = c.ticks;
    update_trail(state);
    EXPECT_EQ(entries_at(600, 292), c.written);
    EXPECT_EQ(state->trail_cursor, 50 + c.written);
    EXPECT_EQ(state->option_trail_index[0], (250 + c.written) % 300);
    EXPECT_EQ(state->option_trail_index[1], 150 + c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ShipTrailTicks,
    ::testing::Values(SlowFrameCase{.name = "no_ticks", .ticks = 0, .written = 0},
                      SlowFrameCase{.name = "one_tick", .ticks = 1, .written = 1},
                      SlowFrameCase{.name = "a_whole_ring", .ticks = 300, .written = 0},
                      SlowFrameCase{.name = "past_a_whole_ring", .ticks = 305, .written = 5},
                      SlowFrameCase{.name = "past_two_rings", .ticks = 612, .written = 12}),
    case_names::by_name);

TEST_F(ShipTrail, WithoutAnOptionNothingButTheTrailMoves) {
    // NO_OPTION is a marker and not a place in the ring, so the four ticks must not be added to
    // it.
    trail_ticks = 4;
    update_trail(state);
    EXPECT_EQ(state->option_trail_index[0], NO_OPTION);
    EXPECT_EQ(state->option_trail_index[1], NO_OPTION);
}

struct PlacementCase {
    const char* name;
    // first and second are the cursor less 100 and less 200, wrapped into the ring: cursor 30
    // gives -70, so 230, and -170, so 130.
    std::int32_t cursor, first, second;
};

class OptionPlaces : public ShipTrail, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(OptionPlaces, StandOneAndTwoHundredEntriesBehindTheCursor) {
    const PlacementCase& c = GetParam();
    state->trail_cursor = c.cursor;
    state->option_count = 1;
    place_options(state);
    EXPECT_EQ(state->option_trail_index[0], c.first);
    EXPECT_EQ(state->option_trail_index[1], NO_OPTION);
    state->option_count = 2;
    place_options(state);
    EXPECT_EQ(state->option_trail_index[0], c.first);
    EXPECT_EQ(state->option_trail_index[1], c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Cursors, OptionPlaces,
    ::testing::Values(
        PlacementCase{.name = "cursor_30", .cursor = 30, .first = 230, .second = 130},
        PlacementCase{.name = "cursor_150", .cursor = 150, .first = 50, .second = 250},
        PlacementCase{.name = "cursor_299", .cursor = 299, .first = 199, .second = 99},
        PlacementCase{.name = "cursor_0", .cursor = 0, .first = 200, .second = 100}),
    case_names::by_name);

struct BlinkCase {
    const char* name;
    // The first picture lasts through 29 and the second starts at 30. At 61 the second is still
    // drawn, but the counter goes back to 0, so the next draw starts over.
    std::int32_t wait, picture, wait_after;
};

class OptionBlink : public ShipTrail, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(OptionBlink, ShowsEachOptionWithThePictureOfTheMoment) {
    const BlinkCase& c = GetParam();
    data.resize_bitmap(obj::OPTION_B, 8, 8);
    options_at(10, 20);
    state->trail[10] = {300, 100};
    state->trail[20] = {150, 400};
    wait_ticks = c.wait;
    draw_options(state, frame, data.get());
    EXPECT_EQ(getpixel(frame, 300, 100), colour_of(c.picture));
    EXPECT_EQ(getpixel(frame, 150, 400), colour_of(c.picture));
    // Object 61 is 16 wide in the fixture, object 62 only 8.
    EXPECT_EQ(getpixel(frame, 310, 100), c.picture == obj::OPTION_A ? colour_of(c.picture) : 0);
    EXPECT_EQ(wait_ticks, c.wait_after);
}

INSTANTIATE_TEST_SUITE_P(
    Blink, OptionBlink,
    ::testing::Values(
        BlinkCase{.name = "first_picture", .wait = 29, .picture = obj::OPTION_A, .wait_after = 29},
        BlinkCase{.name = "second_picture", .wait = 30, .picture = obj::OPTION_B, .wait_after = 30},
        BlinkCase{.name = "end_of_blink", .wait = 60, .picture = obj::OPTION_B, .wait_after = 60},
        BlinkCase{.name = "blink_restarts", .wait = 61, .picture = obj::OPTION_B, .wait_after = 0}),
    case_names::by_name);

TEST_F(ShipTrail, NoOptionIsDrawnAndTheBlinkClockIsLeftAloneWithoutOne) {
    // 70 is past the 60 after which drawing an option restarts the counter, so an unchanged 70
    // shows that the clock was not touched.
    wait_ticks = 70;
    draw_options(state, frame, data.get());
    EXPECT_EQ(getpixel(frame, state->trail[0].x, state->trail[0].y), 0);
    EXPECT_EQ(wait_ticks, 70);
}

}  // namespace
