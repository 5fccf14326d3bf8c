// The fire key: the main gun in its three forms and the missiles, for the ship and its options.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "data/game_state.h"

// One firing step, while the fire key is held and the ship is alive; `ship_bitmap` is the
// picture that stands for the ship this frame.
void fire_weapons(GameState* s, BITMAP* ship_bitmap, DATAFILE* d);

// Fills shot slot `slot` at (x, y), opens the gun's gate again and plays `sample` if given.
void fire_shot(GameState* s, int slot, std::int32_t diagonal, std::int32_t x, std::int32_t y,
               const SAMPLE* sample);
// A beam that starts growing out of its shooter.
void start_laser(GameState* s, int slot, const SAMPLE* sample);
// A falling missile of the current missile level, at (x, y).
void launch_missile(GameState* s, int slot, std::int32_t x, std::int32_t y);
