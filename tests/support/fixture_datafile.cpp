// A small datafile made in memory for headless tests.
#include "tests/support/fixture_datafile.h"

#include "data/catalogue.h"
#include "data/indexes.h"
#include "tests/support/headless.h"

namespace {

// Ends the object array as Allegro expects, and also marks a slot whose object has been released.
constexpr DATAFILE END_OF_FILE = {nullptr, DAT_END, 0, nullptr};

BITMAP* filled_bitmap(int index, int w, int h, int depth = 8) {
    BITMAP* b = create_bitmap_ex(depth, w, h);
    clear_to_color(b, fixture_colour::FIRST_BITMAP + index);
    return b;
}

void fill_palette(RGB* palette) {
    for (int i = 0; i < PAL_SIZE; ++i) {
        // A spread of distinct colours that keeps clear of the named entries below.
        palette[i].r = static_cast<unsigned char>((i * 7) % 60 + 1);
        // Allegro's colour components run from 0 to 63; these formulas stay within 1 to 60, and
        // blue within 5 to 54. Entry 16 comes out as 53, 29, 53.
        palette[i].g = static_cast<unsigned char>((i * 13) % 60 + 1);
        palette[i].b = static_cast<unsigned char>((i * 3) % 50 + 5);
        palette[i].filler = 0;
    }
    // The named entries are set after the loop because they overwrite its first five.
    palette[fixture_colour::TRANSPARENT] = {63, 0, 63, 0};
    palette[fixture_colour::BLACK] = {0, 0, 0, 0};
    palette[fixture_colour::BLUE] = {0, 0, 63, 0};
    palette[fixture_colour::WHITE] = {63, 63, 63, 0};
    palette[fixture_colour::NEAR_WHITE] = {62, 62, 62, 0};
}

}  // namespace

FixtureDatafile::FixtureDatafile(int w, int h) : bitmap_w_(w), bitmap_h_(h) {
    headless::init_allegro();
    fill_palette(palette_);
    for (int i = 0; i < obj::COUNT; ++i)
        objects_.push_back(stand_in(i, catalogue::object_type(i)));
    // The vector is thus one longer than the number of objects, which resize allows for.
    objects_.push_back(END_OF_FILE);
}

FixtureDatafile::~FixtureDatafile() {
    for (DATAFILE& object : objects_)
        release(object);
}

// The object must be a bitmap already, since its data is destroyed as one. Pointers taken to the
// old bitmap are dead afterwards.
void FixtureDatafile::resize_bitmap(int index, int w, int h, int depth) {
    destroy_bitmap(static_cast<BITMAP*>(objects_[index].dat));
    objects_[index].dat = filled_bitmap(index, w, h, depth);
}

void FixtureDatafile::set_type(int index, int type) {
    release(objects_[index]);
    objects_[index] = stand_in(index, type);
}

void FixtureDatafile::resize(int count) {
    const int old_count = static_cast<int>(objects_.size()) - 1;
    // Objects to be cut are released first, because the vector holds bare pointers and would drop
    // them without freeing. Going from 3 objects to 5, slots 3 and 4 get samples, slot 3 having
    // held the end marker, which moves to 5. The vector may move its storage, so a pointer from
    // get() must be fetched again.
    for (int i = count; i < old_count; ++i)
        release(objects_[i]);
    objects_.resize(count + 1);
    for (int i = old_count; i < count; ++i)
        objects_[i] = stand_in(i, DAT_SAMPLE);
    objects_[count] = END_OF_FILE;
}

DATAFILE FixtureDatafile::stand_in(int index, int type) {
    switch (type) {
        case DAT_BITMAP:
            return {filled_bitmap(index, bitmap_w_, bitmap_h_), DAT_BITMAP, 0, nullptr};
        case DAT_PALETTE:
            return {palette_, DAT_PALETTE, sizeof(PALETTE), nullptr};
        case DAT_MIDI:
            return {new MIDI{}, DAT_MIDI, sizeof(MIDI), nullptr};
        default:
            // Any type without a case of its own becomes a zeroed sample.
            return {new SAMPLE{}, DAT_SAMPLE, sizeof(SAMPLE), nullptr};
    }
}

// The palette is the fixture's own and outlives every object that points at it.
void FixtureDatafile::release(DATAFILE& object) {
    // The type alone decides how the data is freed, so it must match what dat points at. Palettes
    // and end markers free nothing.
    if (object.type == DAT_BITMAP)
        destroy_bitmap(static_cast<BITMAP*>(object.dat));
    else if (object.type == DAT_MIDI)
        delete static_cast<MIDI*>(object.dat);
    else if (object.type == DAT_SAMPLE)
        delete static_cast<SAMPLE*>(object.dat);
    // With the slot marked as ended, releasing it again does nothing.
    object = END_OF_FILE;
}

void size_title_pictures(FixtureDatafile* data) {
    data->resize_bitmap(obj::TITLE_LOGO, 64, 20);
    data->resize_bitmap(obj::TITLE_SUBPICTURE, 64, 10);
    data->resize_bitmap(obj::MENU_LOGO, 100, 40);
    data->resize_bitmap(obj::SHIP_LEVEL, 32, 16);
    data->resize_bitmap(obj::ATTRACT_PICTURE, 40, 30);
}
