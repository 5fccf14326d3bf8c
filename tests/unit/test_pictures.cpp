// The code-drawn pictures: their sizes, their use of the palette and what the screens need of them.
#include <gtest/gtest.h>

#include "assets/pictures/palette_indexes.h"
#include "assets/pictures/pictures.h"
#include "tests/support/headless.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One line of the palette source: its colour and its name.
struct PaletteEntry {
    int r;
    int g;
    int b;
    std::string name;
};

// Entry order is palette index: the n-th line that parses becomes colour n, so dropping or adding
// a colour line shifts every index after it. A file that cannot be opened gives an empty vector,
// which the size check in the first palette test catches.
std::vector<PaletteEntry> read_palette_source() {
    std::ifstream in(VEXILOR_PALETTE_SOURCE);
    std::vector<PaletteEntry> entries;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        PaletteEntry entry;
        // A line counts only if it starts with three integers and a word; blank lines and headings
        // fail the extraction and are skipped, and words after the name are ignored.
        if (words >> entry.r >> entry.g >> entry.b >> entry.name) {
            entries.push_back(entry);
        }
    }
    return entries;
}

// Deleter for PicturePtr. unique_ptr does not call it on null, so a name that draws nothing needs
// no special handling.
struct Picture {
    void operator()(BITMAP* bmp) const { destroy_bitmap(bmp); }
};
using PicturePtr = std::unique_ptr<BITMAP, Picture>;

class DrawnPictures : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. Allegro is set up before any bitmap is made,
    // and the tests only read the two tables filled here, so their order does not matter.
    static void SetUpTestSuite() {
        headless::init_allegro();
        source = read_palette_source();
        for (size_t i = 0; i < source.size() && i < PAL_SIZE; ++i) {
            // Allegro palettes hold 6-bit components, 0 to 63, while the source has 0 to 255: 255
            // / 4 gives 63 and 250 / 4 gives 62.
            palette[i] = {static_cast<unsigned char>(source[i].r / 4),
                          static_cast<unsigned char>(source[i].g / 4),
                          static_cast<unsigned char>(source[i].b / 4), 0};
        }
    }
    // The caller owns the bitmap through the returned pointer, which is null for an unknown name.
    static PicturePtr draw(const std::string& name) {
        return PicturePtr(draw_picture(name, palette));
    }
    // Brightness of an index in the source palette, 0..255.
    static int brightness(int index) {
        // The index is not checked here, so it has to come from a pixel inside a bitmap: getpixel
        // gives -1 outside.
        const PaletteEntry& e = source[index];
        // The weights add up to 100, so white stays 255, while pure blue comes to 255 * 11 / 100 =
        // 28.
        return (e.r * 30 + e.g * 59 + e.b * 11) / 100;
    }

    // Kept at the full 0 to 255 range for the colour, name and brightness checks; the palette
    // beside it has lost the low two bits.
    static std::vector<PaletteEntry> source;
    static PALETTE palette;
};

std::vector<PaletteEntry> DrawnPictures::source;
PALETTE DrawnPictures::palette;

struct PlannedSize {
    const char* name;
    int w;
    int h;
};

const PlannedSize PLANNED_SIZES[] = {
    {.name = "attract_picture", .w = 400, .h = 300}, {.name = "title_logo", .w = 512, .h = 96},
    {.name = "title_subpicture", .w = 512, .h = 64}, {.name = "menu_logo", .w = 400, .h = 120},
    {.name = "hud_panel", .w = 800, .h = 48},        {.name = "bar_taken", .w = 800, .h = 22},
    {.name = "bar_at_limit", .w = 800, .h = 22},     {.name = "bar_buyable", .w = 800, .h = 22},
};

// Both corners are inclusive, so a whole picture runs from 0, 0 to w - 1, h - 1.
int count_index(BITMAP* bmp, int x0, int y0, int x1, int y1, int index) {
    int n = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            n += getpixel(bmp, x, y) == index ? 1 : 0;
        }
    }
    return n;
}

