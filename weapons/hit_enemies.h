// What a projectile's swept box does to the enemies it overlaps.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "data/game_state.h"
#include "enemies/enemy.h"
#include "weapons/kill_table.h"

constexpr int WEAPON_SHOT = 1;
constexpr int WEAPON_MISSILE = 2;
constexpr int WEAPON_LASER = 3;

// Damages the enemies under the box (x, y, w, h) of projectile `slot` of `weapon`; a shot or
// missile stops at its first enemy, a beam goes through all. Destroyed enemies score, drop
// their capsule and explode with `sample`.
void hit_enemies(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Enemy* enemies,
                 GameState* s, int slot, int weapon, const SAMPLE* sample, KillRecord* kill_table);
