// A small datafile made in memory, with the catalogue's types and chosen bitmap sizes, so
// tests can tell which object a piece of code used and where it drew it, or damage it as a
// bad vexilor.dat would be.
#pragma once

#include <allegro.h>

#include <vector>

// Palette entries of the fixture, fixed so tests can look for them on a frame.
namespace fixture_colour {
constexpr int TRANSPARENT = 0;
constexpr int BLACK = 1;
constexpr int BLUE = 2;
constexpr int WHITE = 3;
constexpr int NEAR_WHITE = 4;
// Bitmap N of the fixture is filled with FIRST_BITMAP + N (all distinct, 16..84).
constexpr int FIRST_BITMAP = 16;
}  // namespace fixture_colour

class FixtureDatafile {
  public:
    // Every bitmap w x h unless resized, filled with its own colour.
    explicit FixtureDatafile(int w = 16, int h = 16);
    ~FixtureDatafile();
    FixtureDatafile(const FixtureDatafile&) = delete;
    FixtureDatafile& operator=(const FixtureDatafile&) = delete;

    // Bitmap `index` made anew, w x h at `depth` bits, filled with its own colour.
    void resize_bitmap(int index, int w, int h, int depth = 8);
    // Object `index` replaced by a stand-in of another Allegro type (DAT_BITMAP, DAT_MIDI,
    // DAT_PALETTE or DAT_SAMPLE), as a damaged datafile would hold it.
    void set_type(int index, int type);
    // The file cut to `count` objects, or grown to it with stand-in samples.
    void resize(int count);
    DATAFILE* get() { return objects_.data(); }
    RGB* palette() { return palette_; }
    // Makes the fixture palette the one makecol8 searches.
    void select() { select_palette(palette_); }

  private:
    DATAFILE stand_in(int index, int type);
    void release(DATAFILE& object);

    int bitmap_w_;
    int bitmap_h_;
    std::vector<DATAFILE> objects_;
    PALETTE palette_;
};

// The title screen's pictures at the small sizes the title tests draw them at.
void size_title_pictures(FixtureDatafile* data);
