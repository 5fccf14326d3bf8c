// Firing: the gates on the gun and the missiles, and which slots each shooter may use.
#include "weapons/firing.h"

#include "data/flags.h"
#include "data/indexes.h"
#include "data/objects.h"
#include "platform/sound_effect.h"
#include "platform/volumes.h"
#include "ticks/ticks.h"
#include "weapons/lasers.h"
#include "weapons/shooters.h"

namespace {

// The gun fires again once this many ticks (of 5 ms) have passed since a shot or beam began.
constexpr std::int32_t GUN_GATE_TICKS = 35;
constexpr std::int32_t MISSILE_GATE_TICKS = 70;
constexpr int SHOTS_PER_SHOOTER = 2;

bool shot_free(const GameState* s, int slot) {
    return s->shots[slot].active == FREE_SHOT;
}

// A forward shot into the shooter's first free slot of its two.
void fire_plain(GameState* s, int shooter, const Emitters& e, const SAMPLE* sample) {
    const int first = shooter * SHOTS_PER_SHOOTER;
    for (int slot = first; slot < first + SHOTS_PER_SHOOTER; ++slot)
        if (shot_free(s, slot)) {
            fire_shot(s, slot, 0, e.forward_x, e.forward_y, sample);
            return;
        }
}

// The ship restarts its pair as soon as its forward slot is free, even over a diagonal shot
// still in flight; an option waits for both of its slots.
void fire_double(GameState* s, int shooter, const Emitters& e, const SAMPLE* sample) {
    const int forward = shooter * SHOTS_PER_SHOOTER;
    const int diagonal = forward + 1;
    if (!shot_free(s, forward))
        return;
    if (shooter != SHIP_SHOOTER && !shot_free(s, diagonal))
        return;
    fire_shot(s, forward, 0, e.forward_x, e.forward_y, nullptr);
    fire_shot(s, diagonal, YES, e.diagonal_x, e.diagonal_y, sample);
}

void fire_main_gun(GameState* s, int shooter, const Emitters& e, DATAFILE* d) {
    const bool ship = shooter == SHIP_SHOOTER;
    if (s->plain_shot) {
        fire_plain(s, shooter, e, ship ? sample_object(d, obj::SHOT_SOUND) : nullptr);
    } else if (s->double_shot) {
        fire_double(s, shooter, e, ship ? sample_object(d, obj::SHOT_SOUND) : nullptr);
    } else if (s->lasers[shooter].active == FREE_LASER) {
        start_laser(s, shooter, ship ? sample_object(d, obj::LASER_SOUND) : nullptr);
    }
}

}  // namespace

void fire_shot(GameState* s, int slot, std::int32_t diagonal, std::int32_t x, std::int32_t y,
               const SAMPLE* sample) {
    s->shots[slot] = {YES, x, y, x, y, diagonal};
    anim_ticks = 0;
    if (sample)
        play_effect(sample, GUN_EFFECT_VOLUME);
}

void start_laser(GameState* s, int slot, const SAMPLE* sample) {
    LaserSlot& l = s->lasers[slot];
    l.active = YES;
    l.tail_x = 0;
    l.prev_tail_x = 0;
    l.length = 0;
    l.strike_rest = FIRST_STRIKE_REST;
    anim_ticks = 0;
    if (sample)
        play_effect(sample, GUN_EFFECT_VOLUME);
}

void launch_missile(GameState* s, int slot, std::int32_t x, std::int32_t y) {
    s->missiles[slot] = {YES, x, y, x, y, s->missile_level, YES, 0, 0};
    shot_ticks = 0;
}

void fire_weapons(GameState* s, BITMAP* ship_bitmap, DATAFILE* d) {
    const BITMAP* option_bitmap = bitmap_object(d, obj::OPTION_A);
    const int shooters = 1 + s->option_count;
    // The gate is read once, so every shooter fires in the frame it opens.
    if (anim_ticks > GUN_GATE_TICKS)
        for (int k = 0; k < shooters; ++k)
            fire_main_gun(s, k, shooter_emitters(s, k, ship_bitmap, option_bitmap), d);
    if (s->missile_level > 0 && shot_ticks > MISSILE_GATE_TICKS)
        for (int k = 0; k < shooters; ++k)
            if (s->missiles[k].active == FREE_MISSILE) {
                const Emitters e = shooter_emitters(s, k, ship_bitmap, option_bitmap);
                launch_missile(s, k, e.missile_x, e.missile_y);
            }
}
