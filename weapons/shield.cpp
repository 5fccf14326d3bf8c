// Drawing the shield and absorbing what touches it.
#include "weapons/shield.h"

#include "data/indexes.h"
#include "data/objects.h"
#include "enemies/collide.h"
#include "ticks/ticks.h"

namespace {

// From this strength down the shield shows, and is shaped, weak.
constexpr std::int32_t WEAK_STRENGTH = 2;
constexpr std::int32_t BLINK_HALF = 30;
constexpr std::int32_t BLINK_PERIOD = 60;

struct Placed {
    BITMAP* shape;
    std::int32_t x;
    std::int32_t y;
};

// Against the ship's nose, centred on its height.
Placed place(const GameState* s, const BITMAP* ship_bitmap, BITMAP* shape) {
    // The halves are whole pixels: a ship 40 high with a shape 60 high puts the top at ship_y + 20
    // - 30, ten pixels above the ship.
    return {shape, s->ship_x + ship_bitmap->w, s->ship_y + ship_bitmap->h / 2 - shape->h / 2};
}

// Chosen anew for each test, since a contact can take the strength from 3 to 2 in the middle of a
// pass and the weak shape holds from then on.
Placed current_shape(const GameState* s, const BITMAP* ship_bitmap, BITMAP* strong, BITMAP* weak) {
    return place(s, ship_bitmap, s->shield > WEAK_STRENGTH ? strong : weak);
}

bool touches(const Placed& p, std::int32_t x, std::int32_t y, BITMAP* sprite) {
    return sprites_collide(p.x, p.y, p.shape->w, p.shape->h, x, y, sprite->w, sprite->h, p.shape,
                           sprite) != 0;
}

}  // namespace

void draw_shield(GameState* s, BITMAP* buffer, BITMAP* ship_bitmap, DATAFILE* d) {
    if (!s->shield)
        return;
    const bool strong = s->shield > WEAK_STRENGTH;
    int picture = strong ? obj::SHIELD_STRONG_A : obj::SHIELD_WEAK_A;
    if (wait_ticks >= BLINK_HALF)
        picture = strong ? obj::SHIELD_STRONG_B : obj::SHIELD_WEAK_B;
    const Placed p = place(s, ship_bitmap, bitmap_object(d, picture));
    draw_sprite(buffer, p.shape, p.x, p.y);
    // The options' drawing blinks by this same counter and resets it too, so a change to the
    // period here must be matched in trail.cpp.
    if (wait_ticks > BLINK_PERIOD)
        wait_ticks = 0;
}

void shield_contacts(GameState* s, Enemy* enemies, BITMAP* ship_bitmap, BITMAP* strong_shape,
                     BITMAP* weak_shape, BITMAP* bullet_bitmap, const SAMPLE* sample,
                     KillRecord* kill_table) {
    // The link is read after kill_enemy has run, so destroying an enemy must leave it in the list.
    for (Enemy* e = enemies; e && s->shield; e = e->next) {
        // The sprite is needed below for its size and its shape, so an enemy without one is passed
        // over before the test.
        if (e->id < 0 || !e->sprite || !e->shield_contact)
            continue;
        if (!touches(current_shape(s, ship_bitmap, strong_shape, weak_shape), e->x, e->y,
                     e->sprite))
            continue;
        // An indestructible enemy survives, so it costs strength and scores again every frame
        // it stays in contact.
        s->shield -= 1;
        s->score += e->points;
        kill_enemy(kill_table, e->x, e->y, sample, s, e);
    }
    // Bullets get only the strength the enemies left. With strength 3, two enemies and two bullets
    // touching, the enemies bring it to 1, the first bullet to 0, and the second bullet flies on.
    for (EnemyBullet& b : s->enemy_bullets) {
        if (!s->shield || b.active == FREE_BULLET)
            continue;
        if (!touches(current_shape(s, ship_bitmap, strong_shape, weak_shape), b.x, b.y,
                     bullet_bitmap))
            continue;
        b.active = FREE_BULLET;
        s->shield -= 1;
    }
}
