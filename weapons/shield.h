// The shield in front of the ship's nose: its pictures and what it absorbs.
#pragma once

#include <allegro.h>

#include "data/game_state.h"
#include "enemies/enemy.h"
#include "weapons/kill_table.h"

// Draws the shield, strong or weak by its strength, with its blinking picture.
void draw_shield(GameState* s, BITMAP* buffer, BITMAP* ship_bitmap, DATAFILE* d);
// Each enemy or enemy bullet touching the shield costs one point of strength: enemies score
// and are destroyed, bullets vanish. Tests stop as soon as the strength runs out.
void shield_contacts(GameState* s, Enemy* enemies, BITMAP* ship_bitmap, BITMAP* strong_shape,
                     BITMAP* weak_shape, BITMAP* bullet_bitmap, const SAMPLE* sample,
                     KillRecord* kill_table);
