// The invisible rock spawner, which lives while the scroll is halted, and the rocks it
// throws.
#pragma once

#include "enemies/enemy.h"
#include "enemies/enemy_pass.h"

void behave_rock_spawner(Enemy* e, const EnemyPass& pass);
void behave_rock(Enemy* e, const EnemyPass& pass);
