// The enemies that fly by the enemy clock rather than with the landscape: the two spinning
// loopers, the homing flyer and the bobbing flyer.
#pragma once

#include "enemies/enemy.h"
#include "enemies/enemy_pass.h"

void behave_looper(Enemy* e, const EnemyPass& pass);
void behave_homing_flyer(Enemy* e, const EnemyPass& pass);
void behave_bobber(Enemy* e, const EnemyPass& pass);
