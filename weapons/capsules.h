// Power-up capsules: where they come from, how they drift and what collecting one does.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "data/game_state.h"
#include "enemies/enemy.h"
#include "weapons/kill_table.h"

constexpr std::int32_t NORMAL_CAPSULE = 1;
// Collecting it destroys every destructible enemy on screen.
constexpr std::int32_t BOMB_CAPSULE = 2;
constexpr std::int32_t CAPSULE_SCORE = 500;

// The first free capsule slot, or -1 when all are taken.
int find_free_capsule(const GameState* s);
// A capsule of `kind` at (x, y) in the first free slot; lost when there is none.
void drop_capsule(GameState* s, std::int32_t x, std::int32_t y, std::int32_t kind);
// Drops one capsule for each opening wave destroyed to its last member, where that member
// fell; each wave pays once a life.
void award_formation_capsules(GameState* s, KillRecord* kill_table);
// The ship, shaped by `ship_bitmap`, picks up every capsule it touches.
void collect_capsules(GameState* s, BITMAP* capsule_bitmap, BITMAP* ship_bitmap,
                      const SAMPLE* normal_sample, const SAMPLE* bomb_sample, Enemy* enemies,
                      KillRecord* kill_table);
// Draws the capsules, then lets them drift left with the landscape; a capsule wholly past
// the left edge is let go.
void update_capsules(GameState* s, BITMAP* buffer, DATAFILE* d, std::int32_t scroll_step);
