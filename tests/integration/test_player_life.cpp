// A life played as a player would, through the driver on the built datafile: the ship keeps
// firing and, without leaving its starting column, follows the opening waves up and down to
// shoot each formation to the last enemy and fly into its capsule; the player buys speed,
// then missiles, then an option, each of which shows in the frames that follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "built_datafile.h"
#include "data/indexes.h"
#include "data/kinds.h"
#include "data/objects.h"
#include "data/opening_waves.h"
#include "enemies/enemy.h"
#include "play/level_loop.h"
#include "play/reset_game_state.h"
#include "ticks/ticks.h"
#include "stage/stage_script.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"
#include "weapons/powerup_bar.h"

namespace {

constexpr long FRAME_MS = 10;
constexpr long KEY_GAP_MS = 300;
constexpr long LIFE_LIMIT_MS = 33 * 1000;
constexpr std::int32_t OPENING_IDS = OPENING_WAVES * OPENING_WAVE_SIZE;
constexpr std::int32_t ABOVE_THE_AIM = 4;
// The loopers' leg that flies back left, and the heights at which the two kinds fly it.
constexpr std::int32_t BACK_LEFT_LEG = 2;
constexpr std::int32_t RISING_LOOPERS_LINE = 368;
constexpr std::int32_t DIVING_LOOPERS_LINE = 162;

// Whether `sprite`'s opaque pixels stand on `frame` at (x, y).
bool shows(BITMAP* frame, BITMAP* sprite, int x, int y) {
    int opaque = 0, matching = 0;
    for (int j = 0; j < sprite->h; ++j)
        for (int i = 0; i < sprite->w; ++i) {
            const int p = getpixel(sprite, i, j);
            if (p == 0)
                continue;
            ++opaque;
            matching += getpixel(frame, x + i, y + j) == p;
        }
    return opaque > 0 && matching * 10 >= opaque * 9;
}

// Whether the commonest colour of `sprite` appears on `frame` within its box at (x, y),
// widened for a sprite drawn turned about its middle.
bool colour_near(BITMAP* frame, BITMAP* sprite, int x, int y) {
    int count[256] = {};
    for (int j = 0; j < sprite->h; ++j)
        for (int i = 0; i < sprite->w; ++i)
            count[getpixel(sprite, i, j)] += 1;
    count[0] = 0;
    const int colour = static_cast<int>(std::max_element(count, count + 256) - count);
    const int reach = std::max(sprite->w, sprite->h) / 2;
    for (int j = y - reach; j < y + sprite->h + reach; ++j)
        for (int i = x - reach; i < x + sprite->w + reach; ++i)
            if (getpixel(frame, i, j) == colour)
                return true;
    return false;
}

class PlayerLife : public BuiltDatafileSuite {
  protected:
    void SetUp() override {
        BuiltDatafileSuite::SetUp();
        state.reset(reset_game_state(data, nullptr, true));
        script.resize(STAGE_SCRIPT_ENTRIES);
        build_stage_script(script.data(), data);
        driver = std::make_unique<LevelDriver>(state.get(), data, script.data(), FRAME_MS);
        key[KEY_SPACE] = 1;
    }
    void TearDown() override {
        for (int k = 0; k < KEY_MAX; ++k)
            key[k] = 0;
    }

    // Where the player wants the ship's middle: on a capsule that is out; else, for the oldest
    // opening wave still flying, on the line along which its loopers fly back left (they
    // turn into the ship's height in front of it when the ship is on the side they turn
    // toward), and on the looper itself once it is there.
    std::int32_t wanted_middle() const {
        for (const CapsuleSlot& c : state->capsules)
            if (c.x != FREE_CAPSULE)
                return c.y + bitmap_object(data, obj::CAPSULE)->h / 2;
        for (const Enemy* e = driver->loop().enemies; e; e = e->next) {
            if (e->id < 0 || e->id >= OPENING_IDS || !e->sprite)
                continue;
            const bool rising = e->type == enemy_type::RISING_LOOPER;
            const std::int32_t side = rising ? -ABOVE_THE_AIM : ABOVE_THE_AIM;
            const std::int32_t line = e->phase >= BACK_LEFT_LEG ? e->y
                                      : rising                  ? RISING_LOOPERS_LINE
                                                                : DIVING_LOOPERS_LINE;
            return line + e->sprite->h / 2 + side;
        }
        return -1;
    }

