// The terrain strip and ground row: where they draw, how they scroll in, wrap and end.
#include <gtest/gtest.h>

#include "data/indexes.h"
#include "data/objects.h"
#include "play/terrain.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"

namespace {

// Checks the terrain by the pixels it leaves on a plain background, first through the two drawing
// functions alone, then through a Terrain that set_up_terrain fills, update_terrain draws and
// scrolls, and free_terrain releases. The fixture pictures have known sizes and a colour each, so
// a single getpixel tells which tile reached a place. The LevelSwitches passed to update_terrain
// turn each terrain on and are cleared by it when that terrain has ended, so a test keeps one
// Terrain and one set of switches together through its whole run.
constexpr int SKY = 200;

// The caller owns the bitmap and must destroy it. The depth is fixed at 8 bits so that the colour
// given is the very value getpixel returns.
BITMAP* solid(int w, int h, int colour) {
    BITMAP* b = create_bitmap_ex(8, w, h);
    clear_to_color(b, colour);
    return b;
}

class TerrainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::init_allegro();
        headless::reset();
        data.select();
        // Sizes have to be set before set_up_terrain, which takes its limits from them: the 23
        // rows of a strip tile become ceiling_limit, the 41 rows of the panel become margin.
        data.resize_bitmap(obj::TERRAIN_A, 32, 23);
        data.resize_bitmap(obj::TERRAIN_B, 32, 23);
        data.resize_bitmap(obj::GROUND_TILE, 20, 10);
        data.resize_bitmap(obj::HUD_PANEL, 800, 41);
        screen = solid(800, 600, SKY);
    }
    void TearDown() override { destroy_bitmap(screen); }

    // A fixture bitmap is filled with a colour derived from its object index, so the colour
    // identifies the picture.
    int colour_of(int index) { return fixture_colour::FIRST_BITMAP + index; }

    FixtureDatafile data;
    // Hides Allegro's global of the same name, so the tests draw to this memory bitmap.
    BITMAP* screen = nullptr;
};

TEST_F(TerrainTest, StripColumnsAlternateFromTheirFirstKind) {
    BITMAP* a = solid(32, 23, 11);
    BITMAP* b = solid(32, 23, 12);
    BITMAP* ra = solid(32, 23, 13);
    BITMAP* rb = solid(32, 23, 14);
    RLE_SPRITE* tiles[] = {get_rle_sprite(a), get_rle_sprite(b), get_rle_sprite(ra),
                           get_rle_sprite(rb)};
    // Columns are 32 wide and start at 100, 132, 164 and 196. The last starts before the end at
    // 200 and is drawn whole, up to x 227, which is why 228 is the first sky pixel.
    draw_terrain_strip(screen, tiles[0], tiles[1], tiles[2], tiles[3], 100, 200, 41);
    const int floor_top = 600 - 23 - 41;
    const struct {
        // The ceiling begins with the third tile and the floor with the second, so the two kinds
        // face each other crosswise in every column.
        int x, top, floor;
    } columns[] = {{100, 13, 12}, {132, 14, 11}, {164, 13, 12}, {196, 14, 11}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(getpixel(screen, c.x, 0), c.top);
        EXPECT_EQ(getpixel(screen, c.x + 31, 22), c.top);
        EXPECT_EQ(getpixel(screen, c.x, 23), SKY);
        EXPECT_EQ(getpixel(screen, c.x, floor_top - 1), SKY);
        EXPECT_EQ(getpixel(screen, c.x, floor_top), c.floor);
        EXPECT_EQ(getpixel(screen, c.x + 31, floor_top + 22), c.floor);
        EXPECT_EQ(getpixel(screen, c.x, floor_top + 23), SKY);
    }
    EXPECT_EQ(getpixel(screen, 99, 0), SKY);
    EXPECT_EQ(getpixel(screen, 228, 0), SKY);
    // get_rle_sprite makes a separate copy, so bitmaps and sprites are both freed.
    for (BITMAP* t : {a, b, ra, rb})
        destroy_bitmap(t);
    for (RLE_SPRITE* t : tiles)
        destroy_rle_sprite(t);
}

