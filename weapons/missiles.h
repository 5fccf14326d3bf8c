// Missiles in flight: they drop from below their shooter and slide along the terrain floor.
#pragma once

#include "data/game_state.h"
#include "weapons/weapon_step.h"

// Draws each missile where it stands, moves it and lets its swept box hit.
void update_missiles(GameState* s, const WeaponStep& step);
