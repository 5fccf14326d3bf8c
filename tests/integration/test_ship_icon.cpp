// The window's icon is the ship the game flies: the ship picture of the built vexilor.dat, each
// pixel grown to a 2x2 block of the same colour, centred on a transparent 64x64 square.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "built_datafile.h"
#include "data/indexes.h"
#include "data/objects.h"
#include "opaque_pixels.h"
#include "shell/ship_icon.h"

namespace {

constexpr int ICON_SIZE = 64;
constexpr int SCALE = 2;

struct IconColour {
    bool transparent;
    int r, g, b;  // 0..255
};

// The XPM's colour lines, one character a pixel: "k c #RRGGBB ..." or "k c None".
std::map<char, IconColour> icon_colours(int count) {
    std::map<char, IconColour> colours;
    for (int i = 1; i <= count; i++) {
        const std::string line = ship_icon_xpm[i];
        const std::string value = line.substr(line.find(" c ") + 3);
        if (value.starts_with("None")) {
            colours[line[0]] = {true, 0, 0, 0};
            continue;
        }
        const long rgb = std::strtol(value.c_str() + 1, nullptr, 16);
        colours[line[0]] = {false, static_cast<int>(rgb >> 16 & 0xff),
                            static_cast<int>(rgb >> 8 & 0xff), static_cast<int>(rgb & 0xff)};
    }
    return colours;
}

using ShipIcon = BuiltDatafileSuite;

TEST_F(ShipIcon, IsTheShipGrownTwiceOnATransparentSquare) {
    int width = 0, height = 0, count = 0, chars = 0;
    std::istringstream(ship_icon_xpm[0]) >> width >> height >> count >> chars;
    ASSERT_EQ(width, ICON_SIZE);
    ASSERT_EQ(height, ICON_SIZE);
    ASSERT_EQ(chars, 1);
    const std::map<char, IconColour> colours = icon_colours(count);

    BITMAP* ship = bitmap_object(data, obj::SHIP_LEVEL);
    const RGB* palette = static_cast<const RGB*>(data[obj::PALETTE].dat);
    const int left = (ICON_SIZE - ship->w * SCALE) / 2;
    const int top = (ICON_SIZE - ship->h * SCALE) / 2;
    int opaque_pixels = 0;
    for (int y = 0; y < ICON_SIZE; y++) {
        const std::string row = ship_icon_xpm[1 + count + y];
        ASSERT_EQ(row.size(), static_cast<size_t>(ICON_SIZE)) << "row " << y;
        for (int x = 0; x < ICON_SIZE; x++) {
            ASSERT_TRUE(colours.contains(row[x])) << "no colour " << row[x];
            const IconColour& colour = colours.at(row[x]);
            // Floor division, so that the padding left of and above the ship falls outside.
            const int sx = x >= left ? (x - left) / SCALE : -1;
            const int sy = y >= top ? (y - top) / SCALE : -1;
            ASSERT_EQ(colour.transparent, !opaque(ship, sx, sy)) << "at " << x << "," << y;
            if (colour.transparent)
                continue;
            opaque_pixels++;
            // The palette keeps six bits a channel.
            const RGB& want = palette[ship->line[sy][sx]];
            EXPECT_NEAR(colour.r / 4, want.r, 1) << "at " << x << "," << y;
            EXPECT_NEAR(colour.g / 4, want.g, 1) << "at " << x << "," << y;
            EXPECT_NEAR(colour.b / 4, want.b, 1) << "at " << x << "," << y;
        }
    }
    EXPECT_GT(opaque_pixels, 100 * SCALE * SCALE);
}

}  // namespace
