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

// The mixer thread crashes below a few hundred hertz; a fragment of a thousand million frames
// takes gigabytes and stalls play; no fragments at all divides by zero when the driver picks
// the fragment size itself (alsa_fragsize 0). The fall-backs are the installed set-up's, and
// Allegro's own number of fragments.
inline constexpr SoundSettingLimit SOUND_SETTING_LIMITS[] = {
    {"sound_freq", 8000, 192000, 44100},
    {"alsa_fragsize", 0, 65536, 441},
    {"alsa_numfrags", 1, 1024, 5},
};

// Every setting outside its limits is replaced for this run by its fall-back, through
// Allegro's configuration override, so the player's file is never written. Returns one line
// for each, to be shown on standard error.
std::vector<std::string> replace_absurd_sound_settings();
