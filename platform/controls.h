// The player's controls: each is a key and, when a gamepad is plugged in, a pad input too.
#pragma once

#include <string>
#include <vector>

enum class Control { up, down, left, right, fire, cursor, buy, pause, screenshot, end_game };

// Takes the keys and the buttons from the settings (platform/settings.h), once they are
// loaded; a button of -1 leaves a control on the keyboard alone. Controls given one key, or
// the menu's quit key, take their default keys again, and one line for each such key says so,
// to be shown on standard error.
std::vector<std::string> use_control_settings();
// The key a control has now; a pad input's press reads as this key too.
int control_key(Control c);

// Reads the pad afresh; the level loop does it once a frame, and every wait for a press does.
void poll_pad();

// Held when its key or its pad input is held: the two are one control. While a frame's
// controls are given (answer_controls_from), they answer instead.
bool control_held(Control c);
// The key or the pad input, whatever a frame's controls say; the pause is held too while a
// loss of the window's focus stands (platform/focus_loss.h).
bool live_control_held(Control c);

// Every control held now, one bit each in the order of Control.
unsigned held_controls();
constexpr int CONTROL_COUNT = static_cast<int>(Control::end_game) + 1;
// From now on control_held answers from these bits, which the caller keeps alive; nullptr goes
// back to the keys and the pad.
void answer_controls_from(const unsigned* controls);

// Presses, as the scancodes of their keys: those in the keyboard buffer, and every pad input
// that has gone down since the last look. press_waiting polls the pad.
bool press_waiting();
int read_press();
// Forgets the presses waiting; a pad input held now counts as a press only once let go and
// pressed again.
void clear_presses();