    void steer() {
        const std::int32_t want = wanted_middle();
        const std::int32_t middle = state->ship_y + state->ship_sprite_level->h / 2;
        key[KEY_UP] = want >= 0 && middle > want + 2;
        key[KEY_DOWN] = want >= 0 && middle < want - 2;
    }

    // Frames until `done` holds; false if the life ended or the limit passed first.
    template <class Done>
    bool play_until(Done done) {
        while (!done()) {
            steer();
            if (driver->now_ms() > LIFE_LIMIT_MS || !driver->step())
                return false;
        }
        return true;
    }

    // Taps N until the cursor stands on `cell`, then holds M for one frame.
    bool buy(std::int32_t cell) {
        while (state->powerup_cursor != cell) {
            driver->tap(driver->now_ms(), KEY_N, 100);
            const long until = driver->now_ms() + KEY_GAP_MS;
            if (!play_until([&] { return driver->now_ms() >= until; }))
                return false;
        }
        key[KEY_M] = 1;
        steer();
        const bool alive = driver->step();
        key[KEY_M] = 0;
        return alive && state->powerup_cursor == powerup_cell::NONE;
    }

    bool collect_a_capsule() {
        const std::int32_t score = state->score;
        return play_until([&] { return state->powerup_cursor != powerup_cell::NONE; }) &&
               state->score >= score + 500;
    }

    std::unique_ptr<GameState> state;
    std::vector<SpawnEntry> script;
    std::unique_ptr<LevelDriver> driver;
};

TEST_F(PlayerLife, FormationCapsulesBuySpeedThenMissilesThenAnOption) {
    ASSERT_TRUE(collect_a_capsule()) << "no capsule from the first formation";
    // All eight of the first wave were destroyed, and the formation has paid.
    const KillRecord* kills = driver->loop().kill_table;
    EXPECT_EQ(kills[0].status, NOT_DESTROYED);
    for (int id = 1; id < 8; ++id)
        EXPECT_EQ(kills[id].status, DESTROYED) << id;
    EXPECT_GE(state->score, 8 * 100 + 500);
    ASSERT_TRUE(buy(powerup_cell::SPEED));
    EXPECT_EQ(state->speed_level, 1);
    EXPECT_EQ(headless::period_of(trail_ticker), 17 * TIMER_TICKS_PER_MS);

    ASSERT_TRUE(collect_a_capsule()) << "no capsule from the second formation";
    ASSERT_TRUE(buy(powerup_cell::MISSILE));
    EXPECT_EQ(state->missile_level, 1);
    // Fired with the gun, a missile drops from under the ship and is drawn where it stands.
    ASSERT_TRUE(play_until([&] { return state->missiles[0].active != 0; }));
    const MissileSlot launched = state->missiles[0];
    ASSERT_TRUE(driver->step());
    EXPECT_TRUE(colour_near(headless::last_frame(), bitmap_object(data, obj::MISSILE), launched.x,
                            launched.y))
        << "the missile is not on the frame";
    EXPECT_GT(state->missiles[0].y, launched.y);

    ASSERT_TRUE(collect_a_capsule()) << "no capsule from the third formation";
    ASSERT_TRUE(buy(powerup_cell::OPTION));
    EXPECT_EQ(state->option_count, 1);
    // The ship has not been steered, so the option stands on the trail's starting place.
    ASSERT_TRUE(driver->step());
    const TrailPoint at = state->trail[state->option_trail_index[0]];
    EXPECT_TRUE(shows(headless::last_frame(), bitmap_object(data, obj::OPTION_A), at.x, at.y) ||
                shows(headless::last_frame(), bitmap_object(data, obj::OPTION_B), at.x, at.y));
    // It fires with the ship, into its own shot slots.
    ASSERT_TRUE(play_until([&] { return state->shots[2].active || state->shots[3].active; }));
}

}  // namespace
