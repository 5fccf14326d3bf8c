// The effects' full volume: where their fade-in ends, and what the pause and the ship's loss
// set while they silence the music.
#pragma once

#include <cstdint>

constexpr std::int32_t FULL_EFFECTS_VOLUME = 230;
