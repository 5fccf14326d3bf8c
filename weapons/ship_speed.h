// The ship's speed levels: how often the trail ticker runs at each.
#pragma once

#include <cstdint>

constexpr std::int32_t TOP_SPEED_LEVEL = 8;

// The trail ticker's period in milliseconds at `level`, or -1 outside 0..8.
std::int32_t ship_speed_period(std::int32_t level);
