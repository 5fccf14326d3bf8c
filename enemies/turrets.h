// The ceiling and floor turrets, which turn to face the ship and fire as the landscape
// carries them along.
#pragma once

#include "enemies/enemy.h"
#include "enemies/enemy_pass.h"

void behave_turret(Enemy* e, const EnemyPass& pass);
