// Shots fly right, diagonal ones climbing at 45 degrees, until they hit or leave the screen.
#include "weapons/shots.h"

#include <algorithm>
#include <cstdlib>

#include "data/indexes.h"
#include "data/objects.h"
#include "platform/platform.h"
#include "weapons/hit_enemies.h"

namespace {

// A quarter turn and a half of the shot picture: pointing up and to the right.
constexpr int DIAGONAL_ANGLE = 96;

}  // namespace

void update_shots(GameState* s, const WeaponStep& step) {
    BITMAP* picture = bitmap_object(step.datafile, obj::SHOT);
    const SAMPLE* blast = sample_object(step.datafile, obj::BLAST_SOUND);
    for (int slot = 0; slot < SHOT_SLOTS; ++slot) {
        ShotSlot& shot = s->shots[slot];
        if (shot.active == FREE_SHOT)
            continue;
        if (shot.diagonal)
            rotate_sprite(step.buffer, picture, shot.x, shot.y, itofix(DIAGONAL_ANGLE));
        else
            draw_sprite(step.buffer, picture, shot.x, shot.y);
        shot.prev_x = shot.x;
        shot.prev_y = shot.y;
        shot.x += step.travel;
        if (shot.diagonal)
            shot.y -= step.travel;
        // The box covers the whole path of the move, up from where a diagonal shot stood.
        const std::int32_t top = std::min(shot.y, shot.prev_y);
        hit_enemies(shot.prev_x, top, shot.x - shot.prev_x + picture->w,
                    std::abs(shot.y - shot.prev_y) + picture->h, step.enemies, s, slot, WEAPON_SHOT,
                    blast, step.kill_table);
        if (shot.x > platform::screen_w() || shot.y < 0)
            shot.active = FREE_SHOT;
    }
}