// Compares palette indexes, not colours: two entries with the same RGB still count as different.
// Corners are inclusive, and the same coordinates are read in both bitmaps.
bool same_pixels(BITMAP* a, BITMAP* b, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (getpixel(a, x, y) != getpixel(b, x, y)) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(DrawnPictures, PaletteSourceHasTheColoursTheGameAsksFor) {
    // Fatal on purpose: the lookups below index the table without a bounds check.
    ASSERT_EQ(source.size(), 256u);
    struct Fixed {
        int index;
        int r, g, b;
    };
    const Fixed fixed[] = {
        {pal::TRANSPARENT, 0, 0, 0},      {pal::BLACK, 0, 0, 0},  {pal::WHITE, 255, 255, 255},
        {pal::TEXT_WHITE, 250, 250, 250}, {pal::BLUE, 0, 0, 255}, {pal::LASER_BLUE, 0, 0, 200},
    };
    for (const Fixed& f : fixed) {
        const PaletteEntry& e = source[f.index];
        EXPECT_EQ(e.r, f.r) << e.name;
        EXPECT_EQ(e.g, f.g) << e.name;
        EXPECT_EQ(e.b, f.b) << e.name;
    }
    // Allegro's masked drawing skips index 0 in 8-bit bitmaps, so this constant cannot move.
    EXPECT_EQ(pal::TRANSPARENT, 0);
}

TEST_F(DrawnPictures, RampConstantsNameTheirEntriesInThePaletteSource) {
    struct Named {
        int first;
        int shades;
        const char* prefix;
    };
    const Named ramps[] = {
        {pal::STEEL, 8, "steel_"},   {pal::HULL, 8, "hull_"}, {pal::FIRE, 8, "fire_"},
        {pal::ENERGY, 8, "energy_"}, {pal::CAVE, 8, "cave_"}, {pal::GOLD, 8, "gold_"},
        {pal::NIGHT, 16, "night_"},  {pal::SEA, 16, "sea_"},  {pal::GREY, 8, "grey_"},
    };
    for (const Named& ramp : ramps) {
        for (int k = 0; k < ramp.shades; ++k) {
            // A ramp is a run of consecutive entries numbered from its first: pal::STEEL + 3 has
            // to be the entry named steel_3.
            EXPECT_EQ(source[ramp.first + k].name, ramp.prefix + std::to_string(k));
        }
    }
}

TEST_F(DrawnPictures, EveryNameGivesAnEightBitPictureOfItsPlannedSize) {
    for (const PlannedSize& planned : PLANNED_SIZES) {
        PicturePtr bmp = draw(planned.name);
        // Stops the test here, since the checks below dereference the bitmap.
        ASSERT_NE(bmp, nullptr) << planned.name;
        EXPECT_EQ(bitmap_color_depth(bmp.get()), 8) << planned.name;
        EXPECT_EQ(bmp->w, planned.w) << planned.name;
        EXPECT_EQ(bmp->h, planned.h) << planned.name;
    }
}

TEST_F(DrawnPictures, UnknownNameGivesNothing) {
    EXPECT_EQ(draw_picture("ship_level", palette), nullptr);
    EXPECT_EQ(draw_picture("", palette), nullptr);
}

TEST_F(DrawnPictures, DrawingTwiceGivesTheSamePixels) {
    for (const PlannedSize& planned : PLANNED_SIZES) {
        PicturePtr first = draw(planned.name);
        PicturePtr second = draw(planned.name);
        EXPECT_TRUE(same_pixels(first.get(), second.get(), 0, 0, first->w - 1, first->h - 1))
            << planned.name;
    }
}

// Pictures that are blitted or stretched whole would show index 0 as a hole.
TEST_F(DrawnPictures, OpaquePicturesHaveNoTransparentPixel) {
    for (const char* name :
         {"attract_picture", "hud_panel", "bar_taken", "bar_at_limit", "bar_buyable"}) {
        PicturePtr bmp = draw(name);
        EXPECT_EQ(count_index(bmp.get(), 0, 0, bmp->w - 1, bmp->h - 1, pal::TRANSPARENT), 0)
            << name;
    }
}

TEST_F(DrawnPictures, LogosStandOnTransparentGroundWithTheirLettersInside) {
    for (const char* name : {"title_logo", "title_subpicture", "menu_logo"}) {
        PicturePtr bmp = draw(name);
        int w = bmp->w;
        int h = bmp->h;
        EXPECT_EQ(getpixel(bmp.get(), 0, 0), pal::TRANSPARENT) << name;
        EXPECT_EQ(getpixel(bmp.get(), w - 1, h - 1), pal::TRANSPARENT) << name;
        int painted = w * h - count_index(bmp.get(), 0, 0, w - 1, h - 1, pal::TRANSPARENT);
        // More than a tenth has to be painted: for title_logo, 512 * 96 / 10 = 4915, so at least
        // 4916 pixels.
        EXPECT_GT(painted, w * h / 10) << name;
    }
}

// Each bar look is blitted cell by cell over the panel, so every cell of every look must differ
// from the panel's own cell and from the other looks.
TEST_F(DrawnPictures, EachBarLookChangesEveryCell) {
    PicturePtr panel = draw("hud_panel");
    PicturePtr looks[] = {draw("bar_taken"), draw("bar_at_limit"), draw("bar_buyable")};
    // Cells are 100 pixels wide, from 100..199 for the first to 600..699 for the sixth; the outer
    // 100 pixels on each side are not compared. Rows 0 to 21 are the full height of a look and the
    // top of the panel.
    for (int k = 1; k <= 6; ++k) {
        int x0 = 100 * k;
        int x1 = x0 + 99;
        for (int a = 0; a < 3; ++a) {
            EXPECT_FALSE(same_pixels(looks[a].get(), panel.get(), x0, 0, x1, 21))
                << "look " << a << " cell " << k;
            // Starting at a + 1 takes each pair of looks once: 0 with 1, 0 with 2, 1 with 2.
            for (int b = a + 1; b < 3; ++b) {
                EXPECT_FALSE(same_pixels(looks[a].get(), looks[b].get(), x0, 0, x1, 21))
                    << "looks " << a << " and " << b << " cell " << k;
            }
        }
    }
}

// The HUD prints its numbers in near-white at y 585 (row 33 of the panel): what lies under
// the digits must be dark enough for them to read.
TEST_F(DrawnPictures, PanelIsDarkWhereTheNumbersArePrinted) {
    PicturePtr panel = draw("hud_panel");
    struct Field {
        int x;
        int digits;
    };
    // Each digit takes 8 by 8 pixels, so a field of 8 digits at x 240 covers 240 to 303, on rows
    // 33 to 40.
    for (Field field : {Field{100, 1}, Field{240, 8}, Field{540, 8}}) {
        for (int y = 33; y < 41; ++y) {
            for (int x = field.x; x < field.x + 8 * field.digits; ++x) {
                // Tested per pixel rather than as an average, so one bright pixel under a digit
                // fails and is reported with its position.
                EXPECT_LT(brightness(getpixel(panel.get(), x, y)), 96) << "x " << x << " y " << y;
            }
        }
    }
}

}  // namespace
