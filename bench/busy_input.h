// The busiest player the benchmark can script: every power-up bought through the bar's keys,
// fire held throughout, the ship sweeping the screen and the shield bought again when worn.
#pragma once

#include <vector>

#include "tests/support/level_driver.h"

std::vector<KeyEvent> busy_input(long until_ms);
