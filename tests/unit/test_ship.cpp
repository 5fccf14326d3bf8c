// The player's ship: its bounds and pictures under the arrow keys, what destroys it, and the
// explosion that ends the life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/indexes.h"
#include "data/kinds.h"
#include "data/objects.h"
#include "enemies/enemy.h"
#include "play/reset_game_state.h"
#include "play/ship.h"
#include "ticks/ticks.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"
#include "weapons/kill_table.h"

namespace {

// These two limits hold the ship's y between 30 and 600 - 16 - 48 = 536, where 16 is the height of
// the level picture.
constexpr int CEILING = 30;
constexpr int PANEL_H = 48;

// Gives the three ship pictures different sizes (32 x 16, 40 x 18 and 24 x 20), so a bound or an
// overlap shows which picture it was worked out from.
class Ship : public ::testing::Test {
  protected:
    // The pictures are resized before reset_game_state gets the datafile, so the state starts out
    // with the sizes the tests count on. The key array is global to the program and is cleared
    // here and in TearDown, so no held key passes from one test to another.
    void SetUp() override {
        headless::init_allegro();
        headless::reset();
        data.resize_bitmap(obj::SHIP_LEVEL, 32, 16);
        data.resize_bitmap(obj::SHIP_UP, 40, 18);
        data.resize_bitmap(obj::SHIP_DOWN, 24, 20);
        state = reset_game_state(data.get(), nullptr, true);
        ship_bitmap = state->ship_sprite_level;
        fill_kill_table(table);
        for (int k = 0; k < KEY_MAX; ++k)
            key[k] = 0;
    }
    void TearDown() override {
        for (int k = 0; k < KEY_MAX; ++k)
            key[k] = 0;
        // The test owns both the enemy list and the state, and frees them itself.
        free_all_enemies(enemies);
        delete state;
    }
    // Runs one frame of steering with the given keys held and lets them go afterwards. One tick
    // moves the ship by one pixel, and steer_ship also sets ship_bitmap to the picture for that
    // frame.
    void steer(std::initializer_list<int> held, int ticks) {
        for (int k : held)
            key[k] = 1;
        trail_ticks = ticks;
        steer_ship(state, &ship_bitmap, CEILING, PANEL_H);
        for (int k : held)
            key[k] = 0;
    }
    BITMAP* picture(int index) { return bitmap_object(data.get(), index); }
    // The list head is stored back because spawn_enemy returns it. The new enemy is found at the
    // end of the list, so enemies stand in the order they were spawned.
    Enemy* spawn(std::int32_t type, int x, int y) {
        enemies = spawn_enemy(enemies, type, x, y, data.get(), state);
        return last_enemy(enemies);
    }

