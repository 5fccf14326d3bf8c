// The flags that the stage script throws during one life.
#pragma once

#include <cstdint>

// Script kinds that throw a switch.
namespace switch_kind {
constexpr std::int32_t MUSIC_FADE = -5;
constexpr std::int32_t STRIP_ON = -6;
constexpr std::int32_t ROW_ON = -7;
constexpr std::int32_t EFFECTS_FADE = -8;
constexpr std::int32_t STRIP_ENDING = -9;
constexpr std::int32_t ROW_ENDING = -10;
constexpr std::int32_t HALT_ON = -11;
constexpr std::int32_t HALT_OFF = -12;
constexpr std::int32_t STARS_HALT_ON = -13;
constexpr std::int32_t STARS_HALT_OFF = -14;
}  // namespace switch_kind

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
