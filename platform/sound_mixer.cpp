// The volume arithmetic that lets one digital mixer carry the sound effects and the music at two
// volumes of their own, as if the music came from a separate synthesizer.
#include "platform/sound_mixer.h"

#include <algorithm>

void reset_sound_mixer(SoundMixer* mixer) {
    *mixer = SoundMixer{};
    mixer->effects_volume = FULL_VOLUME;
    mixer->music_volume = FULL_VOLUME;
}

std::int32_t clamp_volume(std::int32_t volume) {
    return std::min(volume, FULL_VOLUME);
}

std::int32_t effect_voice_level(const SoundMixer* mixer, std::int32_t requested) {
    return clamp_volume(requested) * mixer->effects_volume / FULL_VOLUME;
}

std::int32_t music_voice_level(SoundMixer* mixer, std::int32_t voice, std::int32_t level,
                               std::int32_t music_volume) {
    // A level other than the one the mixer gave is a new note or envelope step, struck by the
    // synthesizer at the music volume in force.
    if (level != mixer->music_given[voice]) {
        mixer->music_found[voice] = level;
        mixer->music_found_volume[voice] = mixer->music_volume;
    }
    std::int32_t found_volume = mixer->music_found_volume[voice];
    std::int32_t given = level;
    if (found_volume > 0)
        given = mixer->music_found[voice] * music_volume / found_volume;
    mixer->music_given[voice] = clamp_volume(given);
    return mixer->music_given[voice];
}
