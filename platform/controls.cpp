// The player's controls: the keys, the gamepad's stick, directional pad and buttons, and the
// presses the waiting screens read.
#include "platform/controls.h"

#include <allegro.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/focus_loss.h"
#include "platform/key_names.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace {

constexpr int CONTROLS = CONTROL_COUNT;
constexpr int NO_BUTTON = -1;

struct ControlInfo {
    int scancode;                // the default key
    const char* key_setting;     // nullptr: the key cannot be moved
    const char* button_setting;  // nullptr: steered by the sticks, not a button
};

// In the order of Control; the defaults of the moved keys and of the buttons are in the
// settings' table.
constexpr ControlInfo CONTROL_INFO[CONTROLS] = {
    {KEY_UP, "key_up", nullptr},
    {KEY_DOWN, "key_down", nullptr},
    {KEY_LEFT, "key_left", nullptr},
    {KEY_RIGHT, "key_right", nullptr},
    {KEY_SPACE, "key_fire", "button_fire"},
    {KEY_N, "key_cursor", "button_cursor"},
    {KEY_M, "key_take", "button_buy"},
    {KEY_F1, "key_pause", "button_pause"},
    {KEY_F8, "key_screenshot", "button_screenshot"},
    {KEY_ESC, nullptr, "button_end_game"},
};

// F12 quits from the menu, so no control may take it.
constexpr int QUIT_KEY = KEY_F12;

std::array<int, CONTROLS> configured_buttons() {
    std::array<int, CONTROLS> b{};
    for (int i = 0; i < CONTROLS; ++i) {
        const char* name = CONTROL_INFO[i].button_setting;
        b[i] = name ? setting(name) : NO_BUTTON;
    }
    return b;
}

std::array<int, CONTROLS> default_keys() {
    std::array<int, CONTROLS> k{};
    for (int i = 0; i < CONTROLS; ++i)
        k[i] = CONTROL_INFO[i].scancode;
    return k;
}

std::array<int, CONTROLS> configured_keys() {
    std::array<int, CONTROLS> k{};
    for (int i = 0; i < CONTROLS; ++i) {
        const char* name = CONTROL_INFO[i].key_setting;
        k[i] = name ? setting(name) : CONTROL_INFO[i].scancode;
    }
    return k;
}

std::array<int, CONTROLS> keys = default_keys();
std::array<int, CONTROLS> buttons = configured_buttons();

// Pad inputs held at the last look for presses, one bit per control.
unsigned pressed_before = 0;

// Presses of the pad not yet read, oldest first; more than the controls cannot pile up
// between two looks, and the callers read each as soon as it is seen.
constexpr int QUEUE_SIZE = 2 * CONTROLS;
int queue[QUEUE_SIZE] = {};
int queued = 0;

// A recorded or replayed frame's controls, which control_held answers from while set.
const unsigned* frame_controls = nullptr;

int index_of(Control c) {
    return static_cast<int>(c);
}

unsigned bit(Control c) {
    return 1u << index_of(c);
}

bool pad_present() {
    return num_joysticks > 0;
}

// Stick 0 is the left stick. The directional pad of most pads is the last pair of axes;
// the pairs between hold the triggers, which rest at one end and would read as held.
void add_stick(const JOYSTICK_STICK_INFO& stick, unsigned* held) {
    if (stick.num_axis < 2)
        return;
    if (stick.axis[1].d1)
        *held |= bit(Control::up);
    if (stick.axis[1].d2)
        *held |= bit(Control::down);
    if (stick.axis[0].d1)
        *held |= bit(Control::left);
    if (stick.axis[0].d2)
        *held |= bit(Control::right);
}

unsigned pad_held() {
    if (!pad_present())
        return 0;
    const JOYSTICK_INFO& pad = joy[0];
    unsigned held = 0;
    if (pad.num_sticks > 0) {
        add_stick(pad.stick[0], &held);
        add_stick(pad.stick[pad.num_sticks - 1], &held);
    }
    for (int i = 0; i < CONTROLS; ++i) {
        const int b = buttons[i];
        if (b >= 0 && b < pad.num_buttons && pad.button[b].b)
            held |= 1u << i;
    }
    return held;
}

// Allegro's driver never notices a pad pulled out, nor one plugged in after start. A pad that
// has gone shows in the very poll that finds its device gone; the device node is looked at a
// few times a second, which is how a pad plugged in (again) is found.
constexpr std::int64_t PAD_LOOK_NS = 250'000'000;
std::int64_t last_look_ns = 0;
bool looked = false;

void forget_pad() {
    platform::remove_joystick();
    pressed_before = 0;
}

