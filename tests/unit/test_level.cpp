// The level loop on a fixture datafile: set-up, the switches and fades, the halt, ESC and
// leaving, the pause and the screenshots, all stepped by the deterministic driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <vector>

#include "data/indexes.h"
#include "data/objects.h"
#include "enemies/enemy_bullets.h"
#include "play/level_loop.h"
#include "play/reset_game_state.h"
#include "ticks/ticks.h"
#include "stage/stage_script.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"
#include "tests/support/untouchable_ship.h"
#include "weapons/powerup_bar.h"

namespace {

using headless::SoundCall;

// A script of the given entries, then the end marker.
std::vector<SpawnEntry> script_of(std::initializer_list<SpawnEntry> entries) {
    std::vector<SpawnEntry> script(entries);
    script.push_back({SCRIPT_END, 0, 0, 0});
    script.resize(STAGE_SCRIPT_ENTRIES, SpawnEntry{0, 0, 0, 0});
    return script;
}

// Due in the first frame.
constexpr std::int32_t AT_START = -1;

class LevelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::init_allegro();
        headless::reset();
        state.reset(reset_game_state(data.get(), nullptr, true));
    }

    void start(const std::vector<SpawnEntry>& s, long frame_ms = 10, long phase_ms = 0) {
        script = s;
        driver = std::make_unique<LevelDriver>(state.get(), data.get(), script.data(), frame_ms,
                                               phase_ms);
    }

    const void* object(int index) { return data.get()[index].dat; }

    // The sound calls made from now on.
    std::vector<SoundCall> calls_after(std::size_t mark) {
        const auto& log = headless::sound_log();
        return {log.begin() + static_cast<long>(mark), log.end()};
    }

    FixtureDatafile data;
    std::unique_ptr<GameState> state;
    std::vector<SpawnEntry> script;
    std::unique_ptr<LevelDriver> driver;
};

TEST_F(LevelTest, ALifeStartsSilentWithTheStageTuneAndAllCountersAtZero) {
    for (ObstacleBox& box : state->obstacle_boxes)
        box = {5, 5, 5, 5};
    start(script_of({}), 10, 700);
    const auto& log = headless::sound_log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].name, "set_volume");
    EXPECT_EQ(log[0].effects_volume, 0);
    EXPECT_EQ(log[0].music_volume, 170);
    EXPECT_EQ(log[1].name, "play_midi");
    EXPECT_EQ(log[1].object, object(obj::STAGE_TUNE));
    EXPECT_EQ(log[1].loop, 0);
    EXPECT_EQ(headless::period_of(trail_ticker), 23860);
    for (const ObstacleBox& box : state->obstacle_boxes)
        EXPECT_EQ(box.x, -1);
    for (const TickCounter* c : ALL_TICK_COUNTERS)
        EXPECT_EQ(static_cast<std::int32_t>(*c), 0);
    LevelLoop& loop = driver->loop();
    EXPECT_EQ(loop.script_cursor, 0);
    EXPECT_EQ(loop.scroll_step, 0);
    EXPECT_EQ(loop.ship_bitmap, state->ship_sprite_level);
    EXPECT_EQ(loop.second_tune, object(obj::SECOND_TUNE));
}

TEST_F(LevelTest, TheFirstFrameDoesNotScrollAndLaterOnesScrollByTheMoveTicks) {
    start(script_of({}), 20);
    const Star before = driver->loop().stars.steady_stars[0];
    ASSERT_TRUE(driver->step());
    EXPECT_EQ(driver->loop().stars.steady_stars[0].x, before.x);
    // 20 ms of game ticks are the next frame's scroll step.
    EXPECT_EQ(driver->loop().scroll_step, 0);
    ASSERT_TRUE(driver->step());
    EXPECT_EQ(driver->loop().scroll_step, 4);
    ASSERT_TRUE(driver->step());
    EXPECT_EQ(driver->loop().stars.steady_stars[0].x, star_x_after(before.x, 4, 800));
}

TEST_F(LevelTest, TheFrameShowsStarsShipAndPanelInThatOrder) {
    start(script_of({}));
    driver->loop().stars.steady_stars[3] = {400, 100, 9};
    ASSERT_TRUE(driver->step());
    BITMAP* shown = headless::last_frame();
    ASSERT_NE(shown, nullptr);
    const int ship = fixture_colour::FIRST_BITMAP + obj::SHIP_LEVEL;
    const int panel = fixture_colour::FIRST_BITMAP + obj::HUD_PANEL;
    EXPECT_EQ(getpixel(shown, state->ship_x, state->ship_y), ship);
    EXPECT_EQ(getpixel(shown, 0, 599), panel);
    EXPECT_EQ(getpixel(shown, 401, 101), 9);
    EXPECT_EQ(getpixel(shown, 400, 3), fixture_colour::BLACK);
}

