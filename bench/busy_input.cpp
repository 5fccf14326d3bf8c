// Key events of the busy player, on the driver's virtual clock.
#include "busy_input.h"

#include <allegro.h>

#include <cstdint>

#include "weapons/powerup_bar.h"
#include "weapons/ship_speed.h"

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
    using namespace powerup_cell;
    for (std::int32_t cell : {OPTION, OPTION, LASER, LASER, MISSILE, MISSILE, SHIELD})
        at = s.buy(at, cell);
    for (std::int32_t k = 0; k < TOP_SPEED_LEVEL; ++k)
        at = s.buy(at, SPEED);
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
