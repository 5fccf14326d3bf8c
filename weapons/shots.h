// The main gun's shots in flight.
#pragma once

#include "data/game_state.h"
#include "weapons/weapon_step.h"

// Draws each shot where it stands, moves it and lets its swept box hit.
void update_shots(GameState* s, const WeaponStep& step);