    FixtureDatafile data;
    GameState* state = nullptr;
    BITMAP* ship_bitmap = nullptr;
    Enemy* enemies = nullptr;
    KillRecord table[KILL_TABLE_ENTRIES];
};

// The trail cursor moves on by the ticks of each held key, even when two keys cancel out: 8 for
// up, 4 + 4 for down and right, 5 + 5 + 5 for up, down and left, 31 in all. The call with no keys
// adds nothing for its 9 ticks.
TEST_F(Ship, ArrowKeysMoveByTheTrailTicksAndChooseThePicture) {
    const int x = state->ship_x;
    const int y = state->ship_y;
    steer({KEY_UP}, 8);
    EXPECT_EQ(state->ship_y, y - 8);
    EXPECT_EQ(ship_bitmap, state->ship_sprite_up);
    steer({KEY_DOWN, KEY_RIGHT}, 4);
    EXPECT_EQ(state->ship_y, y - 4);
    EXPECT_EQ(state->ship_x, x + 4);
    EXPECT_EQ(ship_bitmap, state->ship_sprite_down);
    // Both together cancel out and show the level picture.
    steer({KEY_UP, KEY_DOWN, KEY_LEFT}, 5);
    EXPECT_EQ(state->ship_y, y - 4);
    EXPECT_EQ(state->ship_x, x - 1);
    EXPECT_EQ(ship_bitmap, state->ship_sprite_level);
    steer({}, 9);
    EXPECT_EQ(ship_bitmap, state->ship_sprite_level);
    // Each move writes the trail.
    EXPECT_EQ(state->trail_cursor, 8 + 4 + 4 + 5 + 5 + 5);
}

// A step of 1000 ticks is longer than the screen is wide or high, so each call runs into its bound
// and shows the clamped value.
TEST_F(Ship, StaysWithinItsBounds) {
    steer({KEY_UP}, 1000);
    EXPECT_EQ(state->ship_y, CEILING);
    steer({KEY_LEFT}, 1000);
    EXPECT_EQ(state->ship_x, 0);
    // The lower bound is always the level picture's, whatever picture is shown.
    steer({KEY_DOWN}, 1000);
    EXPECT_EQ(state->ship_y, 600 - 16 - PANEL_H);
    // The right bound follows the picture of this frame: the diving one is 24 wide.
    steer({KEY_DOWN, KEY_RIGHT}, 1000);
    EXPECT_EQ(state->ship_x, 800 - 24 - 50);
    // Going from the diving picture to the climbing one moves the right bound from 726 to 710, so
    // the ship is pulled back 16 pixels even though the right key is held.
    steer({KEY_UP, KEY_RIGHT}, 1000);
    EXPECT_EQ(state->ship_x, 800 - 40 - 50);
    // Held against a bound, the ship still writes the trail at the clamped place.
    const TrailPoint last = state->trail[(state->trail_cursor + TRAIL_LENGTH - 1) % TRAIL_LENGTH];
    // The cursor stands at the next place to write, so the newest point is one behind it. Adding
    // TRAIL_LENGTH before taking 1 away keeps the index from going negative when the cursor is 0.
    EXPECT_EQ(last.x, state->ship_x);
    EXPECT_EQ(last.y, state->ship_y);
}

// Both enemies overlap the ship, yet the first call scores just 100: the test stops at the first
// hit. The second call passes over the looper, which is already exploding, and reaches the column.
TEST_F(Ship, TouchingAnEnemyScoresItAndLosesTheShip) {
    Enemy* looper = spawn(enemy_type::RISING_LOOPER, state->ship_x + 10, state->ship_y + 5);
    Enemy* column = spawn(enemy_type::COLUMN_MIDDLE, state->ship_x + 10, state->ship_y + 5);
    EXPECT_NE(ship_hit_test(state, enemies, ship_bitmap, picture(obj::ENEMY_BULLET), table), 0);
    EXPECT_EQ(looper->id, EXPLOSION_START);
    EXPECT_EQ(table[0].status, DESTROYED);
    EXPECT_EQ(state->score, 100);
    EXPECT_EQ(headless::count_calls("play_sample"), 0);
    // An indestructible enemy scores as well and stays.
    EXPECT_NE(ship_hit_test(state, enemies, ship_bitmap, picture(obj::ENEMY_BULLET), table), 0);
    EXPECT_EQ(column->id, 1);
    EXPECT_EQ(state->score, 200);
}

// The ship is 32 wide, so an enemy at an offset of 31 shares one column with it and hits, while at
// 32 it shares none and misses. Its id is set back to 0 in between because the first hit made it
// explode, and an exploding enemy would miss anywhere.
TEST_F(Ship, AnEnemyWithNoSolidPixelWhereItTouchesMisses) {
    spawn(enemy_type::HOMING_FLYER, state->ship_x + 31, state->ship_y);
    EXPECT_NE(ship_hit_test(state, enemies, ship_bitmap, picture(obj::ENEMY_BULLET), table), 0);
    enemies->x = state->ship_x + 32;  // only touching
    enemies->id = 0;
    EXPECT_EQ(ship_hit_test(state, enemies, ship_bitmap, picture(obj::ENEMY_BULLET), table), 0);
}

// The hit clears the near bullet's flag, so the same bullet cannot count twice: the second call
// finds nothing. Bullets give no score.
TEST_F(Ship, ABulletThatHitsIsRemoved) {
    EnemyBullet& far = state->enemy_bullets[2];
    far.active = -1;
    far.x = 600;
    far.y = 100;
    EnemyBullet& near = state->enemy_bullets[5];
    near.active = -1;
    near.x = state->ship_x + 3;
    near.y = state->ship_y + 3;
    EXPECT_NE(ship_hit_test(state, enemies, ship_bitmap, picture(obj::ENEMY_BULLET), table), 0);
    EXPECT_EQ(near.active, 0);
    EXPECT_EQ(far.active, -1);
    EXPECT_EQ(ship_hit_test(state, enemies, ship_bitmap, picture(obj::ENEMY_BULLET), table), 0);
    EXPECT_EQ(state->score, 0);
}

TEST_F(Ship, CrashesIntoTheFloorOnlyRightOfTheStripsEdge) {
    // The floor starts at row 600 - 48 - 40 = 512. A ship 16 high placed at y 496 ends on row 511,
    // just above it, and one pixel lower it crashes.
    const int floor_top = 600 - PANEL_H - 40;
    state->ship_y = floor_top - 16;
    EXPECT_FALSE(ship_crashed(state, ship_bitmap, 0, floor_top));
    state->ship_y += 1;
    EXPECT_TRUE(ship_crashed(state, ship_bitmap, 0, floor_top));
    // The strip has not yet come under the ship.
    EXPECT_FALSE(ship_crashed(state, ship_bitmap, state->ship_x + 32, floor_top));
    // The ship covers 32 columns, so an edge at offset 31 is under its last column, and an edge at
    // 32 is just past it.
    EXPECT_TRUE(ship_crashed(state, ship_bitmap, state->ship_x + 31, floor_top));
}

// The order in the sound log matters: the volumes are set first, then the sample is played. The
// music is turned down to 0 but not stopped, so no stop_midi may appear.
TEST_F(Ship, AnExplosionStartsSilencingTheMusic) {
    start_ship_explosion(state, HIT_COUNTDOWN, sample_object(data.get(), obj::SHIP_LOST_SOUND));
    EXPECT_EQ(state->death_countdown, 33333);
    EXPECT_FALSE(ship_alive(state));
    EXPECT_EQ(anim_ticks, 0);
    const auto& log = headless::sound_log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2].name, "set_volume");
    EXPECT_EQ(log[log.size() - 2].effects_volume, 230);
    EXPECT_EQ(log[log.size() - 2].music_volume, 0);
    EXPECT_EQ(log.back().name, "play_sample");
    EXPECT_EQ(headless::count_calls("stop_midi"), 0);
}

