// The game-over screen driven headless: initials typed, or chosen with the arrows and fire on
// the keyboard and on a pad, kept in the table; a fire still held from play takes nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/indexes.h"
#include "play/hiscore_file.h"
#include "shell/game_over.h"
#include "ticks/ticks.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"

namespace {

namespace fs = std::filesystem;

struct EntryCase {
    const char* what;
    std::vector<int> presses;
    const char* letters;
    bool done;
};

TEST(InitialsEntry, TypedOrSteppedAndTakenThreeLetters) {
    const std::vector<EntryCase> cases = {
        {"typed", {KEY_Z, KEY_O, KEY_E}, "ZOE", true},
        {"up steps on, down back, round the alphabet",
         {KEY_UP, KEY_SPACE, KEY_DOWN, KEY_SPACE, KEY_UP, KEY_UP, KEY_ENTER},
         "BZC",
         true},
        {"two letters are not done", {KEY_B, KEY_SPACE}, "BAA", false},
        {"left goes back to mend a letter", {KEY_B, KEY_C, KEY_LEFT, KEY_X, KEY_D}, "BXD", true},
        {"left stops at the first, right at the last",
         {KEY_LEFT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_UP},
         "AAB",
         false},
        {"other keys do nothing", {KEY_ESC, KEY_F1, KEY_1, KEY_TAB}, "AAA", false},
    };
    for (const EntryCase& c : cases) {
        InitialsEntry entry;
        for (int press : c.presses)
            enter_initials_press(&entry, press);
        EXPECT_EQ(entry.letters, c.letters) << c.what;
        EXPECT_EQ(entry.done, c.done) << c.what;
    }
}

// A pad of the Xbox layout: fire is button 0, the directional pad the last of four sticks.
constexpr int PAD_STICKS = 4;
constexpr int PAD_BUTTONS = 11;
constexpr int PAD_FIRE = 0;
constexpr int PAD_DPAD = 3;

// One input a poll: a key pushed, or a pad input set.
struct Step {
    int key = 0;
    int button = -1;
    int axis = -1;  // the directional pad's: 0 across, 1 up and down
    int value = 0;
};

Step key_press(int scancode) {
    return {scancode, -1, -1, 0};
}
Step pad_button(int button, int value) {
    return {0, button, -1, value};
}
Step pad_axis(int axis, int value) {
    return {0, -1, axis, value};
}

class GameOverRun : public testing::Test {
  protected:
    void SetUp() override {
        headless::init_allegro();
        headless::reset();
        data.resize_bitmap(obj::MENU_LOGO, 400, 120);
        data.select();
        install_start_tickers();
        char name[] = "/tmp/vexilor-game-over.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        base = name;
        setenv("XDG_DATA_HOME", name, 1);
        folder = base / "vexilor";
    }
    void TearDown() override {
        headless::unplug_pad();
        headless::set_poll_hook(nullptr);
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(base);
    }

    // Plays the steps, one every fourth poll (a pad input is seen at the pad's next poll), the
    // clock moving 5 ms a poll, after `quiet_polls` polls.
    void run(std::int32_t score, const std::vector<Step>& steps, int quiet_polls = 20) {
        std::size_t next = 0;
        int polls = 0;
        headless::set_poll_hook([&] {
            headless::advance_ms(5);
            if (++polls < quiet_polls || polls % 4 != 0 || next >= steps.size() ||
                headless::keys_waiting() > 0)
                return;
            const Step& s = steps[next++];
            if (s.key)
                headless::push_key(s.key);
            else if (s.button >= 0)
                headless::set_pad_button(s.button, s.value != 0);
            else
                headless::set_pad_axis(PAD_DPAD, s.axis, s.value);
        });
        game_over_screen(data.get(), score);
        steps_played = next;
    }

    std::vector<std::string> kept_initials() {
        std::vector<std::string> out;
        for (const HiscoreEntry& e : load_hiscores(folder.string()).table.entries)
            out.push_back(std::to_string(e.score) + " " + e.initials);
        return out;
    }