TEST_F(TerrainTest, GroundRowStandsOnTheFloorRow) {
    BITMAP* tile = solid(20, 10, 21);
    // A transparent pixel of the tile shows the sky behind it.
    putpixel(tile, 3, 4, 0);
    RLE_SPRITE* rle = get_rle_sprite(tile);
    // Tiles land at -5, 15 and 35, the last one ending at x 54. The hole at x 3 of the tile
    // therefore falls at -2, off the screen, and at 18 and 38, where it is looked for.
    draw_ground_row(screen, rle, -5, 50, 41, 23);
    const int top = 600 - 10 - 41 - 23;
    EXPECT_EQ(getpixel(screen, 18, top + 4), SKY);
    EXPECT_EQ(getpixel(screen, 18 + 20, top + 4), SKY);
    EXPECT_EQ(getpixel(screen, 19, top + 4), 21);
    EXPECT_EQ(getpixel(screen, 0, top - 1), SKY);
    EXPECT_EQ(getpixel(screen, 0, top), 21);
    EXPECT_EQ(getpixel(screen, 54, top + 9), 21);
    EXPECT_EQ(getpixel(screen, 0, top + 10), SKY);
    EXPECT_EQ(getpixel(screen, 55, top), SKY);
    destroy_rle_sprite(rle);
    destroy_bitmap(tile);
}

TEST_F(TerrainTest, SetUpPutsBothTerrainsBeyondTheRightEdge) {
    Terrain t;
    set_up_terrain(&t, data.get());
    EXPECT_EQ(t.strip_x, 800);
    EXPECT_EQ(t.strip_end, 800);
    EXPECT_EQ(t.row_x, 800);
    EXPECT_EQ(t.row_end, 800);
    EXPECT_EQ(t.ceiling_limit, 23);
    EXPECT_EQ(t.margin, 41);
    free_terrain(&t);
}

TEST_F(TerrainTest, TheHalfTurnedTilesAreOpaqueBlackWhereTheTileIsTransparent) {
    BITMAP* tile_a = bitmap_object(data.get(), obj::TERRAIN_A);
    // Written before set_up_terrain, which makes the turned copies from the tile as it is then. A
    // half turn takes (x, y) to (31 - x, 22 - y), so these two corners change places.
    _putpixel(tile_a, 0, 0, 0);
    _putpixel(tile_a, 31, 22, 7);
    Terrain t;
    set_up_terrain(&t, data.get());
    EXPECT_EQ(getpixel(t.rotated_a, 31, 22), fixture_colour::BLACK);
    EXPECT_EQ(getpixel(t.rotated_a, 0, 0), 7);
    EXPECT_EQ(getpixel(t.rotated_a, 10, 10), colour_of(obj::TERRAIN_A));
    EXPECT_EQ(getpixel(t.rotated_b, 10, 10), colour_of(obj::TERRAIN_B));
    free_terrain(&t);
}

TEST_F(TerrainTest, TheStripComesInFromTheRightAndKeepsItsPattern) {
    Terrain t;
    set_up_terrain(&t, data.get());
    LevelSwitches s{};
    s.strip_on = -1;
    // The first frame after the switch draws nothing: the strip still starts at its end.
    update_terrain(&t, &s, screen, 10);
    EXPECT_EQ(getpixel(screen, 799, 0), SKY);
    EXPECT_EQ(t.strip_x, 790);
    // Drawing comes before scrolling within a call: this one draws at 790, where the last call
    // left the strip, and only then moves it by 7.
    update_terrain(&t, &s, screen, 7);
    EXPECT_EQ(getpixel(screen, 790, 0), fixture_colour::FIRST_BITMAP + obj::TERRAIN_A);
    EXPECT_EQ(getpixel(screen, 789, 0), SKY);
    int scrolled = 17;
    for (int i = 0; i < 500; ++i) {
        update_terrain(&t, &s, screen, 7);
        scrolled += 7;
        ASSERT_GE(t.strip_x, -64);
        // A wrap must add a multiple of 64, two columns, or the alternating tiles would swap
        // places on the screen. After 871 pixels, for example, 800 - 871 = -71 is beyond the
        // limit, and one wrap brings it to -7.
        ASSERT_EQ((800 - scrolled - t.strip_x) % 64, 0);
    }
    // The end stays put while strip_ending is 0, so the strip goes on without limit.
    EXPECT_EQ(t.strip_end, 800);
    EXPECT_NE(s.strip_on, 0);
    free_terrain(&t);
}

