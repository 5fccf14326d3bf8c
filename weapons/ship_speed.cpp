// The table of the trail ticker's period by speed level.
#include "weapons/ship_speed.h"

namespace {

constexpr std::int32_t PERIOD_MS[TOP_SPEED_LEVEL + 1] = {20, 17, 14, 12, 10, 8, 7, 6, 5};

}  // namespace

std::int32_t ship_speed_period(std::int32_t level) {
    if (level < 0 || level > TOP_SPEED_LEVEL)
        return -1;
    return PERIOD_MS[level];
}
