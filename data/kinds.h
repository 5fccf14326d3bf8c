// What a stage-script entry can ask for: an enemy type to spawn, or a level switch to throw.
// The timetable, the enemies and the level loop all speak of kinds by these names.
#pragma once

#include <cstdint>

namespace enemy_type {
constexpr std::int32_t RISING_LOOPER = 1;
constexpr std::int32_t DIVING_LOOPER = 2;
constexpr std::int32_t HOMING_FLYER = 3;
constexpr std::int32_t BOBBER = 4;
constexpr std::int32_t CEILING_TURRET = 5;
constexpr std::int32_t FLOOR_TURRET = 6;
constexpr std::int32_t CARRIER_FLOOR_WALKER = 7;
constexpr std::int32_t FLOOR_WALKER = 8;
constexpr std::int32_t CEILING_WALKER = 9;
constexpr std::int32_t CARRIER_CEILING_WALKER = 10;
constexpr std::int32_t FLOOR_HATCH = 11;
constexpr std::int32_t CEILING_HATCH = 12;
constexpr std::int32_t RISING_HATCH_FLIER = 13;
constexpr std::int32_t DIVING_HATCH_FLIER = 14;
constexpr std::int32_t HOPPER = 15;
constexpr std::int32_t ROCK_SPAWNER = 20;
constexpr std::int32_t ROCK = 21;
constexpr std::int32_t BOSS = 100;
constexpr std::int32_t BOSS_SHOT = 101;
constexpr std::int32_t COLUMN_TOP = 110;
constexpr std::int32_t COLUMN_MIDDLE = 111;
constexpr std::int32_t COLUMN_BASE = 112;
constexpr std::int32_t HANGING_PIECE = 113;
constexpr std::int32_t FLIPPED_TOP = 115;
constexpr std::int32_t FLIPPED_MIDDLE = 116;
constexpr std::int32_t FLIPPED_BASE = 117;
}  // namespace enemy_type

// Script kinds that throw a switch of the level loop.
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
