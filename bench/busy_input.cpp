// Key events of the busy player, on the driver's virtual clock.
#include "bench/busy_input.h"

#include <allegro.h>

#include <cstdint>

namespace {

// N moves the bar's cursor at most every 255 ms; a press every 300 ms always acts.
constexpr long PRESS_GAP_MS = 300;
constexpr long HOLD_MS = 150;
// The lane keeps the ship well clear of the ceiling and of the floor, which destroys it.
constexpr std::int32_t LANE_TOP = 90;
constexpr std::int32_t LANE_BOTTOM = 420;
constexpr long SIDESTEP_EVERY_MS = 4000;
constexpr long SIDESTEP_MS = 300;
constexpr long SHIELD_AGAIN_EVERY_MS = 6000;

// Cells of the bar as the cursor counts them from "none".
constexpr int SPEED_CELL = 1;
constexpr int MISSILE_CELL = 2;
constexpr int LASER_CELL = 4;
constexpr int OPTION_CELL = 5;
constexpr int SHIELD_CELL = 6;
constexpr int TOP_SPEED = 8;
// From "none" and from the shield's own cell alike, six steps come to the shield.
constexpr int ROUND_THE_BAR = 6;

class Script {
  public:
    void press(long at, int scancode, long hold = HOLD_MS) {
        events_.push_back({at, scancode, true});
        events_.push_back({at + hold, scancode, false});
    }
    // Moves the cursor `steps` cells on with N, then buys with M.
    long buy(long at, int steps) {
        for (int k = 0; k < steps; ++k) {
            press(at, KEY_N);
            at += PRESS_GAP_MS;
        }
        press(at, KEY_M);
        return at + PRESS_GAP_MS;
    }
    std::vector<KeyEvent> events() const { return events_; }

  private:
    std::vector<KeyEvent> events_;
};

}  // namespace

std::vector<KeyEvent> busy_input(long until_ms, long fire_until_ms) {
    Script s;
    s.press(0, KEY_SPACE, fire_until_ms);
    // Each purchase leaves the cursor at "none", so each starts counting from there.
    long at = 300;
    for (int cell : {OPTION_CELL, OPTION_CELL, LASER_CELL, LASER_CELL, MISSILE_CELL, MISSILE_CELL,
                     SHIELD_CELL})
        at = s.buy(at, cell);
    for (int k = 0; k < TOP_SPEED; ++k)
        at = s.buy(at, SPEED_CELL);
    // A shield still up leaves the cursor on its cell instead.
    for (; at < until_ms; at += SHIELD_AGAIN_EVERY_MS)
        s.buy(at, ROUND_THE_BAR);
    for (long t = SIDESTEP_EVERY_MS / 2; t < until_ms; t += SIDESTEP_EVERY_MS) {
        s.press(t, KEY_RIGHT, SIDESTEP_MS);
        s.press(t + SIDESTEP_EVERY_MS / 2, KEY_LEFT, SIDESTEP_MS);
    }
    return s.events();
}

void Weave::steer(const GameState* state) {
    if (state->ship_y < LANE_TOP)
        rising_ = false;
    if (state->ship_y > LANE_BOTTOM)
        rising_ = true;
    key[KEY_UP] = rising_ ? 1 : 0;
    key[KEY_DOWN] = rising_ ? 0 : 1;
}
