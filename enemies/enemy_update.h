// The per-frame pass over the enemy list.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "data/game_state.h"
#include "enemies/enemy.h"

// Plays explosions and moves, animates, fires and retires every enemy by its type, moves the
// obstacle boxes with the landscape, then frees the finished records. `scroll_step` is the
// landscape's scroll of this frame. Returns the new list head.
Enemy* update_enemies(Enemy* enemies, GameState* state, DATAFILE* datafile,
                      std::int32_t scroll_step);
