// The game record: its layout and what a reset keeps and clears for a game and a life.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "data/indexes.h"
#include "play/reset_game_state.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"

namespace {

// Sizes are counted in 4-byte fields, so a field added, dropped, widened or padded stops the build
// here.
static_assert(sizeof(ShotSlot) == 6 * 4);
static_assert(sizeof(MissileSlot) == 9 * 4);
static_assert(sizeof(LaserSlot) == 6 * 4);
static_assert(sizeof(CapsuleSlot) == 3 * 4);
static_assert(sizeof(EnemyBullet) == 3204 * 4);
static_assert(sizeof(ObstacleBox) == 4 * 4);

TEST(GameStateLayout, FieldsStandInTheirOrder) {
    // Listed in the order the record must keep. Only the order is checked: swapping two listed
    // fields fails, while a new field between two of them does not.
    const std::size_t offsets[] = {
        offsetof(GameState, powerup_cursor),
        offsetof(GameState, plain_shot),
        offsetof(GameState, speed_level),
        offsetof(GameState, missile_level),
        offsetof(GameState, missiles),
        offsetof(GameState, double_shot),
        offsetof(GameState, laser_level),
        offsetof(GameState, lasers),
        offsetof(GameState, option_count),
        offsetof(GameState, option_trail_index),
        offsetof(GameState, shield),
        offsetof(GameState, ship_x),
        offsetof(GameState, ship_y),
        offsetof(GameState, ship_sprite_level),
        offsetof(GameState, ship_sprite_up),
        offsetof(GameState, ship_sprite_down),
        offsetof(GameState, shots),
        offsetof(GameState, death_countdown),
        offsetof(GameState, lives),
        offsetof(GameState, score),
        offsetof(GameState, hiscore),
        offsetof(GameState, stage),
        offsetof(GameState, trail_cursor),
        offsetof(GameState, trail),
        offsetof(GameState, next_enemy_id),
        offsetof(GameState, next_kill_serial),
        offsetof(GameState, capsules),
        offsetof(GameState, enemy_bullets),
        offsetof(GameState, screenshot_number),
        offsetof(GameState, obstacle_boxes),
    };
    // Starts at 1 because each field is compared with the one before it; the trace gives the index
    // of the later one.
    for (std::size_t i = 1; i < std::size(offsets); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(offsets[i - 1], offsets[i]);
    }
}

class GameStateReset : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::init_allegro();
        headless::reset();
        // An odd height, so that centring the ship tests the rounding: 31 / 2 gives 15, not 15.5.
        data.resize_bitmap(obj::SHIP_LEVEL, 32, 31);
    }
    DATAFILE* d() { return data.get(); }

    // Leaves traces in everything a life owns.
    static void play_a_while(GameState* s) {
        // Every value set here differs from what a reset leaves, so a field the reset forgets
        // shows up. plain_shot is 0 because a new life has it at -1.
        s->plain_shot = 0;
        s->speed_level = 5;
        s->missile_level = 2;
        for (MissileSlot& m : s->missiles)
            m.active = -1;
        s->double_shot = -1;
        s->laser_level = 2;
        for (LaserSlot& l : s->lasers)
            l.active = -1;
        s->option_count = 2;
        s->option_trail_index[0] = 10;
        s->option_trail_index[1] = 20;
        s->shield = 7;
        s->ship_x = 400;
        s->ship_y = 77;
        for (ShotSlot& shot : s->shots)
            shot = {-1, 1, 1, 1, 1, -1};
        s->death_countdown = 33333;
        s->trail_cursor = 123;
        // One changed point is enough, since the whole trail is looked at after the reset.
        s->trail[5] = {1, 2};
        s->next_enemy_id = 55;
        s->next_kill_serial = 44;
        for (CapsuleSlot& c : s->capsules)
            c = {10, 20, 1};
        for (EnemyBullet& b : s->enemy_bullets)
            b.active = -1;
    }

    FixtureDatafile data;
};

TEST_F(GameStateReset, TheFirstResetMakesANewGame) {
    // Given no record, reset_game_state makes one, and the unique_ptr takes ownership of it.
    std::unique_ptr<GameState> s(reset_game_state(d(), nullptr, true));
    EXPECT_EQ(s->hiscore, 0);
    EXPECT_EQ(s->screenshot_number, 0);
    EXPECT_EQ(s->lives, 2);
    EXPECT_EQ(s->score, 0);
    EXPECT_EQ(s->stage, 1);
    EXPECT_EQ(s->powerup_cursor, 0);
}

