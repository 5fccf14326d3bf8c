// The controls over a headless pad: which button holds which control, as configured; which
// sticks steer; and the presses the waiting screens read.
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/settings.h"
#include "tests/support/case_names.h"
#include "tests/support/headless.h"

namespace {

using case_names::operator<<;

// Buttons 0 to 10. The held lists in the ButtonCase rows need exactly this many entries, since the
// whole vectors are compared.
constexpr int PAD_BUTTONS = 11;
// held_controls walks this list, so its order is the order of names in the expected strings.
constexpr Control ALL[] = {Control::up,         Control::down,    Control::left, Control::right,
                           Control::fire,       Control::cursor,  Control::buy,  Control::pause,
                           Control::screenshot, Control::end_game};
// Indexed by the numeric value of Control, not by position in ALL, so the names must follow the
// order of the enum's values. A control added to the enum needs its name at the matching place.
constexpr const char* NAMES[] = {"up",     "down", "left",  "right",      "fire",
                                 "cursor", "buy",  "pause", "screenshot", "end_game"};

// The controls held, by name, with a space after each.
std::string held_controls() {
    // The result does not depend on the order of pressing, and an empty string means that nothing
    // is held. A control held by several inputs at once is named a single time.
    std::string held;
    for (Control c : ALL)
        if (control_held(c))
            held += std::string(NAMES[static_cast<int>(c)]) + " ";
    return held;
}

// Keys, pad and configuration are state shared by the whole program, so each test starts from
// released keys and an empty configuration, and puts the configuration and the pad back when it
// ends.
class ControlsTest : public testing::Test {
  protected:
    void SetUp() override {
        headless::init_allegro();
        headless::reset();
        // key[] is Allegro's own table of held keys; an entry left at 1 by an earlier test would
        // show up as a held control in this one.
        for (int k = 0; k < KEY_MAX; ++k)
            key[k] = 0;
        use_config("");
    }
    void TearDown() override {
        use_config("");
        headless::reset();
    }

    // The order matters: the text has to be in place before load_settings reads it, and the
    // settings loaded before use_control_settings applies them. The lines both return are dropped
    // here, so tests about those messages make the calls themselves.
    static void use_config(const std::string& text) {
        set_config_data(text.c_str(), static_cast<int>(text.size()));
        load_settings();
        use_control_settings();
    }

    // What each button held alone holds, one entry per button.
    static std::vector<std::string> each_button_alone() {
        std::vector<std::string> held;
        for (int b = 0; b < PAD_BUTTONS; ++b) {
            // Released again before the next button goes down; otherwise each entry would also
            // name the controls of the buttons before it.
            headless::set_pad_button(b, true);
            held.push_back(held_controls());
            headless::set_pad_button(b, false);
        }
        return held;
    }
};

struct ButtonCase {
    const char* name;
    std::string config;
    std::vector<std::string> held;  // by button 0 to 10
};

// ControlsTest is already a gtest Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PadButtons : public ControlsTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(PadButtons, EachButtonHoldsItsConfiguredControl) {
    use_config(GetParam().config);
    headless::plug_pad(1, PAD_BUTTONS);
    EXPECT_EQ(each_button_alone(), GetParam().held);
}

