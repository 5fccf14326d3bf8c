// A game record, a fixture datafile and an enemy list for stepping the enemy pass by hand:
// each pass is given its enemy clock, scroll step and scroll clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "data/objects.h"
#include "enemies/enemy.h"
#include "enemies/enemy_update.h"
#include "play/reset_game_state.h"
#include "ticks/ticks.h"
#include "tests/support/fixture_datafile.h"

class EnemyPassTest : public ::testing::Test {
  protected:
    EnemyPassTest() : state(reset_game_state(data.get(), nullptr, true)) {
        for (ObstacleBox& box : state->obstacle_boxes)
            box = {FREE_BOX, 0, 0, 0};
        enemy_ticks = 0;
        move_ticks = 0;
    }
    ~EnemyPassTest() override { free_all_enemies(list); }

    // The new record, appended to the list as the level's script would.
    Enemy* spawn(std::int32_t type, std::int32_t x, std::int32_t y) {
        list = spawn_enemy(list, type, x, y, data.get(), state.get());
        return last_enemy(list);
    }

    // One enemy pass with this enemy clock, scroll step and scroll clock `ticks`.
    void pass(std::int32_t enemy_clock, std::int32_t scroll_step, std::int32_t ticks = 0) {
        enemy_ticks = enemy_clock;
        move_ticks = ticks;
        list = update_enemies(list, state.get(), data.get(), scroll_step);
    }

    // The record with this id, or null once it has been freed.
    Enemy* find(std::int32_t id) const {
        for (Enemy* e = list; e; e = e->next)
            if (e->id == id)
                return e;
        return nullptr;
    }

    int count(std::int32_t type) const {
        int n = 0;
        for (const Enemy* e = list; e; e = e->next)
            n += e->type == type;
        return n;
    }

    BITMAP* pic(int index) { return bitmap_object(data.get(), index); }

    void place_ship(std::int32_t x, std::int32_t y) {
        state->ship_x = x;
        state->ship_y = y;
    }

    int bullets_in_flight() const {
        int n = 0;
        for (const EnemyBullet& b : state->enemy_bullets)
            n += b.active != 0;
        return n;
    }

    FixtureDatafile data;
    std::unique_ptr<GameState> state;
    Enemy* list = nullptr;
};
