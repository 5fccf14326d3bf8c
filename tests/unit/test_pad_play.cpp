// A life played with a scripted gamepad against the same life on the keyboard: the stick and
// the directional pad fly, the buttons fire, move the bar's cursor, buy and pause, frame for
// frame as the keys do; a key and its button held together count once; an idle pad, or none,
// changes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "play/reset_game_state.h"
#include "play/ship.h"
#include "ticks/ticks.h"
#include "stage/stage_script.h"
#include "tests/support/case_names.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"

namespace {

using case_names::operator<<;

// The test pad is laid out as the common pads of the Xbox layout are under Linux: the left
// stick, the triggers paired with the right stick, and the directional pad as the last pair,
// with the triggers resting at one end of their travel.
constexpr int PAD_STICKS = 4;
constexpr int PAD_BUTTONS = 11;
constexpr int LEFT_STICK = 0;
constexpr int TRIGGER_STICK = 1;
constexpr int DPAD = PAD_STICKS - 1;
constexpr int ACROSS = 0;
constexpr int UP_DOWN = 1;
constexpr int FIRE_BUTTON = 0;
constexpr int CURSOR_BUTTON = 4;
constexpr int BUY_BUTTON = 5;
constexpr int PAUSE_BUTTON = 7;

constexpr long LIFE_MS = 3000;

// What a player could see or the game could keep, after one frame.
struct FrameRecord {
    long at_ms;
    std::int32_t ship_x, ship_y;
    int ship_picture;
    std::int32_t powerup_cursor, speed_level, death_countdown;
    std::int32_t key_repeat, stage_seconds;
    std::size_t sound_calls;
    unsigned long picture;
    std::string shots;

    bool operator==(const FrameRecord&) const = default;
};

void PrintTo(const FrameRecord& f, std::ostream* os) {
    *os << "{at " << f.at_ms << " ms, ship " << f.ship_x << "," << f.ship_y << " object "
        << f.ship_picture << ", cursor " << f.powerup_cursor << ", speed " << f.speed_level
        << ", countdown " << f.death_countdown << ", repeat " << f.key_repeat << ", second "
        << f.stage_seconds << ", " << f.sound_calls << " sound calls, picture " << f.picture
        << ", shots " << f.shots << "}";
}

unsigned long picture_sum(BITMAP* frame) {
    unsigned long sum = 0;
    for (int y = 0; y < frame->h; ++y)
        for (int x = 0; x < frame->w; ++x)
            sum = sum * 31 + frame->line[y][x];
    return sum;
}

// The datafile object the ship is drawn with.
int picture_index(DATAFILE* data, const BITMAP* bitmap) {
    for (int i = 0; data[i].type != DAT_END; ++i)
        if (data[i].dat == bitmap)
            return i;
    return -1;
}

std::string shots_of(const GameState* s) {
    std::string text;
    for (const ShotSlot& shot : s->shots)
        if (shot.active)
            text += std::to_string(shot.x) + "," + std::to_string(shot.y) + " ";
    return text;
}

// One input of the script, as a key and as the pad input that stands for it.
struct Input {
    long from_ms, to_ms;
    int scancode;
    int button;  // -1: a stick direction
    int stick, axis, direction;
};

Input key_and_button(long from_ms, long to_ms, int scancode, int button) {
    return {from_ms, to_ms, scancode, button, 0, 0, 0};
}
Input key_and_stick(long from_ms, long to_ms, int scancode, int stick, int axis, int direction) {
    return {from_ms, to_ms, scancode, -1, stick, axis, direction};
}

enum class Play { keys_alone, pad_alone, keys_and_pad, keys_with_idle_pad };

struct PadCase {
    std::string name;
    std::vector<Input> inputs;
    bool exploding = false;
};

std::vector<FrameRecord> play_life(const PadCase& c, Play how) {
    // The stars are placed by rand: every life starts from the same draw.
    std::srand(1);
    FixtureDatafile data;
    std::unique_ptr<GameState> state(reset_game_state(data.get(), nullptr, true));
    std::vector<SpawnEntry> script = empty_script();
    LevelDriver driver(state.get(), data.get(), script.data());
    if (how != Play::keys_alone) {
        headless::plug_pad(PAD_STICKS, PAD_BUTTONS);
        headless::set_pad_axis(TRIGGER_STICK, ACROSS, -1);
    }
    if (c.exploding)
        state->death_countdown = HIT_COUNTDOWN;
    const bool keys = how != Play::pad_alone;
    const bool pad = how == Play::pad_alone || how == Play::keys_and_pad;
    for (const Input& in : c.inputs) {
        if (keys)
            driver.add_keys({{in.from_ms, in.scancode, true}, {in.to_ms, in.scancode, false}});
        if (pad && in.button >= 0)
            driver.add_pad({{in.from_ms, in.button, 0, 0, 1}, {in.to_ms, in.button, 0, 0, 0}});
        if (pad && in.button < 0)
            driver.add_pad({{in.from_ms, -1, in.stick, in.axis, in.direction},
                            {in.to_ms, -1, in.stick, in.axis, 0}});
    }
    std::vector<FrameRecord> frames;
    while (driver.now_ms() < LIFE_MS && driver.step()) {
        const LevelLoop& loop = driver.loop();
        frames.push_back({driver.now_ms(), state->ship_x, state->ship_y,
                          picture_index(data.get(), loop.ship_bitmap), state->powerup_cursor,
                          state->speed_level, state->death_countdown, key_repeat_ticks,
                          stage_seconds, headless::sound_log().size(),
                          picture_sum(headless::last_frame()), shots_of(state.get())});
    }
    return frames;
}

// Two lives alike frame for frame; the first frame that differs is shown.
void expect_same_life(const std::vector<FrameRecord>& expected,
                      const std::vector<FrameRecord>& actual) {
    EXPECT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i)
        if (!(expected[i] == actual[i])) {
            ADD_FAILURE() << "frame " << i << " differs";
            EXPECT_EQ(expected[i], actual[i]);
            return;
        }
}