// Values are decimal from -1 to 31, where -1 takes the button away: 08 is button 8 and 010 is
// button 10, not octal 8. In TakenAwayOrOutOfReach 31 is a valid setting, but the pad has 11
// buttons, so nothing holds buy. 40 is out of range and leaves cursor on its default, 4. One
// button may serve two controls: with fire and buy both at 2 it holds "fire buy ".
INSTANTIATE_TEST_SUITE_P(
    Configurations, PadButtons,
    testing::Values(
        ButtonCase{
            "Defaults", "", {"fire ", "", "", "", "cursor ", "buy ", "", "pause ", "", "", ""}},
        // As the installed settings give them: button 0 is a button like any.
        ButtonCase{"TheInstalledSettings",
                   "[vexilor]\nbutton_fire = 0\nbutton_cursor = 4\nbutton_buy = 5\n"
                   "button_pause = 7\nbutton_screenshot = -1\nbutton_end_game = -1\n",
                   {"fire ", "", "", "", "cursor ", "buy ", "", "pause ", "", "", ""}},
        ButtonCase{"ButtonZeroGivenToAnother",
                   "[vexilor]\nbutton_fire = 1\nbutton_end_game = 0\n",
                   {"end_game ", "fire ", "", "", "cursor ", "buy ", "", "pause ", "", "", ""}},
        ButtonCase{"OtherSectionsAreNotRead",
                   "[joystick]\nbutton_fire = 3\n",
                   {"fire ", "", "", "", "cursor ", "buy ", "", "pause ", "", "", ""}},
        ButtonCase{"MovedAndShared",
                   "[vexilor]\nbutton_fire = 2\nbutton_pause = 9\nbutton_buy = 2\n",
                   {"", "", "fire buy ", "", "cursor ", "", "", "", "", "pause ", ""}},
        ButtonCase{"TakenAwayOrOutOfReach",
                   "[vexilor]\nbutton_cursor = -1\nbutton_buy = 31\n",
                   {"fire ", "", "", "", "", "", "", "pause ", "", "", ""}},
        ButtonCase{"WordsAndOtherBasesKeepTheDefault",
                   "[vexilor]\nbutton_pause = seven\nbutton_fire = 3 or 4\n"
                   "button_buy = 0x2\nbutton_cursor = 40\n",
                   {"fire ", "", "", "", "cursor ", "buy ", "", "pause ", "", "", ""}},
        ButtonCase{"DecimalWithLeadingZeros",
                   "[vexilor]\nbutton_fire = 08\nbutton_buy = 010\n",
                   {"", "", "", "", "cursor ", "", "", "pause ", "fire ", "", "buy "}},
        ButtonCase{"TheOptionalOnes",
                   "[vexilor]\nbutton_screenshot = 3\nbutton_end_game = 6\n",
                   {"fire ", "", "", "screenshot ", "cursor ", "buy ", "end_game ", "pause ", "",
                    "", ""}}),
    case_names::by_name);

// Three of the five settings earn a line: the good button_fire and the empty button_cursor pass in
// silence. The lines come in the order of the controls, buy before pause before screenshot, not in
// the order of the text. -2 lies just below the range.
TEST_F(ControlsTest, EachButtonSettingThatIsNotANumberOfItsRangeIsNamedInALine) {
    const std::string text =
        "[vexilor]\nbutton_pause = seven\nbutton_fire = 2\nbutton_screenshot = F8\n"
        "button_cursor =\nbutton_buy = -2\n";
    set_config_data(text.c_str(), static_cast<int>(text.size()));
    EXPECT_EQ(load_settings(),
              (std::vector<std::string>{
                  "vexilor: allegro.cfg: [vexilor] button_buy = -2 no es valido (de -1 a 31); se "
                  "usa 5",
                  "vexilor: allegro.cfg: [vexilor] button_pause = seven no es valido (de -1 a "
                  "31); se usa 7",
                  "vexilor: allegro.cfg: [vexilor] button_screenshot = F8 no es valido (de -1 a "
                  "31); se usa -1"}));
}

// On a pad of four sticks, 0 and 3 steer while 1 and 2 are ignored, so a trigger resting at full
// travel does not push the ship. Axis 0 runs left to right and axis 1 up to down, with -1 for left
// or up.
TEST_F(ControlsTest, TheFirstAndLastSticksSteerAndTheTriggersBetweenDoNot) {
    headless::plug_pad(4, PAD_BUTTONS);
    // Triggers resting at one end.
    headless::set_pad_axis(1, 0, -1);
    headless::set_pad_axis(2, 1, -1);
    EXPECT_EQ(held_controls(), "");
    headless::set_pad_axis(0, 1, -1);
    EXPECT_EQ(held_controls(), "up ");
    headless::set_pad_axis(0, 1, 0);
    headless::set_pad_axis(3, 0, 1);
    headless::set_pad_axis(3, 1, 1);
    EXPECT_EQ(held_controls(), "down right ");
    // The two sticks add up rather than override each other: stick 0 to the left and stick 3 to
    // the right hold both directions at once.
    headless::set_pad_axis(0, 0, -1);
    EXPECT_EQ(held_controls(), "down left right ");
}

