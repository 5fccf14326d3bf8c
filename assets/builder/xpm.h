// XPM3 pixel art mapped exactly onto the game palette.
#pragma once

#include <string>

#include "objects.h"
#include "palette_file.h"

namespace datbuild {

// An 8-bit bitmap whose pixels are the palette indexes the XPM colours name (see README.md).
BitmapPtr read_xpm(const std::string& path, const GamePalette& palette);

}  // namespace datbuild