TEST_F(LevelTest, EscEndsTheWholeGameAfterThatFrame) {
    start(script_of({}));
    state->lives = 2;
    driver->tap(500, KEY_ESC);
    driver->run_until(2000);
    EXPECT_TRUE(driver->over());
    EXPECT_EQ(state->lives, 0);
    EXPECT_EQ(driver->now_ms(), 500);
    EXPECT_EQ(headless::sound_log().back().name, "stop_midi");
}

TEST_F(LevelTest, ALifeEndsOnceItIsLeavingWithItsLivesKept) {
    start(script_of({}));
    state->lives = 2;
    ASSERT_TRUE(driver->step());
    driver->loop().leaving = -1;
    EXPECT_FALSE(driver->step());
    EXPECT_EQ(state->lives, 2);
    EXPECT_EQ(driver->loop().back_buffer, nullptr);
}

TEST_F(LevelTest, TheEffectsFadeInByOneAFrameUpToTheirFullVolume) {
    start(script_of({{switch_kind::EFFECTS_FADE, 0, 0, AT_START}}));
    ASSERT_TRUE(driver->step());
    EXPECT_NE(driver->loop().switches.effects_fading, 0);
    std::size_t mark = headless::sound_log().size();
    ASSERT_TRUE(driver->step());
    const auto first = calls_after(mark);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].name, "stop_sample");
    EXPECT_EQ(first[0].object, object(obj::SHOT_SOUND));
    EXPECT_EQ(first[1].object, object(obj::LASER_SOUND));
    EXPECT_EQ(first[2].object, object(obj::BLAST_SOUND));
    EXPECT_EQ(driver->loop().effects_volume, 1);

    mark = headless::sound_log().size();
    for (int i = 0; i < 240; ++i)
        ASSERT_TRUE(driver->step());
    const auto rest = calls_after(mark);
    ASSERT_EQ(rest.size(), 229u);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rest[i].name, "set_volume");
        EXPECT_EQ(rest[i].effects_volume, static_cast<int>(i) + 2);
        EXPECT_EQ(rest[i].music_volume, 170);
    }
    EXPECT_EQ(driver->loop().switches.effects_fading, 0);
    EXPECT_EQ(driver->loop().effects_volume, 230);
}

TEST_F(LevelTest, TheMusicFadesOutThenTheSecondTuneLoops) {
    for (int stage : {1, 2}) {
        SCOPED_TRACE(stage);
        state->stage = stage;
        start(script_of({{switch_kind::MUSIC_FADE, 0, 0, AT_START}}));
        ASSERT_TRUE(driver->step());
        const std::size_t mark = headless::sound_log().size();
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(driver->step());
        const auto calls = calls_after(mark);
        ASSERT_EQ(calls.size(), stage == 1 ? 172u : 171u);
        for (int i = 0; i < 169; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(calls[i].name, "set_volume");
            EXPECT_EQ(calls[i].effects_volume, 250);
            EXPECT_EQ(calls[i].music_volume, 169 - i);
        }
        EXPECT_EQ(calls[169].name, "stop_midi");
        EXPECT_EQ(calls[170].name, "set_volume");
        EXPECT_EQ(calls[170].effects_volume, 230);
        EXPECT_EQ(calls[170].music_volume, 170);
        if (stage == 1) {
            EXPECT_EQ(calls[171].name, "play_midi");
            EXPECT_EQ(calls[171].object, object(obj::SECOND_TUNE));
            EXPECT_EQ(calls[171].loop, TRUE);
        }
        EXPECT_EQ(driver->loop().switches.music_fading, 0);
        EXPECT_EQ(driver->loop().music_volume, 170);
        driver.reset();
    }
}

