// How the game's records store a yes or no: -1 for yes, 0 for no; a test reads any nonzero
// value as yes.
#pragma once

#include <cstdint>

constexpr std::int32_t YES = -1;
constexpr std::int32_t NO = 0;
