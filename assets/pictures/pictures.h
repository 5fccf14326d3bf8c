// The pictures of the datafile that are drawn by code rather than kept as pixel art.
#pragma once

#include <allegro.h>

#include <string>

// A new 8-bit memory bitmap holding the picture called `name`, drawn in `palette` (6-bit
// components, as the game loads it); nullptr when no picture has that name. The caller owns it.
BITMAP* draw_picture(const std::string& name, const RGB* palette);