TEST_F(LevelTest, TheHaltStopsTheWorldAndStartsTheHaltTuneOnce) {
    start(script_of({{switch_kind::HALT_ON, 0, 0, AT_START},
                     {switch_kind::HALT_OFF, 0, 0, 1},
                     {switch_kind::HALT_ON, 0, 0, 2}}));
    LevelLoop& loop = driver->loop();
    loop.switches.strip_on = -1;
    ASSERT_TRUE(driver->step());
    const Star star = loop.stars.steady_stars[0];
    const std::int32_t strip_x = loop.terrain.strip_x;
    driver->run_until(1900);
    EXPECT_NE(loop.switches.scroll_halt, 0);
    EXPECT_EQ(loop.scroll_step, 0);
    EXPECT_EQ(loop.stars.steady_stars[0].x, star.x);
    EXPECT_EQ(loop.terrain.strip_x, strip_x);
    driver->run_until(2900);
    EXPECT_EQ(loop.switches.scroll_halt, 0);
    EXPECT_EQ(loop.scroll_step, 2);
    EXPECT_NE(loop.terrain.strip_x, strip_x);
    driver->run_until(3900);
    EXPECT_NE(loop.switches.scroll_halt, 0);

    int halt_tunes = 0;
    const auto& log = headless::sound_log();
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].name == "play_midi" && log[i].object == object(obj::HALT_TUNE)) {
            ++halt_tunes;
            EXPECT_EQ(log[i].loop, TRUE);
            ASSERT_GT(i, 0u);
            EXPECT_EQ(log[i - 1].name, "stop_midi");
        }
    EXPECT_EQ(halt_tunes, 1);
}

TEST_F(LevelTest, StoppedStarsStandStillWhileTheTerrainScrolls) {
    start(script_of({{switch_kind::STARS_HALT_ON, 0, 0, AT_START},
                     {switch_kind::STRIP_ON, 0, 0, AT_START},
                     {switch_kind::STARS_HALT_OFF, 0, 0, 1}}));
    LevelLoop& loop = driver->loop();
    ASSERT_TRUE(driver->step());
    const Star star = loop.stars.twinkling_stars[5];
    driver->run_until(900);
    EXPECT_EQ(loop.stars.twinkling_stars[5].x, star.x);
    EXPECT_LT(loop.terrain.strip_x, 800);
    driver->run_until(2500);
    EXPECT_NE(loop.stars.twinkling_stars[5].x, star.x);
}

TEST_F(LevelTest, APauseHidesItsTimeFromPlayAndOtherKeysDoNothingMeanwhile) {
    start(script_of({}));
    state->lives = 2;
    driver->tap(1000, KEY_F1);
    driver->tap(2000, KEY_ESC);
    driver->tap(2200, KEY_F8);
    driver->tap(3000, KEY_F1);
    driver->run_until(990);
    const std::size_t mark = headless::sound_log().size();
    ASSERT_TRUE(driver->step());  // shows the frame at 1000 ms, pauses, resumes at 3000 ms
    EXPECT_GE(driver->now_ms(), 3000);
    EXPECT_EQ(static_cast<std::int32_t>(stage_seconds), 1);
    EXPECT_EQ(static_cast<std::int32_t>(move_ticks), 2);
    // The weapons cleared it before the frame was shown: one frame's worth, kept.
    EXPECT_EQ(static_cast<std::int32_t>(fine_ticks), 10 * 3 / 2);
    EXPECT_EQ(static_cast<std::int32_t>(key_repeat_ticks), 0);
    EXPECT_EQ(state->lives, 2);
    EXPECT_EQ(state->screenshot_number, 0);

    const auto calls = calls_after(mark);
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].name, "midi_pause");
    EXPECT_EQ(calls[1].name, "set_volume");
    EXPECT_EQ(calls[1].effects_volume, 230);
    EXPECT_EQ(calls[1].music_volume, 0);
    EXPECT_EQ(calls[2].name, "play_sample");
    EXPECT_EQ(calls[2].object, object(obj::PAUSE_SOUND));
    EXPECT_EQ(calls[2].volume, 200);
    EXPECT_EQ(calls[2].pan, 128) << "centred";
    EXPECT_EQ(calls[2].frequency, 1000);
    EXPECT_EQ(calls[2].loop, 0);
    // Taken before the effects faded in, the pause gives back silent samples.
    EXPECT_EQ(calls[3].name, "set_volume");
    EXPECT_EQ(calls[3].effects_volume, 0);
    EXPECT_EQ(calls[3].music_volume, 170);
    EXPECT_EQ(calls[4].name, "midi_resume");
    EXPECT_TRUE(driver->step());
}

