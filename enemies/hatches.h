// The hatches of floor and ceiling, which release six fliers as they scroll by, and the
// fliers themselves.
#pragma once

#include "enemies/enemy.h"
#include "enemies/enemy_pass.h"

void behave_hatch(Enemy* e, const EnemyPass& pass);
void behave_hatch_flier(Enemy* e, const EnemyPass& pass);
