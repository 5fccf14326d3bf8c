// Laser flight: growth to the level's length, detaching, drawing and the swept hit box.
#include "weapons/lasers.h"

#include "data/indexes.h"
#include "data/objects.h"
#include "platform/platform.h"
#include "weapons/hit_enemies.h"
#include "weapons/shooters.h"

namespace {

constexpr std::int32_t LENGTH_PER_LEVEL = 150;
// The beam is three pixels thick, centred on its shooter's centre line.
constexpr std::int32_t BEAM_THICKNESS = 3;
// A beam still attached has no tail of its own.
constexpr std::int32_t ATTACHED = 0;

void draw_beam(BITMAP* buffer, std::int32_t from, std::int32_t length, std::int32_t centre,
               int colour) {
    for (std::int32_t row = centre - 1; row <= centre + 1; ++row)
        hline(buffer, from, row, from + length, colour);
}

// The maximum follows the laser level in force now, so it can change under a beam in flight;
// a beam that has flown keeps its tail while it grows back from the emitter. A frame with no
// travel leaves a flying beam where it flies (at thousands of frames a second most frames
// have none, and the beam would be drawn back at its shooter in them).
void grow_or_fly(LaserSlot& l, std::int32_t maximum, const Emitters& e, const WeaponStep& step,
                 int colour) {
    const bool standing_in_flight = step.travel == 0 && l.tail_x != ATTACHED && l.length == maximum;
    l.length += step.travel;
    if (l.length <= maximum && !standing_in_flight) {
        draw_beam(step.buffer, e.forward_x, l.length, e.forward_y, colour);
        return;
    }
    l.length = maximum;
    // The strike box reaches back to where the tail stood at the last strike.
    if (l.tail_x == ATTACHED) {
        l.tail_x = e.forward_x;
        l.prev_tail_x = l.tail_x;
    }
    l.tail_x += step.travel;
    draw_beam(step.buffer, l.tail_x, l.length, e.forward_y, colour);
}

// The strikes this frame's travel brings, the rest kept for the next.
std::int32_t strikes(LaserSlot& l, std::int32_t travel) {
    const std::int32_t total = l.strike_rest + travel;
    l.strike_rest = total % LASER_STRIKE_TRAVEL;
    return total / LASER_STRIKE_TRAVEL;
}

// Every enemy the beam covers, attached or along its path since the last strike.
void strike(LaserSlot& l, int slot, GameState* s, const Emitters& e, const WeaponStep& step,
            const SAMPLE* blast) {
    const std::int32_t top = e.forward_y - 1;
    if (l.prev_tail_x == ATTACHED)
        hit_enemies(e.forward_x, top, l.length, BEAM_THICKNESS, step.enemies, s, slot, WEAPON_LASER,
                    blast, step.kill_table);
    else
        hit_enemies(l.prev_tail_x, top, l.tail_x - l.prev_tail_x + l.length, BEAM_THICKNESS,
                    step.enemies, s, slot, WEAPON_LASER, blast, step.kill_table);
}

}  // namespace

void update_lasers(GameState* s, const WeaponStep& step) {
    const BITMAP* option_bitmap = bitmap_object(step.datafile, obj::OPTION_A);
    const SAMPLE* blast = sample_object(step.datafile, obj::BLAST_SOUND);
    const int colour = makecol8(0, 0, 200);
    for (int slot = 0; slot < LASER_SLOTS; ++slot) {
        LaserSlot& l = s->lasers[slot];
        if (l.active == FREE_LASER)
            continue;
        const Emitters e = shooter_emitters(s, slot, step.ship_bitmap, option_bitmap);
        grow_or_fly(l, s->laser_level * LENGTH_PER_LEVEL, e, step, colour);
        // A slow frame strikes as often as its time holds sixtieths of a second; a strike by
        // something the beam cannot harm frees it.
        const std::int32_t due = strikes(l, step.travel);
        for (std::int32_t k = 0; k < due && l.active != FREE_LASER; ++k)
            strike(l, slot, s, e, step, blast);
        if (due > 0 && l.prev_tail_x != ATTACHED)
            l.prev_tail_x = l.tail_x;
        if (l.tail_x > platform::screen_w())
            l.active = FREE_LASER;
    }
}
