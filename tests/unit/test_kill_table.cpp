// The kill operation: the record and serial of each kill, the explosion it starts, the sample,
// and the enemies it leaves alone.
#include <gtest/gtest.h>

#include "data/indexes.h"
#include "data/kinds.h"
#include "data/objects.h"
#include "enemies/enemy.h"
#include "play/reset_game_state.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"
#include "weapons/kill_table.h"

namespace {

// Enemies get their ids from state->next_enemy_id in spawn order, starting at 0, and a kill is
// recorded in the table at the index of that id. The tests therefore know which entry to inspect
// from the order of their spawn calls.
class KillEnemy : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::init_allegro();
        headless::reset();
        state = reset_game_state(data.get(), nullptr, true);
        fill_kill_table(table);
        sample = sample_object(data.get(), obj::BLAST_SOUND);
    }
    void TearDown() override {
        free_all_enemies(enemies);
        delete state;
    }
    // Keeps the list head for TearDown and returns the newcomer, which stands at the tail. The
    // list owns it, so tests must not free it.
    Enemy* spawn(std::int32_t type) {
        enemies = spawn_enemy(enemies, type, 100, 200, data.get(), state);
        return last_enemy(enemies);
    }

    FixtureDatafile data;
    GameState* state = nullptr;
    Enemy* enemies = nullptr;
    KillRecord table[KILL_TABLE_ENTRIES];
    SAMPLE* sample = nullptr;
};

TEST_F(KillEnemy, RecordsTheKillWithConsecutiveSerialsAndStartsTheExplosion) {
    Enemy* first = spawn(enemy_type::RISING_LOOPER);
    Enemy* second = spawn(enemy_type::HOMING_FLYER);
    // Killing in reverse spawn order keeps index and serial apart: the enemy with id 1 gets serial
    // 0, the one with id 0 gets serial 1. The id is overwritten by EXPLOSION_START, so afterwards
    // only the table tells which enemy it was.
    kill_enemy(table, 11, 22, sample, state, second);
    kill_enemy(table, 33, 44, nullptr, state, first);
    EXPECT_EQ(second->id, EXPLOSION_START);
    EXPECT_EQ(first->id, EXPLOSION_START);
    const KillRecord& r1 = table[1];
    EXPECT_EQ(r1.status, DESTROYED);
    EXPECT_EQ(r1.x, 11);
    EXPECT_EQ(r1.y, 22);
    EXPECT_EQ(r1.serial, 0);
    EXPECT_EQ(table[0].serial, 1);
    EXPECT_EQ(table[0].x, 33);
    EXPECT_EQ(table[2].status, NOT_DESTROYED);
    EXPECT_EQ(state->next_kill_serial, 2);
    // The sample only for the kill that asked for one, at volume 200.
    ASSERT_EQ(headless::count_calls("play_sample"), 1);
    EXPECT_EQ(headless::sound_log().back().object, sample);
    EXPECT_EQ(headless::sound_log().back().volume, 200);
    // The kill operation itself awards no points.
    EXPECT_EQ(state->score, 0);
}

TEST_F(KillEnemy, LeavesAnIndestructibleEnemyAloneEvenWithASample) {
    Enemy* column = spawn(enemy_type::COLUMN_MIDDLE);
    kill_enemy(table, 1, 2, sample, state, column);
    // As the first enemy spawned it has id 0, and keeping it means no explosion began.
    EXPECT_EQ(column->id, 0);
    EXPECT_EQ(table[0].status, NOT_DESTROYED);
    EXPECT_EQ(state->next_kill_serial, 0);
    EXPECT_EQ(headless::count_calls("play_sample"), 0);
}

TEST_F(KillEnemy, AnIdPastTheTableIsDestroyedWithoutARecord) {
    KillRecord before[KILL_TABLE_ENTRIES];
    // The next enemy gets the first id beyond the last valid index, KILL_TABLE_ENTRIES - 1.
    state->next_enemy_id = KILL_TABLE_ENTRIES;
    Enemy* late = spawn(enemy_type::ROCK);
    std::copy(std::begin(table), std::end(table), std::begin(before));
    kill_enemy(table, 5, 6, sample, state, late);
    EXPECT_EQ(late->id, EXPLOSION_START);
    // The kill still uses up a serial, although no entry holds it.
    EXPECT_EQ(state->next_kill_serial, 1);
    EXPECT_EQ(headless::count_calls("play_sample"), 1);
    for (int id = 0; id < KILL_TABLE_ENTRIES; ++id)
        ASSERT_EQ(table[id].status, before[id].status) << id;
}

}  // namespace