// The pictures shown, one per frame, until the countdown runs out.
std::vector<int> explosion(GameState* s, BITMAP** bitmap, DATAFILE* d,
                           std::initializer_list<int> anim_each_frame, bool* ended) {
    // Sets anim_ticks by hand before each step, in place of a running timer. Pictures are told
    // apart by pointer, and a frame showing none of the three adds no entry. The frame that
    // reports the end is noted too, before the loop is left.
    std::vector<int> shown;
    *ended = false;
    for (int a : anim_each_frame) {
        anim_ticks = a;
        const bool over = ship_explosion_step(s, bitmap, d);
        for (int i = obj::SHIP_BLAST_1; i <= obj::SHIP_BLAST_3; ++i)
            if (*bitmap == bitmap_object(d, i))
                shown.push_back(i);
        if (over) {
            *ended = true;
            break;
        }
    }
    return shown;
}

// The countdown runs 33333, 33332, 28332, 18332, 3332, -16668 over the first five steps. The step
// that takes it below zero still returns false; the sixth call reports the end, with the last
// picture still shown.
TEST_F(Ship, AHitExplodesThroughThreePicturesFasterAndFaster) {
    state->death_countdown = HIT_COUNTDOWN;
    bool ended = false;
    // anim_ticks is never cleared, so each step takes all the time since the start.
    const auto shown =
        explosion(state, &ship_bitmap, data.get(), {1, 5000, 10000, 15000, 20000, 25000}, &ended);
    EXPECT_TRUE(ended);
    EXPECT_EQ(shown, (std::vector<int>{obj::SHIP_BLAST_1, obj::SHIP_BLAST_1, obj::SHIP_BLAST_1,
                                       obj::SHIP_BLAST_2, obj::SHIP_BLAST_3, obj::SHIP_BLAST_3}));
}

// With anim_ticks equal to the countdown, the step lands exactly on zero. It stores -1 instead and
// returns false, and the next call finds the negative value and reports the end.
TEST_F(Ship, ACrashShowsOnlyTheLastPictureAndAStepOntoZeroStoresMinusOne) {
    state->death_countdown = CRASH_COUNTDOWN;
    anim_ticks = CRASH_COUNTDOWN;
    EXPECT_FALSE(ship_explosion_step(state, &ship_bitmap, data.get()));
    EXPECT_EQ(ship_bitmap, picture(obj::SHIP_BLAST_3));
    EXPECT_EQ(state->death_countdown, -1);
    EXPECT_TRUE(ship_explosion_step(state, &ship_bitmap, data.get()));
}

}  // namespace
