// The busiest player the benchmark can script: every power-up bought through the bar's keys,
// fire held throughout, the shield bought again when worn, and the ship weaving up and down
// the screen clear of the floor.
#pragma once

#include <vector>

#include "play/reset_game_state.h"
#include "tests/support/level_driver.h"

// The keys of fire (held until `fire_until_ms`), the bar and a side step now and then.
std::vector<KeyEvent> busy_input(long until_ms, long fire_until_ms);

// Holds up or down, turning at the top and bottom of its lane; call before every frame.
class Weave {
  public:
    void steer(const GameState* state);

  private:
    bool rising_ = true;
};
