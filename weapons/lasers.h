// Laser beams: they grow out of their shooter, then fly off on their own.
#pragma once

#include "data/game_state.h"
#include "weapons/weapon_step.h"

// A beam strikes what it covers once for each sixtieth of a second of fine travel (1500 a
// second), as it struck once a frame at sixty frames a second, whatever the frame rate.
constexpr std::int32_t LASER_STRIKE_TRAVEL = 25;
// Fine travel comes 3 at a time: a new beam strikes with the first.
constexpr std::int32_t FIRST_STRIKE_REST = LASER_STRIKE_TRAVEL - 3;

// Grows or flies each beam, draws it and lets it hit every enemy it covers.
void update_lasers(GameState* s, const WeaponStep& step);
