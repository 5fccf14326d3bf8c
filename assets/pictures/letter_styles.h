// The two looks of the game's lettering, shared by the title, the menu and the attract screen.
#pragma once

#include "lettering.h"
#include "palette_indexes.h"

namespace pictures {

// Chrome: a silver-blue sky above a white horizon, a glowing amber ground below it.
inline constexpr LetterStyle CHROME_LETTERS = {
    {pal::HULL + 1, 7}, {pal::AMBER + 2, 6}, 52, pal::WHITE, pal::WHITE, pal::DEEP + 3,
    pal::OUTLINE,       pal::DEEP + 1,       4,
};

// Gold, for the subtitle.
inline constexpr LetterStyle GOLD_LETTERS = {
    {pal::GOLD + 3, 5}, {pal::GOLD + 2, 6}, 50, pal::GOLD + 7, pal::GOLD + 7, pal::AMBER + 1,
    pal::OUTLINE_WARM,  pal::AMBER + 0,     2,
};

}  // namespace pictures