TEST_F(GameStateReset, ANewLifeKeepsTheGameAndDropsTheCursorToSpeed) {
    // Cursor 0 stays 0 and 1 stays 1; 4 and 6, further along, both fall back to 1.
    const struct { int cursor_before, cursor_after; } cases[] = {{0, 0}, {1, 1}, {4, 1}, {6, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor_before);
        std::unique_ptr<GameState> s(reset_game_state(d(), nullptr, true));
        // The kept values all differ from a new game's (lives 2, score 0, stage 1), so a reset
        // that started a new game instead would be seen.
        s->lives = 1;
        s->score = 4321;
        s->hiscore = 9000;
        s->stage = 3;
        s->screenshot_number = 12;
        s->powerup_cursor = c.cursor_before;
        // An existing record is reset in place and the same pointer comes back, so the result must
        // not go to a second unique_ptr, which would delete it twice.
        GameState* again = reset_game_state(d(), s.get(), false);
        EXPECT_EQ(again, s.get());
        EXPECT_EQ(s->lives, 1);
        EXPECT_EQ(s->score, 4321);
        EXPECT_EQ(s->hiscore, 9000);
        EXPECT_EQ(s->stage, 3);
        EXPECT_EQ(s->screenshot_number, 12);
        EXPECT_EQ(s->powerup_cursor, c.cursor_after);
    }
}

TEST_F(GameStateReset, ANewGameKeepsTheHiscoreAndTheScreenshotNumber) {
    std::unique_ptr<GameState> s(reset_game_state(d(), nullptr, true));
    s->lives = -1;
    s->score = 4321;
    s->hiscore = 9000;
    s->screenshot_number = 12;
    s->powerup_cursor = 5;
    reset_game_state(d(), s.get(), true);
    EXPECT_EQ(s->lives, 2);
    EXPECT_EQ(s->score, 0);
    EXPECT_EQ(s->stage, 1);
    EXPECT_EQ(s->powerup_cursor, 0);
    EXPECT_EQ(s->hiscore, 9000);
    EXPECT_EQ(s->screenshot_number, 12);
}

TEST_F(GameStateReset, EveryLifeStartsUnarmedAtTheLeftMiddle) {
    // A new game and a new life must leave the same ship, weapons and slots. Each turn makes and
    // dirties its own record, so the second gains nothing from the first.
    for (bool new_game : {true, false}) {
        SCOPED_TRACE(new_game);
        std::unique_ptr<GameState> s(reset_game_state(d(), nullptr, true));
        play_a_while(s.get());
        reset_game_state(d(), s.get(), new_game);

        EXPECT_EQ(s->plain_shot, -1);
        EXPECT_EQ(s->speed_level, 0);
        EXPECT_EQ(s->missile_level, 0);
        for (const MissileSlot& m : s->missiles)
            EXPECT_EQ(m.active, 0);
        EXPECT_EQ(s->double_shot, 0);
        EXPECT_EQ(s->laser_level, 0);
        for (const LaserSlot& l : s->lasers)
            EXPECT_EQ(l.active, 0);
        EXPECT_EQ(s->option_count, 0);
        EXPECT_EQ(s->option_trail_index[0], -1);
        EXPECT_EQ(s->option_trail_index[1], -1);
        EXPECT_EQ(s->shield, 0);
        for (const ShotSlot& shot : s->shots) {
            EXPECT_EQ(shot.active, 0);
            EXPECT_EQ(shot.diagonal, 0);
        }
        EXPECT_EQ(s->death_countdown, 0);
        // A cleared capsule slot has -1 in all three fields, unlike the shot, laser, missile and
        // bullet slots, which are cleared by active = 0.
        for (const CapsuleSlot& c : s->capsules) {
            EXPECT_EQ(c.x, -1);
            EXPECT_EQ(c.y, -1);
            EXPECT_EQ(c.kind, -1);
        }
        for (const EnemyBullet& b : s->enemy_bullets)
            EXPECT_EQ(b.active, 0);
        // Ids and kill serials start over with each life, from 55 and 44 back to 0, and not just
        // with each game.
        EXPECT_EQ(s->next_enemy_id, 0);
        EXPECT_EQ(s->next_kill_serial, 0);

        // A ship 31 pixels high on a 600-pixel screen: 300 - 15.
        EXPECT_EQ(s->ship_x, 20);
        EXPECT_EQ(s->ship_y, 285);
        EXPECT_EQ(s->trail_cursor, 0);
        // The whole trail is filled with the starting point, so no place from the life before is
        // left in it.
        for (const TrailPoint& p : s->trail) {
            EXPECT_EQ(p.x, 20);
            EXPECT_EQ(p.y, 285);
        }
        // The record points at the datafile's own bitmaps and does not copy them, so the datafile
        // must outlive the record's use.
        EXPECT_EQ(s->ship_sprite_level, d()[obj::SHIP_LEVEL].dat);
        EXPECT_EQ(s->ship_sprite_up, d()[obj::SHIP_UP].dat);
        EXPECT_EQ(s->ship_sprite_down, d()[obj::SHIP_DOWN].dat);
    }
}

TEST_F(GameStateReset, ObstacleBoxesAreLeftToTheLevelLoop) {
    std::unique_ptr<GameState> s(reset_game_state(d(), nullptr, true));
    s->obstacle_boxes[2] = {5, 6, 7, 8};
    reset_game_state(d(), s.get(), false);
    // The reset does not touch the box: x = 5 and h = 8, its first and last values, come through a
    // new life unchanged.
    EXPECT_EQ(s->obstacle_boxes[2].x, 5);
    EXPECT_EQ(s->obstacle_boxes[2].h, 8);
}

}  // namespace
