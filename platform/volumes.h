// The game's sound volumes, each named once: the two that set_volume takes for the effects and
// the music, and the two that effects are started at.
#pragma once

#include <cstdint>

// The effects' full volume: where their fade-in ends, and what the title, the pause and the
// ship's loss set.
constexpr std::int32_t FULL_EFFECTS_VOLUME = 230;
// The effects while the stage tune fades away: louder than full, as the music gives way.
constexpr std::int32_t LOUD_EFFECTS_VOLUME = 250;
// The music's volume in the title and in play, where its fade-out starts.
constexpr std::int32_t FULL_MUSIC_VOLUME = 170;

// What every effect but the guns' is started at.
constexpr int EFFECT_VOLUME = 200;
// The shots and the laser.
constexpr int GUN_EFFECT_VOLUME = 250;
