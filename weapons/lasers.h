// Laser beams: they grow out of their shooter, then fly off on their own.
#pragma once

#include "data/game_state.h"
#include "weapons/weapon_step.h"

// Grows or flies each beam, draws it and lets it hit every enemy it covers.
void update_lasers(GameState* s, const WeaponStep& step);