class PadPlay : public testing::TestWithParam<PadCase> {};

TEST_P(PadPlay, ThePadPlaysFrameForFrameAsTheKeys) {
    const std::vector<FrameRecord> by_keys = play_life(GetParam(), Play::keys_alone);
    ASSERT_GT(by_keys.size(), 100u);
    for (Play how : {Play::pad_alone, Play::keys_and_pad, Play::keys_with_idle_pad}) {
        SCOPED_TRACE(static_cast<int>(how));
        expect_same_life(by_keys, play_life(GetParam(), how));
    }
}

const PadCase CASES[] = {
    {"LeftStickFlies",
     {key_and_stick(100, 400, KEY_UP, LEFT_STICK, UP_DOWN, -1),
      key_and_stick(300, 800, KEY_RIGHT, LEFT_STICK, ACROSS, 1),
      key_and_stick(900, 1300, KEY_DOWN, LEFT_STICK, UP_DOWN, 1),
      key_and_stick(1200, 1500, KEY_LEFT, LEFT_STICK, ACROSS, -1)}},
    {"DirectionalPadFlies",
     {key_and_stick(100, 600, KEY_DOWN, DPAD, UP_DOWN, 1),
      key_and_stick(200, 700, KEY_RIGHT, DPAD, ACROSS, 1),
      key_and_stick(1000, 1400, KEY_UP, DPAD, UP_DOWN, -1),
      key_and_stick(1100, 1200, KEY_LEFT, DPAD, ACROSS, -1)}},
    {"FireHeld", {key_and_button(200, 1600, KEY_SPACE, FIRE_BUTTON)}},
    // The second press falls inside the cursor's repeat gate and is lost, for either.
    {"CursorAndBuy",
     {key_and_button(300, 350, KEY_N, CURSOR_BUTTON),
      key_and_button(400, 450, KEY_N, CURSOR_BUTTON), key_and_button(1000, 1050, KEY_M, BUY_BUTTON),
      key_and_button(1500, 2100, KEY_N, CURSOR_BUTTON)}},
    {"PauseAndResume",
     {key_and_button(100, 1200, KEY_SPACE, FIRE_BUTTON),
      key_and_button(600, 750, KEY_F1, PAUSE_BUTTON),
      key_and_button(1400, 1500, KEY_F1, PAUSE_BUTTON)}},
    // The explosion's dead keys are dead buttons too; the pause still works.
    {"ExplodingShipIgnoresAllButThePause",
     {key_and_button(100, 1500, KEY_SPACE, FIRE_BUTTON),
      key_and_stick(100, 1500, KEY_UP, LEFT_STICK, UP_DOWN, -1),
      key_and_button(200, 300, KEY_N, CURSOR_BUTTON),
      key_and_button(600, 700, KEY_F1, PAUSE_BUTTON),
      key_and_button(1200, 1300, KEY_F1, PAUSE_BUTTON)},
     true},
};