// Here the first stick is also the last, and it still has to steer.
TEST_F(ControlsTest, APadOfOneStickSteersWithIt) {
    headless::plug_pad(1, 2);
    headless::set_pad_axis(0, 0, -1);
    headless::set_pad_axis(0, 1, 1);
    EXPECT_EQ(held_controls(), "down left ");
    // Its buttons end at 1: the default cursor, buy and pause buttons are beyond them.
    headless::set_pad_button(1, true);
    EXPECT_EQ(held_controls(), "down left ");
}

TEST_F(ControlsTest, AKeyAndItsButtonAreOneControl) {
    headless::plug_pad(1, PAD_BUTTONS);
    key[KEY_SPACE] = 1;
    EXPECT_EQ(held_controls(), "fire ");
    headless::set_pad_button(0, true);
    EXPECT_EQ(held_controls(), "fire ");
    // Letting go of the key must not end the control while the button is down; fire is held as
    // long as either of them is.
    key[KEY_SPACE] = 0;
    EXPECT_EQ(held_controls(), "fire ");
    headless::set_pad_button(0, false);
    // Neither of these controls has a button by default, so their keys are the way to hold them
    // here.
    key[KEY_F8] = 1;
    key[KEY_ESC] = 1;
    EXPECT_EQ(held_controls(), "screenshot end_game ");
}

// Reads every press waiting, as scancodes.
std::vector<int> presses() {
    std::vector<int> read;
    // Ends only because a held input gives a single press; if holding repeated, this loop would
    // never finish.
    while (press_waiting())
        read.push_back(read_press());
    return read;
}

TEST_F(ControlsTest, APadInputIsAPressWhenItGoesDownAndOnlyThen) {
    headless::plug_pad(4, PAD_BUTTONS);
    headless::set_pad_button(0, true);
    // Clearing takes the pad as it stands now, so a button already down counts as old and must go
    // up before it can give a press.
    clear_presses();
    EXPECT_EQ(presses(), std::vector<int>{});  // held since before
    headless::set_pad_button(0, false);
    EXPECT_EQ(presses(), std::vector<int>{});
    headless::set_pad_button(0, true);
    headless::set_pad_axis(3, 1, 1);
    headless::set_pad_button(7, true);
    // Button 0 went down first, yet the direction is read first: presses found together come in
    // the order of the controls, not of the pushes. The stick reads as KEY_DOWN, button 0 as
    // fire's SPACE and button 7 as pause's F1.
    EXPECT_EQ(presses(), (std::vector<int>{KEY_DOWN, KEY_SPACE, KEY_F1}));
    EXPECT_EQ(presses(), std::vector<int>{});  // still held: no repeat
    // The stick jumps from one end to the other with no reading at the centre, and the new
    // direction still counts as a fresh press.
    headless::set_pad_axis(3, 1, -1);
    EXPECT_EQ(presses(), std::vector<int>{KEY_UP});
}

TEST_F(ControlsTest, KeysArePressesWithTheirScancodesAndClearingForgetsBoth) {
    headless::plug_pad(1, PAD_BUTTONS);
    // F12 belongs to no control by default and still arrives under its own scancode.
    headless::push_key(KEY_F12);
    EXPECT_EQ(presses(), std::vector<int>{KEY_F12});
    headless::push_key(KEY_A);
    headless::set_pad_button(5, true);
    // Looking may already have noted the button as a press to be read, so clearing has to drop
    // that as well as the key in the queue.
    ASSERT_TRUE(press_waiting());
    clear_presses();
    EXPECT_EQ(presses(), std::vector<int>{});
    EXPECT_EQ(headless::keys_waiting(), 0);
}

