// Numbered screenshots that never replace or write through a file already there.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>

// "vexilor%d%d%d.bmp" of number / 100, its tens and its units: vexilor000.bmp, vexilor1234.bmp.
std::string screenshot_name(std::int32_t number);

// Writes the bitmap with the palette, whole or not at all, under the first name from `number`
// on that nothing in the current folder holds (no file, link or folder), even when another
// program takes names there meanwhile. Returns the number to start from next time: one past
// the one written, or `number` itself when nothing could be written.
std::int32_t save_screenshot(std::int32_t number, BITMAP* bitmap, RGB* palette);