INSTANTIATE_TEST_SUITE_P(Inputs, PadPlay, testing::ValuesIn(CASES), case_names::by_name);

// The comparisons above only mean something if the inputs did act.
TEST(PadLife, TheScriptedInputsDoAct) {
    const auto flown = play_life(CASES[0], Play::pad_alone);
    EXPECT_NE(flown.back().ship_x, flown.front().ship_x);
    EXPECT_NE(flown[30].ship_y, flown.front().ship_y);

    const auto fired = play_life(CASES[2], Play::pad_alone);
    EXPECT_EQ(fired[10].shots, "");
    EXPECT_NE(fired[50].shots, "");

    const auto bought = play_life(CASES[3], Play::pad_alone);
    EXPECT_EQ(bought.back().speed_level, 1);
    EXPECT_NE(bought.back().powerup_cursor, bought.front().powerup_cursor);

    // The pause swallows its time: the life ends its 3 s with fewer frames shown.
    const auto paused = play_life(CASES[4], Play::pad_alone);
    const auto unpaused = play_life(CASES[2], Play::pad_alone);
    EXPECT_LT(paused.size() + 50, unpaused.size());

    const auto exploding = play_life(CASES[5], Play::pad_alone);
    EXPECT_EQ(exploding[50].ship_y, exploding.front().ship_y);
    EXPECT_EQ(exploding[50].shots, "");
}

TEST(PadLife, WithoutAPadTheGameNeverPollsOneAndIgnoresStaleState) {
    FixtureDatafile data;
    std::unique_ptr<GameState> state(reset_game_state(data.get(), nullptr, true));
    std::vector<SpawnEntry> script = empty_script();
    LevelDriver driver(state.get(), data.get(), script.data());
    // What a pad left behind in joy[] before it went away.
    joy[0].num_buttons = PAD_BUTTONS;
    joy[0].button[FIRE_BUTTON].b = 1;
    joy[0].button[PAUSE_BUTTON].b = 1;
    const std::int32_t x = state->ship_x;
    driver.run_until(1000);
    EXPECT_EQ(headless::pad_polls(), 0);
    EXPECT_EQ(shots_of(state.get()), "");
    EXPECT_EQ(state->ship_x, x);
    headless::unplug_pad();
}

TEST(PadLife, APluggedPadIsPolledOnceAFrame) {
    FixtureDatafile data;
    std::unique_ptr<GameState> state(reset_game_state(data.get(), nullptr, true));
    std::vector<SpawnEntry> script = empty_script();
    LevelDriver driver(state.get(), data.get(), script.data());
    headless::plug_pad(PAD_STICKS, PAD_BUTTONS);
    const long frames = driver.run_until(500);
    EXPECT_EQ(headless::pad_polls(), frames);
}