TEST_F(TerrainTest, EachTerrainGoesOffOnceItsEndPassesTheGroundTileWidth) {
    Terrain t;
    set_up_terrain(&t, data.get());
    LevelSwitches s{};
    s.strip_on = s.strip_ending = s.row_on = s.row_ending = -1;
    // 82 steps of 10 leave both ends at -20, the ground tile's width: not yet gone.
    for (int i = 0; i < 82; ++i)
        update_terrain(&t, &s, screen, 10);
    EXPECT_EQ(t.strip_end, -20);
    EXPECT_EQ(t.row_end, -20);
    EXPECT_NE(s.strip_on, 0);
    EXPECT_NE(s.row_on, 0);
    // One pixel more takes both ends past -20. The strip too is measured against the ground tile,
    // not against its own 32-pixel column.
    update_terrain(&t, &s, screen, 1);
    EXPECT_EQ(s.strip_on, 0);
    EXPECT_EQ(s.strip_ending, 0);
    EXPECT_EQ(s.row_on, 0);
    EXPECT_EQ(s.row_ending, 0);

    free_terrain(&t);
}

TEST_F(TerrainTest, AStripSwitchedOnAgainAfterItsEndHasNothingLeftToDraw) {
    // As in the game's pictures, the ground tile is no narrower than a strip column.
    data.resize_bitmap(obj::GROUND_TILE, 40, 10);
    Terrain t;
    set_up_terrain(&t, data.get());
    LevelSwitches s{};
    s.strip_on = s.strip_ending = -1;
    while (s.strip_on)
        update_terrain(&t, &s, screen, 9);
    clear_to_color(screen, SKY);
    // Without another set_up_terrain the end is not put back to 800, so the columns have no room
    // on the screen.
    s.strip_on = -1;
    for (int i = 0; i < 100; ++i)
        update_terrain(&t, &s, screen, 9);
    for (int x = 0; x < 800; ++x) {
        ASSERT_EQ(getpixel(screen, x, 0), SKY);
        // The bottom row of the floor strip, just above the panel.
        ASSERT_EQ(getpixel(screen, x, 600 - 41 - 1), SKY);
    }
    free_terrain(&t);
}

TEST_F(TerrainTest, TheGroundRowWrapsByItsTileWidth) {
    Terrain t;
    set_up_terrain(&t, data.get());
    LevelSwitches s{};
    s.row_on = -1;
    int scrolled = 0;
    for (int i = 0; i < 300; ++i) {
        update_terrain(&t, &s, screen, 13);
        scrolled += 13;
        ASSERT_GE(t.row_x, -20);
        // The row has a single kind of tile, so a wrap of one tile width, 20, is enough to keep it
        // in step.
        ASSERT_EQ((800 - scrolled - t.row_x) % 20, 0);
    }
    const int top = 600 - 10 - 41 - 23;
    clear_to_color(screen, SKY);
    // A step of 0 draws the row where it stands. The screen was cleared just before, so what is
    // found comes from this call alone.
    update_terrain(&t, &s, screen, 0);
    for (int x = 0; x < 800; x += 5)
        ASSERT_EQ(getpixel(screen, x, top), colour_of(obj::GROUND_TILE));
    free_terrain(&t);
}

}  // namespace