TEST_F(LevelTest, TheF1ThatStartsAPauseDoesNotEndIt) {
    start(script_of({}));
    driver->add_keys({{1000, KEY_F1, true}});
    headless::push_key(KEY_F1);  // typed earlier, still buffered when the pause begins
    driver->add_keys({{1500, KEY_F1, false}, {2500, KEY_F1, true}, {2600, KEY_F1, false}});
    driver->run_until(990);
    ASSERT_TRUE(driver->step());
    EXPECT_GE(driver->now_ms(), 2500);
}

TEST_F(LevelTest, HoldingF8WritesOneScreenshotEveryHalfSecond) {
    namespace fs = std::filesystem;
    const fs::path old_dir = fs::current_path();
    char dir_template[] = "/tmp/vexilor_f8_XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    fs::current_path(dir_template);
    start(script_of({}));
    state->screenshot_number = 7;
    driver->add_keys({{1000, KEY_F8, true}, {2600, KEY_F8, false}});
    driver->run_until(3000);
    const bool written[] = {fs::exists("vexilor007.bmp"), fs::exists("vexilor008.bmp"),
                            fs::exists("vexilor009.bmp"), fs::exists("vexilor010.bmp"),
                            fs::exists("vexilor011.bmp")};
    fs::current_path(old_dir);
    fs::remove_all(dir_template);
    EXPECT_EQ(state->screenshot_number, 11);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(written[i]) << i;
    EXPECT_FALSE(written[4]);
}

TEST_F(LevelTest, OtherKindsAreSkippedAndTheEndMarkerFinishesTheScript) {
    start(script_of({{0, 0, 0, AT_START},
                     {-3, 0, 0, AT_START},
                     {-15, 0, 0, AT_START},
                     {switch_kind::ROW_ON, 0, 0, AT_START}}));
    ASSERT_TRUE(driver->step());
    EXPECT_NE(driver->loop().switches.row_on, 0);
    EXPECT_EQ(driver->loop().switches.strip_on, 0);
    // The end marker, due at second 0, is read once the stage clock has reached 1.
    EXPECT_EQ(driver->loop().script_cursor, 4);
    driver->run_until(1100);
    EXPECT_EQ(driver->loop().script_cursor, SCRIPT_FINISHED);
}

// Fired from the right edge straight at a ship on the left, the bullet crosses the screen at 400
// points a second by the clock, whatever the frame rate and whether the landscape scrolls or
// stands: frames that count no tick leave it where it stands.
TEST_F(LevelTest, EnemyBulletsFlyByTheClockAtAnyFrameRateAndThroughTheHalt) {
    constexpr std::int32_t FIRED_FROM_X = 780;
    // 780 points at 400 a second, and the frame that shows it gone.
    constexpr long CROSSING_MS = 1950;
    constexpr long SLACK_MS = 50;
    make_ship_untouchable(data.get());
    for (bool halted : {false, true})
        for (long frame_us : {500L, 5000L, 20000L}) {
            SCOPED_TRACE(testing::Message() << (halted ? "halted" : "scrolling") << ", frames of "
                                            << frame_us << " us");
            state.reset(reset_game_state(data.get(), nullptr, true));
            start(halted ? script_of({{switch_kind::HALT_ON, 0, 0, AT_START}}) : script_of({}));
            driver->set_frame_us(frame_us);
            driver->run_until(500);
            ASSERT_EQ(driver->loop().switches.scroll_halt != 0, halted);
            state->ship_x = 100;
            state->ship_y = 300 - state->ship_sprite_level->h / 2;
            fire_enemy_bullet(state.get(), FIRED_FROM_X, 300);
            const EnemyBullet& b = state->enemy_bullets[0];
            const long fired_ms = driver->now_ms();
            driver->run_until(fired_ms + 1000);
            EXPECT_NEAR(b.x, FIRED_FROM_X - 400, 20) << "a second after firing";
            while (b.active != 0 && driver->now_ms() < fired_ms + 3 * CROSSING_MS)
                driver->step();
            EXPECT_NEAR(driver->now_ms() - fired_ms, CROSSING_MS, SLACK_MS) << "gone after";
            driver.reset();
        }
}

// A bullet in flight straight down the column x, standing at y; a frame of 10 ms moves it 4
// points on, to y + 4.
void drop_bullet(EnemyBullet* b, std::int32_t x, std::int32_t y) {
    b->active = -1;
    b->x = x;
    b->y = y;
    b->step = 1;
    b->path_len = 400;
    for (std::int32_t i = 0; i < b->path_len; ++i) {
        b->path_x[i] = x;
        b->path_y[i] = y + i;
    }
}