    FixtureDatafile data{16, 16};
    fs::path base;
    fs::path folder;
    std::size_t steps_played = 0;
};

TEST_F(GameOverRun, TypedInitialsAreKeptInTheirPlaceAndAPressLeaves) {
    add_to_hiscores(folder.string(), {900, "TOP"});
    add_to_hiscores(folder.string(), {100, "LOW"});
    run(500, {key_press(KEY_R), key_press(KEY_O), key_press(KEY_Y), key_press(KEY_SPACE)});
    EXPECT_EQ(steps_played, 4u) << "the screen stayed for the press that leaves it";
    EXPECT_EQ(kept_initials(), (std::vector<std::string>{"900 TOP", "500 ROY", "100 LOW"}));
}

TEST_F(GameOverRun, ThePadAloneChoosesAndTakesEachLetter) {
    headless::plug_pad(PAD_STICKS, PAD_BUTTONS);
    // Up twice: C; fire; down: Z; fire; right along the stick... fire takes the third as A.
    run(700, {pad_axis(1, -1), pad_axis(1, 0), pad_axis(1, -1), pad_axis(1, 0),
              pad_button(PAD_FIRE, 1), pad_button(PAD_FIRE, 0), pad_axis(1, 1), pad_axis(1, 0),
              pad_button(PAD_FIRE, 1), pad_button(PAD_FIRE, 0), pad_button(PAD_FIRE, 1),
              pad_button(PAD_FIRE, 0), pad_button(PAD_FIRE, 1)});
    EXPECT_EQ(steps_played, 13u);
    EXPECT_EQ(kept_initials(), (std::vector<std::string>{"700 CZA"}));
}

// The fire held as the last ship went takes no letter until it is let go and pressed again.
TEST_F(GameOverRun, AFireStillHeldFromPlayTakesNothing) {
    headless::plug_pad(PAD_STICKS, PAD_BUTTONS);
    headless::set_pad_button(PAD_FIRE, true);
    key[KEY_SPACE] = 1;
    int polls = 0;
    headless::set_poll_hook([&] {
        headless::advance_ms(5);
        ++polls;
        // Held for a while, the keyboard repeating it into the buffer as X does.
        if (polls < 200 && polls % 10 == 0)
            headless::push_key(KEY_SPACE);
        if (polls == 200) {
            key[KEY_SPACE] = 0;
            headless::set_pad_button(PAD_FIRE, false);
        }
        if (polls > 220 && headless::keys_waiting() == 0)
            headless::push_key(polls < 260 ? KEY_B : KEY_SPACE);
    });
    game_over_screen(data.get(), 300);
    EXPECT_EQ(kept_initials(), (std::vector<std::string>{"300 BBB"}));
}

TEST_F(GameOverRun, AScoreThatDoesNotMakeTheTableWritesNothing) {
    for (int i = 1; i <= HISCORE_PLACES; ++i)
        add_to_hiscores(folder.string(), {1000 * i, "OLD"});
    const auto written = fs::last_write_time(folder / HISCORE_FILE_NAME);
    run(1000, {key_press(KEY_X)});
    EXPECT_EQ(steps_played, 1u);
    EXPECT_EQ(fs::last_write_time(folder / HISCORE_FILE_NAME), written);
    EXPECT_EQ(load_hiscores(folder.string()).table.entries.size(),
              static_cast<std::size_t>(HISCORE_PLACES));
}

TEST_F(GameOverRun, TheRecordOfTheFirstGameIsTheTablesBest) {
    add_to_hiscores(folder.string(), {4200, "TOP"});
    GameState* state = raise_to_kept_best(data.get(), nullptr);
    EXPECT_EQ(state->hiscore, 4200);
    state->hiscore = 9000;
    EXPECT_EQ(raise_to_kept_best(data.get(), state)->hiscore, 9000)
        << "a better score of this run stands";
    delete state;
}

}  // namespace
