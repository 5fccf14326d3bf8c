// Small moves every enemy behaviour shares: pictures, retiring, the ship, released enemies.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "data/objects.h"
#include "enemies/collide.h"
#include "enemies/enemy.h"
#include "enemies/enemy_pass.h"

inline BITMAP* picture(const EnemyPass& pass, int index) {
    return bitmap_object(pass.datafile, index);
}
inline std::int32_t width_of(const EnemyPass& pass, int index) {
    return picture(pass, index)->w;
}
inline std::int32_t height_of(const EnemyPass& pass, int index) {
    return picture(pass, index)->h;
}

// Every work word starts at -1, and a behaviour that keeps work words sets the first up.
inline bool first_time(const Enemy* e) {
    return e->work[0] == NOT_SET_UP;
}

inline void retire(Enemy* e) {
    e->id = FINISHED;
}
// Retired once wholly past the screen's left edge.
inline void leave_on_the_left(Enemy* e) {
    if (e->x < -e->sprite->w)
        retire(e);
}

inline std::int32_t distance(std::int32_t a, std::int32_t b) {
    return a > b ? a - b : b - a;
}

// Appended behind `e`: the walk from any record of the list reaches its tail, and the pass
// that is running reaches the newcomer later on.
inline void release(Enemy* e, std::int32_t type, std::int32_t x, std::int32_t y,
                    const EnemyPass& pass) {
    spawn_enemy(e, type, x, y, pass.datafile, pass.state);
}

// Whether the enemy's own box overlaps an obstacle box that is in use.
inline bool meets_box(const Enemy* e, const ObstacleBox& box) {
    return box.x != FREE_BOX && sprites_collide(e->x, e->y, e->sprite->w, e->sprite->h, box.x,
                                                box.y, box.w, box.h, nullptr, nullptr) != 0;
}
