// The pause: the game stands still until F1 is typed again, and no game time passes.
#pragma once

#include <allegro.h>

#include <cstdint>

// The eight counters a pause hides time from; key_repeat_ticks is not among them.
struct SavedTicks {
    std::int32_t trail;
    std::int32_t fine;
    std::int32_t anim;
    std::int32_t wait;
    std::int32_t stage_seconds;
    std::int32_t enemy;
    std::int32_t move;
    std::int32_t shot;
};

SavedTicks save_ticks();
void restore_ticks(const SavedTicks& saved);

// Shows `frame` until F1 is read from the keyboard buffer, with the music paused and the
// pause sample played; then puts back the volumes and the counters as they were.
void pause_game(BITMAP* frame, const SAMPLE* pause_sample, std::int32_t effects_volume,
                std::int32_t music_volume);