// A pad that comes and goes while a life is played, at the two frame paces of the tests.
class PadComesAndGoes : public testing::TestWithParam<long> {
  protected:
    void SetUp() override {
        state.reset(reset_game_state(data.get(), nullptr, true));
        script = empty_script();
        driver = std::make_unique<LevelDriver>(state.get(), data.get(), script.data());
        driver->set_frame_us(GetParam());
    }
    void TearDown() override { headless::unplug_pad(); }

    // Runs frames for `ms` and says whether the ship moved or a shot was fired meanwhile.
    bool ship_acts_within(long ms) {
        const std::int32_t x = state->ship_x, y = state->ship_y;
        const std::string shots = shots_of(state.get());
        driver->run_until(driver->now_ms() + ms);
        return state->ship_x != x || state->ship_y != y || shots_of(state.get()) != shots;
    }

    FixtureDatafile data;
    std::unique_ptr<GameState> state;
    std::vector<SpawnEntry> script;
    std::unique_ptr<LevelDriver> driver;
};

TEST_P(PadComesAndGoes, APadPulledOutWhileHeldLetsGoInTheNextFrameAndTheKeysPlayOn) {
    headless::plug_pad(PAD_STICKS, PAD_BUTTONS);
    driver->run_until(100);
    const std::int32_t start_x = state->ship_x;
    headless::set_pad_axis(LEFT_STICK, ACROSS, 1);
    headless::set_pad_button(FIRE_BUTTON, true);
    driver->run_until(600);
    const std::int32_t x = state->ship_x;
    ASSERT_GT(x, start_x);
    ASSERT_NE(shots_of(state.get()), "");
    // Pulled out: joy[] keeps the stick right and fire down, as Allegro's driver leaves it.
    headless::pull_pad();
    driver->step();
    driver->step();
    const std::int32_t let_go_at = state->ship_x;
    EXPECT_LE(let_go_at - x, 8) << "the ship flew on after the pad was pulled out";
    // Every shot in flight leaves the screen; none follows.
    driver->run_until(driver->now_ms() + 2000);
    EXPECT_EQ(state->ship_x, let_go_at);
    EXPECT_EQ(shots_of(state.get()), "");
    driver->tap(driver->now_ms() + 10, KEY_SPACE, 200);
    driver->add_keys(
        {{driver->now_ms() + 10, KEY_UP, true}, {driver->now_ms() + 300, KEY_UP, false}});
    EXPECT_TRUE(ship_acts_within(400)) << "the keyboard no longer plays";
}

TEST_P(PadComesAndGoes, APadPluggedInDuringALifeIsTakenUpWithinAQuarterSecond) {
    driver->run_until(300);
    headless::insert_pad(PAD_STICKS, PAD_BUTTONS);
    driver->run_until(300 + 260);
    headless::set_pad_axis(LEFT_STICK, UP_DOWN, -1);
    EXPECT_TRUE(ship_acts_within(200)) << "the pad plugged in does not fly the ship";
    // Pulled out and plugged back in: taken up again.
    headless::set_pad_axis(LEFT_STICK, UP_DOWN, 0);
    headless::pull_pad();
    driver->step();
    headless::insert_pad(PAD_STICKS, PAD_BUTTONS);
    driver->run_until(driver->now_ms() + 260);
    headless::set_pad_button(FIRE_BUTTON, true);
    EXPECT_TRUE(ship_acts_within(200)) << "the pad plugged back in does not fire";
}

TEST_P(PadComesAndGoes, WithNoPadTheDeviceIsLookedForAtMostFourTimesASecond) {
    driver->run_until(2000);
    EXPECT_GE(headless::pad_device_looks(), 4);
    EXPECT_LE(headless::pad_device_looks(), 9);
    EXPECT_EQ(headless::pad_polls(), 0);
}

INSTANTIATE_TEST_SUITE_P(FramePaces, PadComesAndGoes, testing::Values(330L, 16700L),
                         [](const testing::TestParamInfo<long>& p) {
                             return "Frame" + std::to_string(p.param) + "us";
                         });

}  // namespace
