// The boss, which enters from the right, takes its post and fires volleys while it moves up
// and down, and the projectiles of its volleys.
#pragma once

#include "enemies/enemy.h"
#include "enemies/enemy_pass.h"

void behave_boss(Enemy* e, const EnemyPass& pass);
void behave_boss_shot(Enemy* e, const EnemyPass& pass);
