// The sound settings of allegro.cfg that Allegro trusts and that crash or stall the game when
// absurd, checked before sound starts.
#pragma once

#include <string>
#include <vector>

struct SoundSettingLimit {
    const char* key;  // in the [sound] section
    int min;
    int max;
    int fallback;
};

// Every number in [sound] that the drivers the game uses read (ALSA for the samples, DIGMID
// for the music, the mixer between them). The mixer thread crashes below a few hundred hertz;
// a fragment of a thousand million frames takes gigabytes and stalls play; no fragments at
// all divides by zero when the driver picks the fragment size itself (alsa_fragsize 0); a
// huge number of voices overflows Allegro's count of them and crashes install_sound; mono
// output (sound_stereo 0) corrupts the heap within seconds of mixing on a busy machine, so
// stereo is the only choice, which ALSA's default device mixes down where it must. The
// rest are held to what Allegro documents, so that no later version can read more into a
// wild one. The fall-backs are the installed set-up's, and Allegro's own where it has none
// (five fragments, full sample volume). sound_port, sound_dma and sound_irq are read too but
// only DOS drivers use them.
inline constexpr SoundSettingLimit SOUND_SETTING_LIMITS[] = {
    {"sound_freq", 8000, 192000, 44100},
    {"alsa_fragsize", 0, 65536, 441},
    {"alsa_numfrags", 1, 1024, 5},
    {"digi_voices", 1, 64, 16},
    {"midi_voices", 1, 64, 32},
    {"quality", 0, 2, 2},
    {"sound_bits", 8, 16, 16},
    {"sound_stereo", 1, 1, 1},
    {"flip_pan", 0, 1, 0},
    {"digi_volume", 0, 255, 255},
    {"midi_volume", 0, 255, 255},
};

// Every setting that is not a whole number within its limits is replaced for this run by its
// fall-back, through Allegro's configuration override, so the player's file is never written.
// Returns one line for each, to be shown on standard error.
std::vector<std::string> replace_absurd_sound_settings();

// DIGMID opens its patches as soon as the sound starts, and a named pipe or a device there
// waits for ever. When the patch set it would find is one, and the music may go through
// DIGMID, returns the line that says the game plays without music; empty when all is well.
std::string unreadable_patches_line();
