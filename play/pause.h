// The pause: the game stands still until F1 is typed again, and no game time passes.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "play/frame_feed.h"
#include "ticks/ticks.h"

// The counters as a pause found them, in the order of ALL_TICK_COUNTERS.
struct SavedTicks {
    std::int32_t values[TICK_COUNTERS];
};

SavedTicks save_ticks();
void restore_ticks(const SavedTicks& saved);

// Shows `frame` until F1 is read from the keyboard buffer or a stopping signal comes, with
// the music paused and the pause sample played; then puts back the volumes and the counters
// as they were. In a replay the pause lasts as long as the recorded one did; in a recording
// its length is noted.
void pause_game(BITMAP* frame, const SAMPLE* pause_sample, std::int32_t effects_volume,
                std::int32_t music_volume, FrameFeed* feed = nullptr);
// The viewer's pause of a replay, until F1: it leaves every counter as it found it, so the
// replayed game goes on as if there had been none. The nanoseconds it lasted.
std::int64_t pause_replay(BITMAP* frame, const SAMPLE* pause_sample, std::int32_t effects_volume,
                          std::int32_t music_volume);
