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
// for the music, the mixer between them), but alsa_fragsize, whose limits follow the rate
// (fragment_limit). The mixer thread crashes below a few hundred hertz; no fragments at all
// divides by zero when the driver picks the fragment size itself; more than eight of the
// largest fragments is seconds of delay for every effect (65536 of 1024 was minutes); a huge
// number of voices overflows Allegro's count of them and crashes install_sound; mono output
// (sound_stereo 0) corrupts the heap within seconds of mixing on a busy machine, so stereo is
// the only choice, which ALSA's default device mixes down where it must. The rest are held to
// what Allegro documents, so that no later version can read more into a wild one. The
// fall-backs are the installed set-up's, and Allegro's own where it has none (five fragments,
// full sample volume). sound_port, sound_dma and sound_irq are read too but only DOS drivers
// use them.
inline constexpr SoundSettingLimit SOUND_SETTING_LIMITS[] = {
    {"sound_freq", 8000, 192000, 44100}, {"alsa_numfrags", 1, 8, 5}, {"digi_voices", 1, 64, 16},
    {"midi_voices", 1, 64, 32},          {"quality", 0, 2, 2},       {"sound_bits", 8, 16, 16},
    {"sound_stereo", 1, 1, 1},           {"flip_pan", 0, 1, 0},      {"digi_volume", 0, 255, 255},
    {"midi_volume", 0, 255, 255},
};

// The rate when sound_freq is not set, as Allegro's ALSA driver takes it.
constexpr int DEFAULT_SOUND_FREQ = 44100;

// alsa_fragsize at the rate `sound_freq`. Allegro's ALSA driver mixes and writes one fragment
// at each of its updates, a hundred a second (a device that never blocks records 400 bytes a
// second at a fragment of 1 frame, 6,400 at 16, 176,400 at 441, 16-bit stereo): a fragment
// shorter than 10 ms of the rate starves the sound, and 0 leaves the size to the driver, which
// then writes faster than the rate. Past 100 ms a fragment is that much delay. The fall-back
// is one update's frames: the installed 441 at 44100 Hz.
SoundSettingLimit fragment_limit(int sound_freq);

// Every setting that is not a whole number within its limits is replaced for this run by its
// fall-back, through Allegro's configuration override, so the player's file is never written.
// Returns one line for each, to be shown on standard error.
std::vector<std::string> replace_absurd_sound_settings();

// DIGMID opens its patches as soon as the sound starts, and a named pipe or a device there
// waits for ever. When the patch set it would find is one, and the music may go through
// DIGMID, returns the line that says the game plays without music; empty when all is well.
std::string unreadable_patches_line();
