// One life of the stage, frame by frame.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "enemies/enemy.h"
#include "enemies/enemy_drawing.h"
#include "play/background.h"
#include "play/level_switches.h"
#include "play/reset_game_state.h"
#include "play/terrain.h"
#include "stage/stage_script.h"
#include "weapons/kill_table.h"

struct FrameFeed;

// A life stands from stage second 0 unless a practice start is asked for.
constexpr std::int32_t NO_PRACTICE = -1;

// What a player may ask of a game beyond the plain one; the defaults are that game.
struct LifeOptions {
    // Every life starts at this stage second, the world as the timetable left it there.
    std::int32_t practice_second = NO_PRACTICE;
    // Where each frame's ticks and controls come from and go to, when recorded or replayed.
    FrameFeed* feed = nullptr;
};

// The loop's own variables for one life; nothing survives the life.
struct LevelLoop {
    LifeOptions options;
    GameState* state;
    DATAFILE* datafile;
    const SpawnEntry* script;
    BITMAP* back_buffer;
    Enemy* enemies;
    EnemyRuns enemy_runs;
    KillRecord kill_table[KILL_TABLE_ENTRIES];
    std::int32_t script_cursor;
    std::int32_t scroll_step;
    // The move ticks the last enemy step counted, also while the landscape stood still: the
    // enemy bullets fly by them.
    std::int32_t moved_ticks;
    BITMAP* ship_bitmap;
    std::int32_t leaving;
    std::int32_t music_volume;
    std::int32_t effects_volume;
    LevelSwitches switches;
    std::int32_t halt_music_started;
    MIDI* second_tune;
    Terrain terrain;
    StarField stars;
    RLE_SPRITE* hud_panel;
};

// Readies a life: buffers, terrain, stars, the stage tune, all tick counters at 0; then, for
// a practice start, stands it at its stage second.
void start_level(LevelLoop* loop, GameState* state, DATAFILE* datafile, const SpawnEntry* script,
                 const LifeOptions& options = {});
// Plays one frame; false once the life is over (the ship's explosion ran out, or ESC), or a
// stopping signal has come.
bool play_frame(LevelLoop* loop);
// Stops the music and frees what the life owned, every enemy left included.
void leave_level(LevelLoop* loop);

// One life: start, frames until it is over, leave. Returns `state`.
GameState* play_level(GameState* state, DATAFILE* datafile, SpawnEntry* script,
                      const LifeOptions& options = {});
