// Damage, score, capsule drops and kills from the player's projectiles.
#include "weapons/hit_enemies.h"

#include "enemies/collide.h"
#include "weapons/capsules.h"

namespace {

// Walks the enemy list against one projectile's box, wounds what it overlaps and frees the
// projectile's slot once it is spent. A wound that leaves no hit points pays the score, may drop a
// capsule and hands the enemy to kill_enemy. Shots and missiles end the walk at their first hit; a
// laser goes through the whole list.
constexpr std::int32_t SHOT_DAMAGE = 2;
constexpr std::int32_t LOW_MISSILE_DAMAGE = 3;
constexpr std::int32_t HIGH_MISSILE_DAMAGE = 4;
constexpr std::int32_t LOW_LASER_DAMAGE = 1;
constexpr std::int32_t HIGH_LASER_DAMAGE = 2;

bool overlaps(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const Enemy* e) {
    return sprites_collide(x, y, w, h, e->x, e->y, e->sprite->w, e->sprite->h, nullptr, nullptr) !=
           0;
}

// Damage goes by the weapon levels in force now, not those the projectile was fired at.
std::int32_t damage(const GameState* s, int weapon) {
    if (weapon == WEAPON_SHOT)
        return SHOT_DAMAGE;
    if (weapon == WEAPON_MISSILE)
        return s->missile_level == 1 ? LOW_MISSILE_DAMAGE : HIGH_MISSILE_DAMAGE;
    // Levels other than 1 take the higher figure, so a beam still flying at level 0 deals 2.
    return s->laser_level == 1 ? LOW_LASER_DAMAGE : HIGH_LASER_DAMAGE;
}

void wound(Enemy* e, GameState* s, int weapon, const SAMPLE* sample, KillRecord* kill_table) {
    e->hp -= damage(s, weapon);
    if (e->hp > 0)
        return;
    // Score and capsule are settled here, not in kill_enemy, which bomb kills call directly
    // without paying either.
    s->score += e->points;
    if (e->carries_capsule)
        drop_capsule(s, e->x, e->y, NORMAL_CAPSULE);
    kill_enemy(kill_table, e->x, e->y, sample, s, e);
}

}  // namespace

void hit_enemies(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Enemy* enemies,
                 GameState* s, int slot, int weapon, const SAMPLE* sample, KillRecord* kill_table) {
    for (Enemy* e = enemies; e; e = e->next) {
        // The sprite test must precede overlaps, which reads the sprite's size.
        if (e->id < 0 || !e->sprite || !overlaps(x, y, w, h, e))
            continue;
        if (e->destructible)
            wound(e, s, weapon, sample, kill_table);
        if (weapon == WEAPON_SHOT) {
            s->shots[slot].active = FREE_SHOT;
            return;
        }
        if (weapon == WEAPON_MISSILE) {
            s->missiles[slot].active = FREE_MISSILE;
            return;
        }
        // The walk continues, so enemies later in the list are still wounded by this strike.
        if (!e->destructible)
            s->lasers[slot].active = FREE_LASER;
    }
}