TEST_F(ControlsTest, WithoutAPadPressesAreTheKeyboardsAndNothingPolls) {
    // Writes Allegro's joy[] directly without plugging a pad in. The button then goes down, up and
    // down again with a clearing in between, which would give a press if joy[] were consulted;
    // only the key may come out.
    joy[0].num_buttons = PAD_BUTTONS;
    joy[0].button[0].b = 1;
    clear_presses();
    joy[0].button[0].b = 0;
    clear_presses();
    joy[0].button[0].b = 1;
    headless::push_key(KEY_DOWN);
    EXPECT_EQ(presses(), std::vector<int>{KEY_DOWN});
    EXPECT_EQ(held_controls(), "");
    EXPECT_EQ(headless::pad_polls(), 0);
}

// The waiting screens look for a pad too: one plugged in at the title is taken up within a
// quarter of a second, and one pulled out there gives no more presses.
TEST_F(ControlsTest, APadPluggedInOrPulledOutAtTheTitleIsSeenThere) {
    EXPECT_FALSE(press_waiting());
    headless::insert_pad(1, PAD_BUTTONS);
    // Just past the quarter of a second between looks for a new pad.
    headless::advance_ms(260);
    // This look takes up the pad, and its arrival alone is no press.
    EXPECT_FALSE(press_waiting());
    headless::set_pad_button(0, true);
    EXPECT_EQ(presses(), std::vector<int>{KEY_SPACE});
    EXPECT_EQ(held_controls(), "fire ");
    // Pulled out with button 0 still down: no time has to pass before the next look drops the pad,
    // and fire must not stay held.
    headless::pull_pad();
    EXPECT_FALSE(press_waiting());
    EXPECT_EQ(held_controls(), "");
    EXPECT_EQ(num_joysticks, 0);
}

// A button held as the pad goes in is held but no press, until let go and pressed again.
TEST_F(ControlsTest, AButtonHeldAsThePadIsPluggedInIsNoPress) {
    EXPECT_FALSE(press_waiting());
    // Set on the device before the pad goes in, so the button is already down when the pad is
    // first read.
    headless::hold_device_button(0, true);
    headless::insert_pad(1, PAD_BUTTONS);
    headless::advance_ms(260);
    EXPECT_FALSE(press_waiting());
    // Holding and pressing part ways here: fire counts as held at once, though no press was given.
    EXPECT_EQ(held_controls(), "fire ");
    headless::set_pad_button(0, false);
    EXPECT_FALSE(press_waiting());
    headless::set_pad_button(0, true);
    EXPECT_EQ(presses(), std::vector<int>{KEY_SPACE});
}

}  // namespace

