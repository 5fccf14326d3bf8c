// The record of every enemy the player's side destroys, and the one operation that destroys.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "data/game_state.h"
#include "enemies/enemy.h"

// Entries for enemy ids 0 to 999; later ids have none.
constexpr int KILL_TABLE_ENTRIES = 1000;
constexpr std::int32_t NOT_DESTROYED = -1;
constexpr std::int32_t DESTROYED = 0;

struct KillRecord {
    std::int32_t status;  // DESTROYED once the enemy of that id was destroyed
    std::int32_t x;
    std::int32_t y;
    std::int32_t serial;
};

// Every entry not destroyed, at no position; serials are left as they were.
void fill_kill_table(KillRecord* kill_table);

// Destroys a destructible enemy: records the kill at (x, y) with the next serial, starts its
// explosion and plays `sample` when one is given. An indestructible enemy is left untouched.
// Score is the caller's to add.
void kill_enemy(KillRecord* kill_table, std::int32_t x, std::int32_t y, const SAMPLE* sample,
                GameState* state, Enemy* enemy);
