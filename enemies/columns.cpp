// Column pieces scroll with the landscape; their obstacle boxes move in the enemy pass.
#include "enemies/columns.h"

#include "enemies/behaviour_kit.h"

void behave_column_piece(Enemy* e, const EnemyPass& pass) {
    e->x -= pass.scroll_step;
    leave_on_the_left(e);
}
