// A small datafile made in memory for headless tests.
#include "tests/support/fixture_datafile.h"

#include "data/indexes.h"
#include "tests/support/headless.h"

namespace {

constexpr int LAST_BITMAP = obj::TERRAIN_B;

BITMAP* filled_bitmap(int index, int w, int h) {
    BITMAP* b = create_bitmap_ex(8, w, h);
    clear_to_color(b, fixture_colour::FIRST_BITMAP + index);
    return b;
}

void fill_palette(RGB* palette) {
    for (int i = 0; i < PAL_SIZE; ++i) {
        // A spread of distinct colours that keeps clear of the named entries below.
        palette[i].r = static_cast<unsigned char>((i * 7) % 60 + 1);
        palette[i].g = static_cast<unsigned char>((i * 13) % 60 + 1);
        palette[i].b = static_cast<unsigned char>((i * 3) % 50 + 5);
        palette[i].filler = 0;
    }
    palette[fixture_colour::TRANSPARENT] = {63, 0, 63, 0};
    palette[fixture_colour::BLACK] = {0, 0, 0, 0};
    palette[fixture_colour::BLUE] = {0, 0, 63, 0};
    palette[fixture_colour::WHITE] = {63, 63, 63, 0};
    palette[fixture_colour::NEAR_WHITE] = {62, 62, 62, 0};
}

}  // namespace

FixtureDatafile::FixtureDatafile(int w, int h) : objects_(obj::COUNT + 1) {
    headless::init_allegro();
    fill_palette(palette_);
    for (int i = 0; i < obj::COUNT; ++i) {
        DATAFILE& d = objects_[i];
        d.prop = nullptr;
        if (i <= LAST_BITMAP) {
            d.type = DAT_BITMAP;
            d.dat = filled_bitmap(i, w, h);
            d.size = 0;
        } else if (i == obj::PALETTE) {
            d.type = DAT_PALETTE;
            d.dat = palette_;
            d.size = sizeof(PALETTE);
        } else if (i < obj::PALETTE) {
            d.type = DAT_MIDI;
            d.dat = new MIDI{};
            d.size = sizeof(MIDI);
        } else {
            d.type = DAT_SAMPLE;
            d.dat = new SAMPLE{};
            d.size = sizeof(SAMPLE);
        }
    }
    objects_[obj::COUNT] = {nullptr, DAT_END, 0, nullptr};
}

FixtureDatafile::~FixtureDatafile() {
    for (int i = 0; i < obj::COUNT; ++i) {
        DATAFILE& d = objects_[i];
        if (d.type == DAT_BITMAP)
            destroy_bitmap(static_cast<BITMAP*>(d.dat));
        else if (d.type == DAT_MIDI)
            delete static_cast<MIDI*>(d.dat);
        else if (d.type == DAT_SAMPLE)
            delete static_cast<SAMPLE*>(d.dat);
    }
}

void FixtureDatafile::resize_bitmap(int index, int w, int h) {
    destroy_bitmap(static_cast<BITMAP*>(objects_[index].dat));
    objects_[index].dat = filled_bitmap(index, w, h);
}
