// The volume arithmetic that lets one digital mixer carry the sound effects and the music at two
// volumes of their own, as if the music came from a separate synthesizer.
#pragma once

#include <cstdint>

// Allegro hands out voice numbers below this, whatever the drivers.
constexpr std::int32_t MIXER_VOICES = 256;
constexpr std::int32_t FULL_VOLUME = 255;

struct SoundMixer {
    std::int32_t effects_volume;
    std::int32_t music_volume;
    // Per voice: the volume the game asked for when it started a sample there.
    std::int32_t effect_request[MIXER_VOICES];
    // Per music voice: the level the mixer last gave it, and the level and music volume it was
    // found at when the synthesizer last set it, so that a fade scales from there without
    // piling up rounding.
    std::int32_t music_given[MIXER_VOICES];
    std::int32_t music_found[MIXER_VOICES];
    std::int32_t music_found_volume[MIXER_VOICES];
};

void reset_sound_mixer(SoundMixer* mixer);

// A volume as set_volume takes it: above 255 is 255; negative is left to the caller.
std::int32_t clamp_volume(std::int32_t volume);

// The level a sample voice plays at when the game asked for `requested`.
std::int32_t effect_voice_level(const SoundMixer* mixer, std::int32_t requested);

// The level music voice `voice`, now sounding at `level`, takes when the music volume goes from
// the mixer's to `music_volume`; remembers it as what the mixer gave.
std::int32_t music_voice_level(SoundMixer* mixer, std::int32_t voice, std::int32_t level,
                               std::int32_t music_volume);
