// The flags that the stage script throws during one life.
#pragma once

#include <cstdint>

#include "data/kinds.h"

// Each flag is -1 (on) or 0 (off); all start off with every life.
struct LevelSwitches {
    std::int32_t music_fading;
    std::int32_t strip_on;
    std::int32_t row_on;
    std::int32_t effects_fading;
    std::int32_t strip_ending;
    std::int32_t row_ending;
    std::int32_t scroll_halt;
    std::int32_t stars_halt;
};

// Sets or clears the switch of a script kind; kinds that are not switches change nothing.
void throw_switch(LevelSwitches* switches, std::int32_t kind);