namespace {

struct KeyCase {
    const char* name;
    std::string config;
    // The messages expected from load_settings and then use_control_settings, in that order; the
    // test joins the two lists before comparing.
    std::vector<std::string> lines;
    // What each of SPACE, N, LCONTROL, F1 and ESC holds alone.
    std::vector<std::string> held;
};

// Four keys that hold a control by default and LCONTROL, which holds none and so shows a control
// being moved to it. The held lists follow this order.
constexpr int LOOKED_AT[] = {KEY_SPACE, KEY_N, KEY_LCONTROL, KEY_F1, KEY_ESC};

class MovedKeys : public ControlsTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(MovedKeys, EachKeyHoldsItsConfiguredControlAndAClashGivesBackTheDefaults) {
    const std::string text = "[vexilor]\n" + GetParam().config;
    // Not use_config, because the lines from both calls are needed.
    set_config_data(text.c_str(), static_cast<int>(text.size()));
    std::vector<std::string> lines = load_settings();
    for (const std::string& line : use_control_settings())
        lines.push_back(line);
    EXPECT_EQ(lines, GetParam().lines);
    std::vector<std::string> held;
    for (int k : LOOKED_AT) {
        key[k] = 1;
        held.push_back(held_controls());
        key[k] = 0;
    }
    EXPECT_EQ(held, GetParam().held);
}

const std::vector<std::string> DEFAULT_HELD = {"fire ", "cursor ", "", "pause ", "end_game "};

// Clashes are judged on the final keys, so Swapped is fine though fire takes cursor's default.
// Both sides of a clash get their defaults back, and the check goes on from there. In
// DefaultsGivenBackClashAgain up and cursor share N and return to UP and N; up now meets fire on
// UP, so fire returns to SPACE. ESC and F12 are taken by ending the game and leaving the menu, and
// a control moved onto them is sent back.
INSTANTIATE_TEST_SUITE_P(
    Configurations, MovedKeys,
    testing::Values(
        KeyCase{"Defaults", "", {}, DEFAULT_HELD},
        KeyCase{"FireOnControlInAnyCase",
                "key_fire = lcontrol\n",
                {},
                {"", "cursor ", "fire ", "pause ", "end_game "}},
        KeyCase{"Swapped",
                "key_fire = N\nkey_cursor = SPACE\nkey_pause = LCONTROL\n",
                {},
                {"cursor ", "fire ", "pause ", "", "end_game "}},
        KeyCase{"AnUnknownName",
                "key_fire = CTRL\n",
                {"vexilor: allegro.cfg: [vexilor] key_fire = CTRL no es una tecla de Allegro "
                 "(SPACE, LCONTROL, A, F2...); se usa SPACE"},
                DEFAULT_HELD},
        KeyCase{"TwoControlsOneKey",
                "key_fire = N\nkey_up = LCONTROL\nkey_down = LCONTROL\n",
                {"vexilor: allegro.cfg: [vexilor] key_up y key_down tienen la misma tecla, "
                 "LCONTROL; se usa UP y DOWN",
                 "vexilor: allegro.cfg: [vexilor] key_fire y key_cursor tienen la misma tecla, N; "
                 "se usa SPACE y N"},
                DEFAULT_HELD},
        KeyCase{"DefaultsGivenBackClashAgain",
                "key_up = N\nkey_cursor = N\nkey_fire = UP\n",
                {"vexilor: allegro.cfg: [vexilor] key_up y key_cursor tienen la misma tecla, N; "
                 "se usa UP y N",
                 "vexilor: allegro.cfg: [vexilor] key_up y key_fire tienen la misma tecla, UP; "
                 "se usa UP y SPACE"},
                DEFAULT_HELD},
        KeyCase{"TheEndOfAGameAndTheMenusQuit",
                "key_pause = ESC\nkey_screenshot = F12\n",
                {"vexilor: allegro.cfg: [vexilor] key_pause y ESC tienen la misma tecla, ESC; se "
                 "usa F1 y ESC",
                 "vexilor: allegro.cfg: [vexilor] key_screenshot y salir del menu tienen la misma "
                 "tecla, F12; se usa F8"},
                DEFAULT_HELD}),
    case_names::by_name);

// A pad press carries the key its control has now, not the default one: button 0 reads as LCONTROL
// once fire has moved there. A screen that compares a press with control_key therefore treats key
// and button alike.
TEST_F(ControlsTest, APadPressReadsAsItsControlsMovedKey) {
    use_config("[vexilor]\nkey_fire = LCONTROL\n");
    headless::plug_pad(1, PAD_BUTTONS);
    clear_presses();
    headless::set_pad_button(0, true);
    ASSERT_TRUE(press_waiting());
    EXPECT_EQ(read_press(), KEY_LCONTROL);
    EXPECT_EQ(control_key(Control::fire), KEY_LCONTROL);
}

}  // namespace
