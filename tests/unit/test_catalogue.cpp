// first_bad_object on small datafiles made in memory: what the start-up check accepts and what
// it names as the first bad index.
#include <gtest/gtest.h>

#include "data/catalogue.h"
#include "data/indexes.h"
#include "tests/support/headless.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

struct BitmapDeleter {
    void operator()(BITMAP* b) const { destroy_bitmap(b); }
};

// A datafile of the catalogue's types: bitmaps 8x8 except the sizes the rules name, and
// stand-in MIDI, palette and sample records (the check looks at their type only).
class MadeDatafile {
  public:
    MadeDatafile() {
        for (int i = 0; i < obj::COUNT; i++) {
            objects_.push_back(entry_of_type(catalogue::object_type(i)));
        }
        set_bitmap(obj::BAR_TAKEN, 8, 700, 22);
        set_bitmap(obj::BAR_AT_LIMIT, 8, 700, 22);
        set_bitmap(obj::BAR_BUYABLE, 8, 800, 22);
        set_bitmap(obj::TERRAIN_A, 8, 32, 24);
        set_bitmap(obj::TERRAIN_B, 8, 32, 24);
    }

    void set_bitmap(int index, int depth, int w, int h) {
        bitmaps_.emplace_back(create_bitmap_ex(depth, w, h));
        objects_[index] = DATAFILE{bitmaps_.back().get(), DAT_BITMAP, 0, nullptr};
    }
    void set_type(int index, int type) { objects_[index] = entry_of_type(type); }
    void resize(int count) { objects_.resize(count, entry_of_type(DAT_SAMPLE)); }

    // The objects followed by the end marker, as load_datafile returns them.
    const DATAFILE* get() {
        terminated_ = objects_;
        terminated_.push_back(DATAFILE{nullptr, DAT_END, 0, nullptr});
        return terminated_.data();
    }

  private:
    DATAFILE entry_of_type(int type) {
        void* dat = &midi_;
        if (type == DAT_BITMAP) {
            bitmaps_.emplace_back(create_bitmap_ex(8, 8, 8));
            dat = bitmaps_.back().get();
        } else if (type == DAT_PALETTE) {
            dat = palette_;
        } else if (type == DAT_SAMPLE) {
            dat = &sample_;
        }
        return DATAFILE{dat, type, 0, nullptr};
    }

    std::vector<std::unique_ptr<BITMAP, BitmapDeleter>> bitmaps_;
    std::vector<DATAFILE> objects_;
    std::vector<DATAFILE> terminated_;
    MIDI midi_{};
    PALETTE palette_{};
    SAMPLE sample_{};
};

struct Case {
    const char* what;
    std::function<void(MadeDatafile&)> change;
    int first_bad;
};

const Case cases[] = {
    {.what = "the catalogue as it stands", .change = [](MadeDatafile&) {}, .first_bad = -1},
    {.what = "bar pictures of exactly 700x22",
     .change = [](MadeDatafile& d) { d.set_bitmap(obj::BAR_BUYABLE, 8, 700, 22); },
     .first_bad = -1},
    {.what = "a sample where a bitmap belongs",
     .change = [](MadeDatafile& d) { d.set_type(obj::ENEMY_BLAST_1, DAT_SAMPLE); },
     .first_bad = obj::ENEMY_BLAST_1},
    {.what = "a bitmap where the palette belongs",
     .change = [](MadeDatafile& d) { d.set_type(obj::PALETTE, DAT_BITMAP); },
     .first_bad = obj::PALETTE},
    {.what = "a MIDI where a sample belongs",
     .change = [](MadeDatafile& d) { d.set_type(obj::PAUSE_SOUND, DAT_MIDI); },
     .first_bad = obj::PAUSE_SOUND},
    {.what = "a sample where a tune belongs",
     .change = [](MadeDatafile& d) { d.set_type(obj::HALT_TUNE, DAT_SAMPLE); },
     .first_bad = obj::HALT_TUNE},
    {.what = "a 16-bit sprite",
     .change = [](MadeDatafile& d) { d.set_bitmap(obj::SHIP_LEVEL, 16, 32, 16); },
     .first_bad = obj::SHIP_LEVEL},
    {.what = "an empty sprite",
     .change = [](MadeDatafile& d) { d.set_bitmap(obj::SHOT, 8, 0, 4); },
     .first_bad = obj::SHOT},
    {.what = "a bar picture 699 wide",
     .change = [](MadeDatafile& d) { d.set_bitmap(obj::BAR_AT_LIMIT, 8, 699, 22); },
     .first_bad = obj::BAR_AT_LIMIT},
    {.what = "a bar picture 21 high",
     .change = [](MadeDatafile& d) { d.set_bitmap(obj::BAR_TAKEN, 8, 800, 21); },
     .first_bad = obj::BAR_TAKEN},
    {.what = "terrain tiles of different widths",
     .change = [](MadeDatafile& d) { d.set_bitmap(obj::TERRAIN_B, 8, 30, 24); },
     .first_bad = obj::TERRAIN_B},
    {.what = "terrain tiles of different heights",
     .change = [](MadeDatafile& d) { d.set_bitmap(obj::TERRAIN_A, 8, 32, 20); },
     .first_bad = obj::TERRAIN_B},
    {.what = "81 objects", .change = [](MadeDatafile& d) { d.resize(81); }, .first_bad = 81},
    {.what = "only the bitmaps",
     .change = [](MadeDatafile& d) { d.resize(obj::HALT_TUNE); },
     .first_bad = obj::HALT_TUNE},
    {.what = "83 objects: the one past the catalogue is ignored",
     .change = [](MadeDatafile& d) { d.resize(83); },
     .first_bad = -1},
    {.what = "a hundred objects of any type past the catalogue",
     .change =
         [](MadeDatafile& d) {
             d.resize(100);
             d.set_type(90, DAT_BITMAP);
             d.set_type(99, DAT_PALETTE);
         },
     .first_bad = -1},
    {.what = "a wrong type before the end of a short file",
     .change =
         [](MadeDatafile& d) {
             d.resize(50);
             d.set_type(obj::BOSS, DAT_MIDI);
         },
     .first_bad = obj::BOSS},
    {.what = "a wrong type in a long file",
     .change =
         [](MadeDatafile& d) {
             d.resize(83);
             d.set_type(obj::SHOT_SOUND, DAT_PALETTE);
         },
     .first_bad = obj::SHOT_SOUND},
};

TEST(FirstBadObject, NamesTheFirstIndexThatBreaksTheCatalogue) {
    headless::init_allegro();
    for (const Case& c : cases) {
        MadeDatafile data;
        c.change(data);
        EXPECT_EQ(catalogue::first_bad_object(data.get()), c.first_bad) << c.what;
    }
}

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
        EXPECT_EQ(catalogue::object_type(e.index), e.type) << "index " << e.index;
    }
}

}  // namespace
