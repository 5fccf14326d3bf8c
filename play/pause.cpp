// Pausing the game without letting game time pass.
#include "play/pause.h"

#include "platform/controls.h"
#include "platform/focus_loss.h"
#include "platform/frame_cap.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/sound_effect.h"
#include "platform/stop_signals.h"
#include "platform/volumes.h"
#include "play/pause_banner.h"
#include "ticks/ticks.h"

namespace {

// With the banner on, a copy of `frame` wears it, so that the frame itself (the next
// screenshot's picture) is left as it was; nullptr when it is off.
BITMAP* frame_with_banner(BITMAP* frame) {
    if (!setting("pause_banner"))
        return nullptr;
    BITMAP* shown = create_bitmap(frame->w, frame->h);
    blit(frame, shown, 0, 0, 0, 0, frame->w, frame->h);
    draw_pause_banner(shown);
    return shown;
}

bool pause_key_typed() {
    return press_waiting() && read_press() == control_key(Control::pause);
}

// Shows `frame` with the music paused and the pause sample played until `over` says so or a
// stopping signal comes, then puts the volumes back; the nanoseconds it lasted.
template <typename Over>
std::int64_t hold_still(BITMAP* frame, const SAMPLE* pause_sample, std::int32_t effects_volume,
                        std::int32_t music_volume, Over over) {
    const std::int64_t start = platform::monotonic_ns();
    platform::midi_pause();
    platform::set_volume(FULL_EFFECTS_VOLUME, 0);
    play_effect(pause_sample, EFFECT_VOLUME);
    // The F1 that started the pause is still buffered, or its button still held; it must not
    // end it.
    clear_presses();
    BITMAP* banner = frame_with_banner(frame);
    for (bool done = false; !done && !stop_signal;) {
        done = over();
        show_frame(banner ? banner : frame);
    }
    if (banner)
        destroy_bitmap(banner);
    platform::set_volume(effects_volume, music_volume);
    platform::midi_resume();
    // Focus lost meanwhile is not a reason to pause again.
    forget_focus_lost();
    return platform::monotonic_ns() - start;
}

}  // namespace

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
                std::int32_t music_volume, FrameFeed* feed) {
    const SavedTicks saved = save_ticks();
    std::int64_t paused_ns = 0;
    if (feed && feed->mode == FeedMode::replay) {
        const std::int64_t end =
            platform::monotonic_ns() + std::int64_t{feed_replayed_pause_ms(feed)} * 1'000'000;
        paused_ns = hold_still(frame, pause_sample, effects_volume, music_volume,
                               [end] { return platform::monotonic_ns() >= end; });
    } else {
        paused_ns = hold_still(frame, pause_sample, effects_volume, music_volume, pause_key_typed);
    }
    key_repeat_ticks = 0;
    restore_ticks(saved);
    if (feed) {
        forget_waiting_calls();
        feed_note_pause(feed, paused_ns);
    }
}

std::int64_t pause_replay(BITMAP* frame, const SAMPLE* pause_sample, std::int32_t effects_volume,
                          std::int32_t music_volume) {
    const SavedTicks saved = save_ticks();
    const std::int64_t paused_ns =
        hold_still(frame, pause_sample, effects_volume, music_volume, pause_key_typed);
    for (int k = 0; k < TICK_COUNTERS; ++k)
        *ALL_TICK_COUNTERS[k] = saved.values[k];
    forget_waiting_calls();
    return paused_ns;
}
