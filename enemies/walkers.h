// The walkers of floor and ceiling: they walk right against the scroll, stand and fire,
// walk again, and in the end walk off to the left.
#pragma once

#include "enemies/enemy.h"
#include "enemies/enemy_pass.h"

void behave_walker(Enemy* e, const EnemyPass& pass);