// As at start; a button held while the pad goes in counts as a press once let go and pressed
// again, as after clear_presses.
void take_up_pad() {
    platform::remove_joystick();
    if (platform::install_joystick() != 0 || !pad_present()) {
        platform::remove_joystick();
        return;
    }
    platform::poll_joystick();
    pressed_before = pad_held();
}

// A clock that went back (a headless run starting again) looks at once.
bool time_to_look() {
    const std::int64_t now = platform::monotonic_ns();
    if (looked && now >= last_look_ns && now - last_look_ns < PAD_LOOK_NS)
        return false;
    looked = true;
    last_look_ns = now;
    return true;
}

void look_for_pad() {
    if (!time_to_look())
        return;
    const bool device = platform::joystick_device_present();
    if (pad_present() && !device)
        forget_pad();
    else if (!pad_present() && device)
        take_up_pad();
}

void queue_new_presses() {
    poll_pad();
    const unsigned held = pad_held();
    const unsigned went_down = held & ~pressed_before;
    pressed_before = held;
    for (int i = 0; i < CONTROLS && queued < QUEUE_SIZE; ++i)
        if (went_down & (1u << i))
            queue[queued++] = keys[i];
}

int take_queued() {
    const int scancode = queue[0];
    for (int i = 1; i < queued; ++i)
        queue[i - 1] = queue[i];
    --queued;
    return scancode;
}

}  // namespace

namespace {

// How a line names a control's key: its setting, or the key itself when it cannot move.
std::string key_label(int i) {
    const char* name = CONTROL_INFO[i].key_setting;
    return name ? name : key_name(CONTROL_INFO[i].scancode);
}

// The controls, from `first` on, that share its key.
std::vector<int> sharing_key(int first) {
    std::vector<int> sharing{first};
    for (int j = first + 1; j < CONTROLS; ++j)
        if (keys[j] == keys[first])
            sharing.push_back(j);
    return sharing;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " y " : ", ") + words[i];
    return text;
}

// One line for the controls that share a key, or hold the quit key; each takes its default
// key again.
std::string give_back_defaults(const std::vector<int>& sharing) {
    const std::string key = key_name(keys[sharing[0]]);
    std::vector<std::string> labels;
    std::vector<std::string> defaults;
    for (int i : sharing) {
        labels.push_back(key_label(i));
        defaults.push_back(key_name(CONTROL_INFO[i].scancode));
        keys[i] = CONTROL_INFO[i].scancode;
    }
    if (key == key_name(QUIT_KEY))
        labels.push_back("salir del menu");
    return std::string("vexilor: allegro.cfg: [vexilor] ") + joined(labels) +
           " tienen la misma tecla, " + key + "; se usa " + joined(defaults);
}

// The first control whose key another control, or the menu's quit, also has; -1 for none.
int first_clash() {
    for (int i = 0; i < CONTROLS; ++i)
        if (keys[i] == QUIT_KEY || sharing_key(i).size() > 1)
            return i;
    return -1;
}

}  // namespace

std::vector<std::string> use_control_settings() {
    buttons = configured_buttons();
    keys = configured_keys();
    std::vector<std::string> lines;
    // The defaults never clash, so every round gives one key back at least.
    for (int i = first_clash(); i >= 0; i = first_clash())
        lines.push_back(give_back_defaults(sharing_key(i)));
    return lines;
}

int control_key(Control c) {
    return keys[index_of(c)];
}

void poll_pad() {
    look_for_pad();
    if (pad_present() && platform::poll_joystick() != 0)
        forget_pad();
}

// A window that lost the focus pauses as the key does, and a recording keeps it as such.
bool live_control_held(Control c) {
    return (held_controls() & bit(c)) != 0;
}

bool control_held(Control c) {
    if (frame_controls)
        return (*frame_controls & bit(c)) != 0;
    return live_control_held(c);
}

// The pad read once for all the controls; a lost focus holds the pause.
unsigned held_controls() {
    unsigned held = pad_held();
    for (int i = 0; i < CONTROLS; ++i)
        if (key[keys[i]])
            held |= 1u << i;
    if (focus_lost())
        held |= bit(Control::pause);
    return held;
}

void answer_controls_from(const unsigned* controls) {
    frame_controls = controls;
}

bool press_waiting() {
    if (platform::keypressed())
        return true;
    queue_new_presses();
    return queued > 0;
}

int read_press() {
    if (queued > 0)
        return take_queued();
    return platform::readkey() >> 8;
}

void clear_presses() {
    platform::clear_keybuf();
    queued = 0;
    poll_pad();
    pressed_before = pad_held();
}
