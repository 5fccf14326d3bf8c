// Angles as the game's records hold them and Allegro's rotations take them: 256 to the turn.
#pragma once

#include <cstdint>

constexpr std::int32_t FULL_TURN = 256;
constexpr std::int32_t HALF_TURN = 128;
