// Missile flight: the speeds of each kind, the floor they land on and their hits.
#include "weapons/missiles.h"

#include "data/indexes.h"
#include "data/objects.h"
#include "platform/platform.h"
#include "weapons/hit_enemies.h"

namespace {

// An eighth of a turn: nose down while falling.
constexpr int FALLING_ANGLE = 32;
constexpr std::int32_t SLOW_KIND = 1;

std::int32_t floor_line(DATAFILE* d) {
    return platform::screen_h() - bitmap_object(d, obj::MISSILE)->h -
           bitmap_object(d, obj::HUD_PANEL)->h - bitmap_object(d, obj::TERRAIN_A)->h;
}

// Whole pixels of `share` (a divisor of the travel) in `d` and what was left over before;
// the new leftover stays in `rest`.
std::int32_t share_of(std::int32_t d, std::int32_t share, std::int32_t& rest) {
    const std::int32_t total = rest + d;
    rest = total % share;
    return total / share;
}

// A slow missile flies a quarter of the travel across and falls a third; a fast one a third
// and a half.
void move(MissileSlot& m, std::int32_t d) {
    const bool slow = m.kind == SLOW_KIND;
    m.x += share_of(d, slow ? 4 : 3, m.rest_x);
    if (m.falling)
        m.y += share_of(d, slow ? 3 : 2, m.rest_y);
}

// Right of the strip's left edge the floor holds; left of it the missile keeps dropping.
void land(MissileSlot& m, const WeaponStep& step) {
    const std::int32_t floor = floor_line(step.datafile);
    if (!step.strip_on || m.y <= floor)
        return;
    if (m.x > step.strip_x) {
        m.y = floor;
        m.falling = 0;
    } else {
        m.falling = -1;
    }
}

}  // namespace

void update_missiles(GameState* s, const WeaponStep& step) {
    BITMAP* picture = bitmap_object(step.datafile, obj::MISSILE);
    const SAMPLE* blast = sample_object(step.datafile, obj::BLAST_SOUND);
    for (int slot = 0; slot < MISSILE_SLOTS; ++slot) {
        MissileSlot& m = s->missiles[slot];
        if (m.active == FREE_MISSILE)
            continue;
        if (m.falling)
            rotate_sprite(step.buffer, picture, m.x, m.y, itofix(FALLING_ANGLE));
        else
            draw_sprite(step.buffer, picture, m.x, m.y);
        m.prev_x = m.x;
        m.prev_y = m.y;
        move(m, step.travel);
        land(m, step);
        hit_enemies(m.prev_x, m.prev_y, m.x - m.prev_x + picture->w, m.y - m.prev_y + picture->h,
                    step.enemies, s, slot, WEAPON_MISSILE, blast, step.kill_table);
        if (m.x > platform::screen_w() || m.y > platform::screen_h())
            m.active = FREE_MISSILE;
    }
}
