// Steering, hitting, crashing and exploding the player's ship.
#include "play/ship.h"

#include "data/indexes.h"
#include "data/objects.h"
#include "enemies/collide.h"
#include "platform/controls.h"
#include "platform/platform.h"
#include "platform/sound_effect.h"
#include "platform/volumes.h"
#include "ticks/ticks.h"
#include "weapons/trail.h"

namespace {

// The ship always keeps this far from the right edge.
constexpr std::int32_t RIGHT_MARGIN = 50;
// The two bounds cut HIT_COUNTDOWN into thirds, one for each picture. A crash starts at
// CRASH_COUNTDOWN, below both bounds, and so shows only the last picture.
constexpr std::int32_t FIRST_BLAST_FROM = 22222;
constexpr std::int32_t SECOND_BLAST_FROM = 11111;

// With both keys held the two moves are made in turn: at y 100 with 3 ticks the ship goes to 97
// and back to 100. Near the ceiling the clamp comes between them, so the ship can end lower than
// it began.
void steer_vertically(GameState* s, BITMAP** ship_bitmap, std::int32_t ceiling_limit,
                      std::int32_t panel_h) {
    const bool up = control_held(Control::up);
    const bool down = control_held(Control::down);
    if (up) {
        s->ship_y -= trail_ticks;
        if (s->ship_y < ceiling_limit)
            s->ship_y = ceiling_limit;
        update_trail(s);
        *ship_bitmap = s->ship_sprite_up;
    }
    if (down) {
        // The level picture's height is used whichever picture is shown, so the lowest position
        // does not shift when the ship dives.
        const std::int32_t lowest = platform::screen_h() - s->ship_sprite_level->h - panel_h;
        s->ship_y += trail_ticks;
        if (s->ship_y > lowest)
            s->ship_y = lowest;
        update_trail(s);
        *ship_bitmap = s->ship_sprite_down;
    }
    // This covers neither key and both keys, and has to come last because the branches above have
    // already set their own picture.
    if (up == down)
        *ship_bitmap = s->ship_sprite_level;
}

void steer_horizontally(GameState* s, const BITMAP* ship_bitmap) {
    if (control_held(Control::left)) {
        s->ship_x -= trail_ticks;
        if (s->ship_x < 0)
            s->ship_x = 0;
        update_trail(s);
    }
    if (control_held(Control::right)) {
        // The bound follows the picture chosen this frame.
        const std::int32_t rightmost = platform::screen_w() - ship_bitmap->w - RIGHT_MARGIN;
        s->ship_x += trail_ticks;
        if (s->ship_x > rightmost)
            s->ship_x = rightmost;
        update_trail(s);
    }
}

bool touches_ship(const GameState* s, BITMAP* ship_bitmap, std::int32_t x, std::int32_t y,
                  BITMAP* sprite) {
    return sprites_collide(s->ship_x, s->ship_y, ship_bitmap->w, ship_bitmap->h, x, y, sprite->w,
                           sprite->h, ship_bitmap, sprite) != 0;
}

int blast_picture(std::int32_t countdown) {
    if (countdown >= FIRST_BLAST_FROM)
        return obj::SHIP_BLAST_1;
    if (countdown >= SECOND_BLAST_FROM)
        return obj::SHIP_BLAST_2;
    return obj::SHIP_BLAST_3;
}

}  // namespace

void steer_ship(GameState* state, BITMAP** ship_bitmap, std::int32_t ceiling_limit,
                std::int32_t panel_h) {
    steer_vertically(state, ship_bitmap, ceiling_limit, panel_h);
    steer_horizontally(state, *ship_bitmap);
}

std::int32_t ship_hit_test(GameState* state, Enemy* enemies, BITMAP* ship_bitmap,
                           BITMAP* bullet_bitmap, KillRecord* kill_table) {
    // Enemies are tested before bullets and the first touch ends the test, so one call handles a
    // single hit at most. Returning straight after kill_enemy also means that e->next is not read
    // once the enemy has been handed over.
    for (Enemy* e = enemies; e; e = e->next) {
        if (e->id < 0 || !e->sprite)
            continue;
        if (touches_ship(state, ship_bitmap, e->x, e->y, e->sprite)) {
            state->score += e->points;
            kill_enemy(kill_table, e->x, e->y, nullptr, state, e);
            return 1;
        }
    }
    for (EnemyBullet& b : state->enemy_bullets) {
        if (b.active == FREE_BULLET)
            continue;
        if (touches_ship(state, ship_bitmap, b.x, b.y, bullet_bitmap)) {
            b.active = FREE_BULLET;
            return 1;
        }
    }
    return 0;
}

bool ship_crashed(const GameState* state, const BITMAP* ship_bitmap, std::int32_t strip_x,
                  std::int32_t floor_top) {
    // The strip starts at the right edge of the screen, so the first test fails until it has
    // scrolled under the ship: at x 20 and 40 wide, strip_x must be below 60. A ship whose bottom
    // is exactly at floor_top has not crashed.
    return strip_x < state->ship_x + ship_bitmap->w && state->ship_y + ship_bitmap->h > floor_top;
}

void start_ship_explosion(GameState* state, std::int32_t countdown, const SAMPLE* ship_lost) {
    state->death_countdown = countdown;
    // ship_explosion_step subtracts this counter, so it must start from 0 or ticks from before the
    // hit would shorten the explosion.
    anim_ticks = 0;
    // The music goes quiet but keeps its place.
    platform::set_volume(FULL_EFFECTS_VOLUME, 0);
    play_effect(ship_lost, EFFECT_VOLUME);
}

bool ship_explosion_step(GameState* state, BITMAP** ship_bitmap, DATAFILE* datafile) {
    *ship_bitmap = bitmap_object(datafile, blast_picture(state->death_countdown));
    // The end is judged before the countdown falls. A countdown of 5 less 10 ticks becomes -5 and
    // still returns false; the next call draws once more and returns true.
    const bool over = state->death_countdown < 0;
    // anim_ticks is never cleared during the explosion, so the countdown falls ever faster.
    const std::int32_t ticks = anim_ticks;
    // At least 1 is taken off even when no tick has passed, so the explosion cannot stall.
    // Readings of 10, 20 and 30 on three frames take off 60 in all.
    state->death_countdown -= ticks >= 2 ? ticks : 1;
    // 0 would mean a living ship.
    if (state->death_countdown == 0)
        state->death_countdown = -1;
    return over;
}
