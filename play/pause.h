// The pause: the game stands still until F1 is typed again, and no game time passes.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "ticks/ticks.h"

// The counters as a pause found them, in the order of ALL_TICK_COUNTERS.
struct SavedTicks {
    std::int32_t values[TICK_COUNTERS];
};

SavedTicks save_ticks();
void restore_ticks(const SavedTicks& saved);

// Shows `frame` until F1 is read from the keyboard buffer or a stopping signal comes, with
// the music paused and the pause sample played; then puts back the volumes and the counters
// as they were.
void pause_game(BITMAP* frame, const SAMPLE* pause_sample, std::int32_t effects_volume,
                std::int32_t music_volume);
