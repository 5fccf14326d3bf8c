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
    {"the catalogue as it stands", [](MadeDatafile&) {}, -1},
    {"bar pictures of exactly 700x22",
     [](MadeDatafile& d) { d.set_bitmap(obj::BAR_BUYABLE, 8, 700, 22); }, -1},
    {"a sample where a bitmap belongs",
     [](MadeDatafile& d) { d.set_type(obj::ENEMY_BLAST_1, DAT_SAMPLE); }, obj::ENEMY_BLAST_1},
    {"a bitmap where the palette belongs",
     [](MadeDatafile& d) { d.set_type(obj::PALETTE, DAT_BITMAP); }, obj::PALETTE},
    {"a MIDI where a sample belongs",
     [](MadeDatafile& d) { d.set_type(obj::PAUSE_SOUND, DAT_MIDI); }, obj::PAUSE_SOUND},
    {"a sample where a tune belongs",
     [](MadeDatafile& d) { d.set_type(obj::HALT_TUNE, DAT_SAMPLE); }, obj::HALT_TUNE},
    {"a 16-bit sprite", [](MadeDatafile& d) { d.set_bitmap(obj::SHIP_LEVEL, 16, 32, 16); },
     obj::SHIP_LEVEL},
    {"an empty sprite", [](MadeDatafile& d) { d.set_bitmap(obj::SHOT, 8, 0, 4); }, obj::SHOT},
    {"a bar picture 699 wide", [](MadeDatafile& d) { d.set_bitmap(obj::BAR_AT_LIMIT, 8, 699, 22); },
     obj::BAR_AT_LIMIT},
    {"a bar picture 21 high", [](MadeDatafile& d) { d.set_bitmap(obj::BAR_TAKEN, 8, 800, 21); },
     obj::BAR_TAKEN},
    {"terrain tiles of different widths",
     [](MadeDatafile& d) { d.set_bitmap(obj::TERRAIN_B, 8, 30, 24); }, obj::TERRAIN_B},
    {"terrain tiles of different heights",
     [](MadeDatafile& d) { d.set_bitmap(obj::TERRAIN_A, 8, 32, 20); }, obj::TERRAIN_B},
    {"81 objects", [](MadeDatafile& d) { d.resize(81); }, 81},
    {"only the bitmaps", [](MadeDatafile& d) { d.resize(obj::HALT_TUNE); }, obj::HALT_TUNE},
    {"83 objects: the one past the catalogue is ignored", [](MadeDatafile& d) { d.resize(83); },
     -1},
    {"a hundred objects of any type past the catalogue",
     [](MadeDatafile& d) {
         d.resize(100);
         d.set_type(90, DAT_BITMAP);
         d.set_type(99, DAT_PALETTE);
     },
     -1},
    {"a wrong type before the end of a short file",
     [](MadeDatafile& d) {
         d.resize(50);
         d.set_type(obj::BOSS, DAT_MIDI);
     },
     obj::BOSS},
    {"a wrong type in a long file",
     [](MadeDatafile& d) {
         d.resize(83);
         d.set_type(obj::SHOT_SOUND, DAT_PALETTE);
     },
     obj::SHOT_SOUND},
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
