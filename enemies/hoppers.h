// The hopper, which makes six hops and then hops away fast to the left.
#pragma once

#include "enemies/enemy.h"
#include "enemies/enemy_pass.h"

void behave_hopper(Enemy* e, const EnemyPass& pass);
