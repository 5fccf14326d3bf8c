// Pausing the game without letting game time pass.
#include "play/pause.h"

#include "platform/controls.h"
#include "platform/frame_cap.h"
#include "platform/platform.h"
#include "platform/sound_effect.h"
#include "platform/stop_signals.h"
#include "platform/volumes.h"
#include "ticks/ticks.h"

SavedTicks save_ticks() {
    SavedTicks saved;
    for (int k = 0; k < TICK_COUNTERS; ++k)
        saved.values[k] = *ALL_TICK_COUNTERS[k];
    return saved;
}

// All but key_repeat_ticks, which the pause starts again from 0, so that the F1 that ended it
// is not taken for a new one.
void restore_ticks(const SavedTicks& saved) {
    for (int k = 0; k < TICK_COUNTERS; ++k)
        if (ALL_TICK_COUNTERS[k] != &key_repeat_ticks)
            *ALL_TICK_COUNTERS[k] = saved.values[k];
}

void pause_game(BITMAP* frame, const SAMPLE* pause_sample, std::int32_t effects_volume,
                std::int32_t music_volume) {
    const SavedTicks saved = save_ticks();
    platform::midi_pause();
    platform::set_volume(FULL_EFFECTS_VOLUME, 0);
    play_effect(pause_sample, EFFECT_VOLUME);
    // The F1 that started the pause is still buffered, or its button still held; it must not
    // end it.
    clear_presses();
    int last_key = 0;
    while (last_key != KEY_F1 && !stop_signal) {
        if (press_waiting())
            last_key = read_press();
        show_frame(frame);
    }
    key_repeat_ticks = 0;
    platform::set_volume(effects_volume, music_volume);
    platform::midi_resume();
    restore_ticks(saved);
}
