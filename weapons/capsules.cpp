// Capsule slots: dropping, the formation bonus, pickup, drawing and drift.
#include "weapons/capsules.h"

#include "data/indexes.h"
#include "data/objects.h"
#include "data/opening_waves.h"
#include "enemies/collide.h"
#include "platform/platform.h"
#include "platform/sound_effect.h"
#include "platform/volumes.h"
#include "weapons/powerup_bar.h"

namespace {

// The wave whose last member leaves a bomb capsule in place of a normal one.
constexpr int BOMB_FORMATION = 7;

// An x of FREE_CAPSULE marks a free slot, so a live capsule that comes to rest there is moved one
// pixel further left rather than vanish while still on screen.
std::int32_t live_x(std::int32_t x) {
    return x == FREE_CAPSULE ? x - 1 : x;
}

bool formation_destroyed(const KillRecord* members) {
    for (int m = 0; m < OPENING_WAVE_SIZE; ++m)
        if (members[m].status != DESTROYED)
            return false;
    return true;
}

// The member destroyed last: the first with the highest serial.
const KillRecord& last_destroyed(const KillRecord* members) {
    int last = 0;
    std::int32_t best = 0;
    for (int m = 0; m < OPENING_WAVE_SIZE; ++m)
        if (members[m].serial > best) {
            best = members[m].serial;
            last = m;
        }
    return members[last];
}

bool on_screen(const Enemy* e) {
    const std::int32_t w = e->sprite->w;
    const std::int32_t h = e->sprite->h;
    return -w < e->x && e->x < platform::screen_w() && -h < e->y && e->y < platform::screen_h();
}

// Bomb kills score nothing; an indestructible enemy survives them.
void bomb_enemies(GameState* s, Enemy* enemies, KillRecord* kill_table) {
    for (Enemy* e = enemies; e; e = e->next)
        if (e->id >= 0 && e->sprite && on_screen(e))
            kill_enemy(kill_table, e->x, e->y, nullptr, s, e);
}

}  // namespace

int find_free_capsule(const GameState* s) {
    for (int i = 0; i < CAPSULE_SLOTS; ++i)
        if (s->capsules[i].x == FREE_CAPSULE)
            return i;
    return -1;
}

void drop_capsule(GameState* s, std::int32_t x, std::int32_t y, std::int32_t kind) {
    const int slot = find_free_capsule(s);
    if (slot < 0)
        return;
    s->capsules[slot] = {live_x(x), y, kind};
}

void award_formation_capsules(GameState* s, KillRecord* kill_table) {
    for (int i = 0; i < OPENING_WAVES; ++i) {
        KillRecord* members = kill_table + i * OPENING_WAVE_SIZE;
        if (!formation_destroyed(members))
            continue;
        const KillRecord& last = last_destroyed(members);
        drop_capsule(s, last.x, last.y, i == BOMB_FORMATION ? BOMB_CAPSULE : NORMAL_CAPSULE);
        // Paid even when the drop was lost for want of a slot.
        members[0].status = NOT_DESTROYED;
    }
}

void collect_capsules(GameState* s, BITMAP* capsule_bitmap, BITMAP* ship_bitmap,
                      const SAMPLE* normal_sample, const SAMPLE* bomb_sample, Enemy* enemies,
                      KillRecord* kill_table) {
    for (CapsuleSlot& c : s->capsules) {
        if (c.x == FREE_CAPSULE)
            continue;
        if (!sprites_collide(s->ship_x, s->ship_y, ship_bitmap->w, ship_bitmap->h, c.x, c.y,
                             capsule_bitmap->w, capsule_bitmap->h, ship_bitmap, capsule_bitmap))
            continue;
        c.x = FREE_CAPSULE;
        if (c.kind == NORMAL_CAPSULE) {
            advance_powerup_cursor(s);
            s->score += CAPSULE_SCORE;
            play_effect(normal_sample, EFFECT_VOLUME);
        } else if (c.kind == BOMB_CAPSULE) {
            bomb_enemies(s, enemies, kill_table);
            s->score += CAPSULE_SCORE;
            play_effect(bomb_sample, EFFECT_VOLUME);
        }
    }
}

void update_capsules(GameState* s, BITMAP* buffer, DATAFILE* d, std::int32_t scroll_step) {
    for (CapsuleSlot& c : s->capsules) {
        if (c.x == FREE_CAPSULE)
            continue;
        BITMAP* picture =
            bitmap_object(d, c.kind == NORMAL_CAPSULE ? obj::CAPSULE : obj::BOMB_CAPSULE);
        draw_sprite(buffer, picture, c.x, c.y);
        c.x -= scroll_step;
        c.x = c.x < -picture->w ? FREE_CAPSULE : live_x(c.x);
    }
}
