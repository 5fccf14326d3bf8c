// The game palette from a GIMP palette file: 256 named entries in index order.
#pragma once

#include <allegro.h>

#include <array>
#include <string>
#include <vector>

namespace datbuild {

struct PaletteEntry {
    int r, g, b;  // 0..255 as written in the file
    std::string name;
};

struct GamePalette {
    std::vector<PaletteEntry> entries;  // PAL_SIZE of them
    std::array<RGB, PAL_SIZE> rgb;      // 6-bit components, as Allegro keeps them
};

GamePalette read_gpl(const std::string& path);

}  // namespace datbuild
