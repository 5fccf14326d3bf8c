// The enemy pass of each frame: explosions, each type's behaviour, the obstacle boxes moving
// with the landscape and the freeing of finished records.
#include "enemies/enemy_update.h"

#include "data/indexes.h"
#include "data/objects.h"
#include "enemies/enemy_pass.h"
#include "ticks/ticks.h"

namespace {

// An explosion shows four pictures by the enemy clock and then the record is freed. The
// times are those of the frames that drew it at sixty frames a second, the rate the pictures
// were drawn for: the 2nd, 4th and 6th frame after the kill change the picture, the 7th
// frees it; 115 ms in all. The kill comes earlier in the frame than the pass, so the pass of
// the kill starts the clock and shows the first picture.
constexpr std::int32_t SECOND_PICTURE_TICKS = 6;
constexpr std::int32_t THIRD_PICTURE_TICKS = 13;
constexpr std::int32_t LAST_PICTURE_TICKS = 20;
constexpr std::int32_t EXPLOSION_TICKS = 23;

BITMAP* explosion_picture(std::int32_t ticks, DATAFILE* d) {
    if (ticks < SECOND_PICTURE_TICKS)
        return bitmap_object(d, obj::ENEMY_BLAST_1);
    if (ticks < THIRD_PICTURE_TICKS)
        return bitmap_object(d, obj::ENEMY_BLAST_2);
    if (ticks < LAST_PICTURE_TICKS)
        return bitmap_object(d, obj::ENEMY_BLAST_3);
    return bitmap_object(d, obj::ENEMY_BLAST_4);
}

void explosion_step(Enemy* e, std::int32_t t, DATAFILE* d) {
    std::int32_t& ticks = e->work[EXPLOSION_CLOCK];
    ticks = ticks == NOT_SET_UP ? 0 : ticks + t;
    if (ticks >= EXPLOSION_TICKS)
        e->id = FINISHED;
    else
        e->sprite = explosion_picture(ticks, d);
}

// Each type does what the type table names for it.
void behave(Enemy* e, const EnemyPass& pass) {
    if (const Behaviour behaviour = behaviour_of(e->type))
        behaviour(e, pass);
}

void move_obstacle_boxes(GameState* state, std::int32_t scroll_step) {
    for (ObstacleBox& box : state->obstacle_boxes) {
        if (box.x == FREE_BOX)
            continue;
        box.x -= scroll_step;
        if (box.x < 0)
            box.x = FREE_BOX;
    }
}

}  // namespace

Enemy* update_enemies(Enemy* enemies, GameState* state, DATAFILE* datafile,
                      std::int32_t scroll_step) {
    const EnemyPass pass{.state = state,
                         .datafile = datafile,
                         .enemy_clock = enemy_ticks,
                         .scroll_step = scroll_step};
    // Records spawned during the walk are appended, so the walk reaches them too.
    for (Enemy* e = enemies; e; e = e->next) {
        if (e->id < 0)
            explosion_step(e, pass.enemy_clock, datafile);
        else
            behave(e, pass);
    }
    move_obstacle_boxes(state, scroll_step);
    enemy_ticks = 0;
    return free_dead_enemies(enemies);
}