class ContactsTest : public LevelTest {
  protected:
    // A life of 10 ms frames, three frames in so that the bullets move, with the 16 x 16 ship
    // at (100, 300) and so its shield at (116, 300).
    void start_with_ship() {
        start(script_of({}), 10);
        driver->run_until(30);
        ASSERT_EQ(driver->loop().moved_ticks, 2);
        state->ship_x = 100;
        state->ship_y = 300;
    }
    bool ship_lost() const { return state->death_countdown != 0; }
};

// A bullet one frame's move above the ship and its shield: it moves first, so both are reached
// in this frame, and the shield, tested first, saves the ship.
TEST_F(ContactsTest, BulletsMoveFirstAndTheShieldTakesThemBeforeTheShip) {
    for (std::int32_t shield : {0, 10}) {
        SCOPED_TRACE(testing::Message() << "shield " << shield);
        state.reset(reset_game_state(data.get(), nullptr, true));
        start_with_ship();
        state->shield = shield;
        drop_bullet(&state->enemy_bullets[0], 108, 300 - 16);
        ASSERT_TRUE(driver->step());
        EXPECT_EQ(state->enemy_bullets[0].active, 0) << "the bullet hit nothing";
        EXPECT_EQ(ship_lost(), shield == 0);
        EXPECT_EQ(state->shield, shield == 0 ? 0 : shield - 1);
        driver.reset();
    }
}

// The ship's picture keeps only its left half, the shield's only its right: a bullet over the
// parts where neither has a solid pixel overlaps both boxes and touches nothing.
TEST_F(ContactsTest, TheShipAndTheShieldAreTouchedOnlyByTheirSolidPixels) {
    for (bool carved : {false, true}) {
        SCOPED_TRACE(carved ? "carved pictures" : "solid pictures");
        state.reset(reset_game_state(data.get(), nullptr, true));
        if (carved) {
            rectfill(bitmap_object(data.get(), obj::SHIP_LEVEL), 8, 0, 15, 15, 0);
            rectfill(bitmap_object(data.get(), obj::SHIELD_STRONG_A), 0, 0, 9, 15, 0);
        }
        start_with_ship();
        state->shield = 10;
        // Its box reaches from column 110 to 125: the ship's right half, the shield's left.
        drop_bullet(&state->enemy_bullets[0], 110, 300 - 4);
        ASSERT_TRUE(driver->step());
        EXPECT_EQ(state->enemy_bullets[0].active != 0, carved);
        EXPECT_EQ(state->shield, carved ? 10 : 9);
        EXPECT_FALSE(ship_lost());
        // With the shield gone, the same bullet is the ship's alone to test.
        state->shield = 0;
        drop_bullet(&state->enemy_bullets[0], 110, 300 - 4);
        ASSERT_TRUE(driver->step());
        EXPECT_EQ(ship_lost(), !carved);
        driver.reset();
    }
}

// Keys held while the ship explodes: no steering, no buying, no cursor and no fire, and a
// bullet on the shield's place is not taken by it.
TEST_F(ContactsTest, WhileTheShipExplodesItsKeysAreDeadAndItsShieldIsNotTested) {
    start_with_ship();
    drop_bullet(&state->enemy_bullets[0], 100, 300 - 16);
    ASSERT_TRUE(driver->step());
    ASSERT_TRUE(ship_lost());
    state->shield = 10;
    state->powerup_cursor = powerup_cell::SPEED;
    state->missile_level = 1;
    drop_bullet(&state->enemy_bullets[1], 120, 300 - 4);
    for (int k : {KEY_UP, KEY_LEFT, KEY_M, KEY_N, KEY_SPACE})
        key[k] = 1;
    key_repeat_ticks = 80;
    shot_ticks = 1000;
    ASSERT_TRUE(driver->step());
    EXPECT_EQ(state->ship_x, 100);
    EXPECT_EQ(state->ship_y, 300);
    EXPECT_EQ(state->speed_level, 0) << "M bought";
    EXPECT_EQ(state->powerup_cursor, powerup_cell::SPEED) << "N moved the cursor";
    EXPECT_EQ(state->missiles[0].active, 0) << "Space launched a missile";
    EXPECT_EQ(state->shield, 10);
    EXPECT_NE(state->enemy_bullets[1].active, 0);
    for (int k : {KEY_UP, KEY_LEFT, KEY_M, KEY_N, KEY_SPACE})
        key[k] = 0;
}

}  // namespace
