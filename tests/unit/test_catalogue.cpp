// first_bad_object on the fixture datafile, damaged case by case: what the start-up check
// accepts and what it names as the first bad index.
#include <gtest/gtest.h>

#include "data/catalogue.h"
#include "data/indexes.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"

#include <functional>

namespace {

// The fixture datafile with the bar pictures and terrain tiles at sizes the check accepts.
class CheckedDatafile : public FixtureDatafile {
  public:
    // A bar picture needs at least 700 x 22, and the 800-wide one shows that more is accepted.
    // Both terrain tiles get the same size, because the check refuses a pair that differs.
    CheckedDatafile() {
        resize_bitmap(obj::BAR_TAKEN, 700, 22);
        resize_bitmap(obj::BAR_AT_LIMIT, 700, 22);
        resize_bitmap(obj::BAR_BUYABLE, 800, 22);
        resize_bitmap(obj::TERRAIN_A, 32, 24);
        resize_bitmap(obj::TERRAIN_B, 32, 24);
    }
};

// One change to an otherwise acceptable datafile and the index the check should then name; -1
// means that nothing is wrong.
struct Case {
    const char* what;
    std::function<void(CheckedDatafile&)> change;
    int first_bad;
};

// Most rules are tried on both sides of their limit: a bar picture passes at 700 x 22 and fails at
// 699 wide or 21 high. When the terrain tiles differ, TERRAIN_B is named even if TERRAIN_A was the
// one changed, since the second tile is measured against the first.
const Case cases[] = {
    {.what = "the catalogue as it stands", .change = [](CheckedDatafile&) {}, .first_bad = -1},
    {.what = "bar pictures of exactly 700x22",
     .change = [](CheckedDatafile& d) { d.resize_bitmap(obj::BAR_BUYABLE, 700, 22); },
     .first_bad = -1},
    {.what = "a sample where a bitmap belongs",
     .change = [](CheckedDatafile& d) { d.set_type(obj::ENEMY_BLAST_1, DAT_SAMPLE); },
     .first_bad = obj::ENEMY_BLAST_1},
    {.what = "a bitmap where the palette belongs",
     .change = [](CheckedDatafile& d) { d.set_type(obj::PALETTE, DAT_BITMAP); },
     .first_bad = obj::PALETTE},
    {.what = "a MIDI where a sample belongs",
     .change = [](CheckedDatafile& d) { d.set_type(obj::PAUSE_SOUND, DAT_MIDI); },
     .first_bad = obj::PAUSE_SOUND},
    {.what = "a sample where a tune belongs",
     .change = [](CheckedDatafile& d) { d.set_type(obj::HALT_TUNE, DAT_SAMPLE); },
     .first_bad = obj::HALT_TUNE},
    {.what = "a 16-bit sprite",
     .change = [](CheckedDatafile& d) { d.resize_bitmap(obj::SHIP_LEVEL, 32, 16, 16); },
     .first_bad = obj::SHIP_LEVEL},
    {.what = "an empty sprite",
     .change = [](CheckedDatafile& d) { d.resize_bitmap(obj::SHOT, 0, 4); },
     .first_bad = obj::SHOT},
    {.what = "a bar picture 699 wide",
     .change = [](CheckedDatafile& d) { d.resize_bitmap(obj::BAR_AT_LIMIT, 699, 22); },
     .first_bad = obj::BAR_AT_LIMIT},
    {.what = "a bar picture 21 high",
     .change = [](CheckedDatafile& d) { d.resize_bitmap(obj::BAR_TAKEN, 800, 21); },
     .first_bad = obj::BAR_TAKEN},
    {.what = "a sprite wider than the screen",
     .change = [](CheckedDatafile& d) { d.resize_bitmap(obj::SHOT, 801, 4); },
     .first_bad = obj::SHOT},
    {.what = "an attract picture higher than the screen",
     .change = [](CheckedDatafile& d) { d.resize_bitmap(obj::ATTRACT_PICTURE, 400, 601); },
     .first_bad = obj::ATTRACT_PICTURE},
    {.what = "pictures as large as the screen",
     .change =
         [](CheckedDatafile& d) {
             // The screen size itself is still allowed, whereas 801 wide or 601 high is not. The
             // HUD panel is stricter: it must leave at least one row free, so it passes at 599
             // high and fails at 600.
             d.resize_bitmap(obj::ATTRACT_PICTURE, 800, 600);
             d.resize_bitmap(obj::BOSS, 800, 600);
             d.resize_bitmap(obj::BAR_BUYABLE, 800, 600);
         },
     .first_bad = -1},
    {.what = "a HUD panel as high as the screen",
     .change = [](CheckedDatafile& d) { d.resize_bitmap(obj::HUD_PANEL, 800, 600); },
     .first_bad = obj::HUD_PANEL},
    {.what = "a HUD panel one row short of the screen",
     .change = [](CheckedDatafile& d) { d.resize_bitmap(obj::HUD_PANEL, 800, 599); },
     .first_bad = -1},
    {.what = "terrain tiles of different widths",
     .change = [](CheckedDatafile& d) { d.resize_bitmap(obj::TERRAIN_B, 30, 24); },
     .first_bad = obj::TERRAIN_B},
    {.what = "terrain tiles of different heights",
     .change = [](CheckedDatafile& d) { d.resize_bitmap(obj::TERRAIN_A, 32, 20); },
     .first_bad = obj::TERRAIN_B},
    {.what = "81 objects", .change = [](CheckedDatafile& d) { d.resize(81); }, .first_bad = 81},
    {.what = "only the bitmaps",
     .change = [](CheckedDatafile& d) { d.resize(obj::HALT_TUNE); },
     .first_bad = obj::HALT_TUNE},
    {.what = "83 objects: the one past the catalogue is ignored",
     .change = [](CheckedDatafile& d) { d.resize(83); },
     .first_bad = -1},
    {.what = "a hundred objects of any type past the catalogue",
     .change =
         [](CheckedDatafile& d) {
             // The catalogue ends at index 81: a file of 81 objects lacks that one and fails,
             // while 83 pass. Objects 90 and 99 are past the end, so their types do not matter.
             d.resize(100);
             d.set_type(90, DAT_BITMAP);
             d.set_type(99, DAT_PALETTE);
         },
     .first_bad = -1},
    {.what = "a wrong type before the end of a short file",
     .change =
         [](CheckedDatafile& d) {
             // This file has two faults: a wrong type at BOSS and everything from index 50 on
             // missing. The lower index has to be named, so a short file must not be reported
             // before its objects are looked at.
             d.resize(50);
             d.set_type(obj::BOSS, DAT_MIDI);
         },
     .first_bad = obj::BOSS},
    {.what = "a wrong type in a long file",
     .change =
         [](CheckedDatafile& d) {
             // One object too many is no fault in itself, but it must not keep the check from
             // finding the wrong type further down.
             d.resize(83);
             d.set_type(obj::SHOT_SOUND, DAT_PALETTE);
         },
     .first_bad = obj::SHOT_SOUND},
};

// The check stops at the first fault in index order.
TEST(FirstBadObject, NamesTheFirstIndexThatBreaksTheCatalogue) {
    // Allegro has to be running before the first datafile is built, because the fixture creates
    // bitmaps.
    headless::init_allegro();
    for (const Case& c : cases) {
        // A new datafile for each case keeps one case's damage out of the next.
        CheckedDatafile data;
        c.change(data);
        EXPECT_EQ(catalogue::first_bad_object(data.get()), c.first_bad) << c.what;
    }
}

// The types come in blocks by index, with the bitmaps ending just before HALT_TUNE. An index
// outside the catalogue, such as COUNT or -1, has type 0 and is not an error.
TEST(ObjectType, GroupsTheObjectsByType) {
    const struct {
        int index;
        int type;
    } expected[] = {
        {obj::GROUND_TILE, DAT_BITMAP},
        {obj::TERRAIN_B, DAT_BITMAP},
        {obj::HALT_TUNE, DAT_MIDI},
        {obj::STAGE_TUNE, DAT_MIDI},
        {obj::PALETTE, DAT_PALETTE},
        {obj::SHOT_SOUND, DAT_SAMPLE},
        {obj::PAUSE_SOUND, DAT_SAMPLE},
        {obj::COUNT, 0},
        {-1, 0},
    };
    for (const auto& e : expected) {
        // The index is added to the message because the loop would otherwise not show which entry
        // failed.
        EXPECT_EQ(catalogue::object_type(e.index), e.type) << "index " << e.index;
    }
}

}  // namespace
