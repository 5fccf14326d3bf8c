// A small datafile made in memory, with the catalogue's types and chosen bitmap sizes, so
// tests can tell which object a piece of code used and where it drew it.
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

    void resize_bitmap(int index, int w, int h);
    DATAFILE* get() { return objects_.data(); }
    RGB* palette() { return palette_; }
    // Makes the fixture palette the one makecol8 searches.
    void select() { select_palette(palette_); }

  private:
    std::vector<DATAFILE> objects_;
    PALETTE palette_;
};
