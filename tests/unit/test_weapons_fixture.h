// A game record, a fixture datafile, a frame, a kill table and an enemy list for stepping the
// player's weapons and power-ups by hand, with every tick counter at 0.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/indexes.h"
#include "data/kinds.h"
#include "data/objects.h"
#include "enemies/enemy.h"
#include "play/reset_game_state.h"
#include "ticks/ticks.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"
#include "weapons/kill_table.h"
#include "weapons/weapon_step.h"

class WeaponsTest : public ::testing::Test {
  protected:
    WeaponsTest() {
        headless::reset();
        data.select();
        state = reset_game_state(data.get(), nullptr, true);
        fill_kill_table(kill_table);
        frame = create_bitmap_ex(8, 800, 600);
        clear_to_color(frame, 0);
        zero_tick_counters();
    }
    ~WeaponsTest() override {
        free_all_enemies(enemies);
        destroy_bitmap(frame);
        delete state;
    }

    // A looper (100 points, 1 hp, destructible) turned into what the test needs.
    Enemy* spawn(std::int32_t x, std::int32_t y, std::int32_t hp = 1) {
        enemies = spawn_enemy(enemies, enemy_type::RISING_LOOPER, x, y, data.get(), state);
        Enemy* e = last_enemy(enemies);
        e->hp = hp;
        return e;
    }

    WeaponStep step(std::int32_t travel, std::int32_t strip_on = 0, std::int32_t strip_x = 800) {
        return {.buffer = frame,
                .datafile = data.get(),
                .ship_bitmap = ship(),
                .enemies = enemies,
                .kill_table = kill_table,
                .travel = travel,
                .strip_on = strip_on,
                .strip_x = strip_x};
    }

    BITMAP* pic(int index) { return bitmap_object(data.get(), index); }
    SAMPLE* sound(int index) { return sample_object(data.get(), index); }
    BITMAP* ship() { return state->ship_sprite_level; }
    static int colour_of(int index) { return fixture_colour::FIRST_BITMAP + index; }

    // Sample starts of `sample`, and the volume of the last.
    int plays_of(const SAMPLE* sample, int* volume = nullptr) {
        int n = 0;
        for (const headless::SoundCall& c : headless::sound_log())
            if (c.name == "play_sample" && c.object == sample) {
                ++n;
                if (volume)
                    *volume = c.volume;
            }
        return n;
    }

    FixtureDatafile data;
    GameState* state = nullptr;
    KillRecord kill_table[KILL_TABLE_ENTRIES];
    Enemy* enemies = nullptr;
    BITMAP* frame = nullptr;
};
