// The effects' fade-in, the stage tune's fade-out into the second tune, and the halt's tune.
#include "play/sound_fades.h"

#include "data/flags.h"
#include "data/indexes.h"
#include "data/objects.h"
#include "platform/platform.h"
#include "platform/volumes.h"
#include "ticks/ticks.h"

namespace {

// The fades step once a frame: by the trail ticks piled up since the frame began, at least 1.
std::int32_t fade_step() {
    const std::int32_t ticks = trail_ticks;
    return ticks < 1 ? 1 : ticks;
}

}  // namespace

void fade_in_effects(LevelLoop* loop) {
    DATAFILE* d = loop->datafile;
    if (loop->effects_volume == 0) {
        // Samples started while silent must not burst out as the volume comes up.
        platform::stop_sample(sample_object(d, obj::SHOT_SOUND));
        platform::stop_sample(sample_object(d, obj::LASER_SOUND));
        platform::stop_sample(sample_object(d, obj::BLAST_SOUND));
        loop->effects_volume = 1;
        return;
    }
    loop->effects_volume += fade_step();
    if (loop->effects_volume >= FULL_EFFECTS_VOLUME) {
        end_effects_fade(loop);
        return;
    }
    platform::set_volume(loop->effects_volume, FULL_MUSIC_VOLUME);
}

void end_effects_fade(LevelLoop* loop) {
    loop->effects_volume = FULL_EFFECTS_VOLUME;
    loop->switches.effects_fading = NO;
    platform::set_volume(loop->effects_volume, FULL_MUSIC_VOLUME);
}

void fade_out_music(LevelLoop* loop) {
    loop->music_volume -= fade_step();
    if (loop->music_volume > 0) {
        platform::set_volume(LOUD_EFFECTS_VOLUME, loop->music_volume);
        return;
    }
    end_music_fade(loop);
}

void end_music_fade(LevelLoop* loop) {
    platform::stop_midi();
    platform::set_volume(FULL_EFFECTS_VOLUME, FULL_MUSIC_VOLUME);
    loop->music_volume = FULL_MUSIC_VOLUME;
    if (loop->second_tune)
        platform::play_midi(loop->second_tune, TRUE);
    loop->switches.music_fading = NO;
}

void start_halt_tune(LevelLoop* loop) {
    if (loop->halt_music_started)
        return;
    loop->halt_music_started = YES;
    platform::stop_midi();
    platform::play_midi(midi_object(loop->datafile, obj::HALT_TUNE), TRUE);
}
