// The pieces of the columns, carried by the landscape.
#pragma once

#include "enemies/enemy.h"
#include "enemies/enemy_pass.h"

void behave_column_piece(Enemy* e, const EnemyPass& pass);
