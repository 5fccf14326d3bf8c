// A practice start: the world of a life played from 0, as the timetable's switches left it
// at the practice second, with none of the earlier enemies on the screen.
#include "play/practice_start.h"

#include "data/kinds.h"
#include "enemies/enemy.h"
#include "play/level_switches.h"
#include "play/sound_fades.h"
#include "play/terrain.h"
#include "stage/passed_over.h"
#include "ticks/ticks.h"

namespace {

// The landscape scrolls a pixel each move tick but stands still during the halt.
void scroll_for(LevelLoop* loop, std::int32_t seconds) {
    if (loop->switches.scroll_halt)
        return;
    scroll_terrain(&loop->terrain, &loop->switches, seconds * MOVE_TICKS_PER_SECOND);
}

// A fade is taken as over by the time the player is let in, and the halt's tune goes on
// after the halt.
void settle_sound(LevelLoop* loop) {
    if (loop->switches.effects_fading)
        end_effects_fade(loop);
    if (loop->switches.music_fading)
        end_music_fade(loop);
    if (loop->switches.scroll_halt)
        start_halt_tune(loop);
}

// The halt is the rocks': their spawners are never seen, so a start inside the halt brings
// them along, as a life played from 0 would have them there.
void bring_the_halts_rocks(LevelLoop* loop, const PassedOver& passed) {
    if (!loop->switches.scroll_halt)
        return;
    for (const PassedEntry& p : passed.entries)
        if (p.entry.kind == enemy_type::ROCK_SPAWNER)
            loop->enemies = spawn_enemy(loop->enemies, p.entry.kind, p.entry.x, p.entry.y,
                                        loop->datafile, loop->state);
}

}  // namespace

void start_at_practice_second(LevelLoop* loop) {
    const std::int32_t second = loop->options.practice_second;
    if (second == NO_PRACTICE)
        return;
    const PassedOver passed = pass_over(loop->script, second);
    std::int32_t played_to = 0;
    for (const PassedEntry& p : passed.entries) {
        scroll_for(loop, p.fired_at - played_to);
        played_to = p.fired_at;
        if (p.entry.kind > 0)
            continue;
        throw_switch(&loop->switches, p.entry.kind);
        settle_sound(loop);
    }
    scroll_for(loop, second - played_to);
    bring_the_halts_rocks(loop, passed);
    loop->script_cursor = passed.cursor;
    stage_seconds = second;
}
