// The enemy record, the list that holds every enemy of a life, and the obstacle boxes that
// columns register.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <vector>

#include "data/game_state.h"

constexpr int ENEMY_WORK_WORDS = 6;
// Ids at and above 0 are active enemies; -9 to -2 explode (an explosion holds -9 until it
// ends); -1 is finished and freed.
constexpr std::int32_t FINISHED = -1;
constexpr std::int32_t EXPLOSION_START = -9;
// A work word no behaviour has set up yet.
constexpr std::int32_t NOT_SET_UP = -1;
// An exploding record behaves no more; this work word keeps the time its explosion has run.
constexpr int EXPLOSION_CLOCK = 0;

struct Enemy {
    std::int32_t id;
    std::int32_t type;
    BITMAP* sprite;  // the datafile's; null: never drawn, never collides
    std::int32_t x;
    std::int32_t y;
    std::int32_t phase;
    std::int32_t angle;     // 1/256 of a turn; 0 draws unrotated
    std::int32_t mirrored;  // nonzero: drawn mirrored left-right
    std::int32_t destructible;
    std::int32_t shield_contact;
    std::int32_t carries_capsule;
    std::int32_t hp;
    std::int32_t points;
    std::int32_t work[ENEMY_WORK_WORDS];
    Enemy* next;
};

// Appends a new enemy of `type` at (x, y) with the next id and its type's picture and flags.
// Returns the list head: the new record when the list was empty.
Enemy* spawn_enemy(Enemy* list_head, std::int32_t type, std::int32_t x, std::int32_t y,
                   DATAFILE* datafile, GameState* state);
// Turns a destroyed enemy into its explosion, whose time starts at the next enemy pass.
void start_explosion(Enemy* e);
struct EnemyPass;
// What a type does in each enemy pass, as the type table names it.
using Behaviour = void (*)(Enemy* e, const EnemyPass& pass);
// The behaviour of `type`, or nullptr for a type that does nothing (none in the table).
Behaviour behaviour_of(std::int32_t type);
// Every type of the type table, in its order.
std::vector<std::int32_t> table_types();
// The list's last record, where spawns are appended; null for an empty list.
Enemy* last_enemy(Enemy* list_head);
// Frees every finished record (id -1), keeping the others in order; returns the head.
Enemy* free_dead_enemies(Enemy* list_head);
// Frees the whole list, as the level does when a life ends.
void free_all_enemies(Enemy* list_head);

// The first free obstacle box, or -1 when all five are in use.
int find_free_obstacle_box(const GameState* state);
