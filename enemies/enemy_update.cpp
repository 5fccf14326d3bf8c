// The enemy pass of each frame: explosions, each type's behaviour, the obstacle boxes moving
// with the landscape and the freeing of finished records; and the drawing rule.
#include "enemies/enemy_update.h"

#include "data/indexes.h"
#include "data/objects.h"
#include "shell/ticks.h"

namespace {

// Explosion pictures by how far the countdown from EXPLOSION_START has come.
BITMAP* explosion_picture(std::int32_t id, DATAFILE* d) {
    if (id < -7)
        return bitmap_object(d, obj::ENEMY_BLAST_1);
    if (id < -5)
        return bitmap_object(d, obj::ENEMY_BLAST_2);
    if (id < -3)
        return bitmap_object(d, obj::ENEMY_BLAST_3);
    return bitmap_object(d, obj::ENEMY_BLAST_4);
}

void explosion_step(Enemy* e, DATAFILE* d) {
    e->sprite = explosion_picture(e->id, d);
    e->id += 1;
}

void behave(Enemy* e, const EnemyPass& pass) {
    switch (e->type) {
        default:
            break;
    }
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
    const EnemyPass pass{state, datafile, static_cast<std::int32_t>(enemy_ticks), scroll_step};
    // Records spawned during the walk are appended, so the walk reaches them too.
    for (Enemy* e = enemies; e; e = e->next) {
        if (e->id < 0)
            explosion_step(e, datafile);
        else
            behave(e, pass);
    }
    move_obstacle_boxes(state, scroll_step);
    enemy_ticks = 0;
    return free_dead_enemies(enemies);
}

void draw_enemies(const Enemy* enemies, BITMAP* buffer) {
    for (const Enemy* e = enemies; e; e = e->next) {
        if (!e->sprite)
            continue;
        if (e->angle == 0) {
            if (e->mirrored)
                draw_sprite_h_flip(buffer, e->sprite, e->x, e->y);
            else
                draw_sprite(buffer, e->sprite, e->x, e->y);
        } else if (e->mirrored) {
            // The library adds the half turn that a vertical flip needs to read as a mirror.
            rotate_sprite_v_flip(buffer, e->sprite, e->x, e->y, itofix(e->angle));
        } else {
            rotate_sprite(buffer, e->sprite, e->x, e->y, itofix(e->angle));
        }
    }
}
