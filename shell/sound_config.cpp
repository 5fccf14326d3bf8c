// The sound settings of allegro.cfg that Allegro trusts and that crash or stall the game when
// absurd, checked before sound starts.
#include "shell/sound_config.h"

#include <allegro.h>
#include <sys/stat.h>

#include "platform/config_number.h"

namespace {

// Settings are read from Allegro's configuration, and bad ones are overridden in memory. The fixed
// limits are checked first, then the fragment size against limits worked out from the resulting
// rate; each refusal adds both a message and an override line. A separate test looks at what kind
// of file the music patches are, without opening it. Both results are text for the caller to
// print.
constexpr const char* SECTION = "sound";

std::string valid_values(const SoundSettingLimit& s) {
    if (s.min == s.max)
        return "solo vale " + std::to_string(s.min);
    return "de " + std::to_string(s.min) + " a " + std::to_string(s.max);
}

std::string replacement_line(const SoundSettingLimit& s, const char* given) {
    return std::string("vexilor: allegro.cfg: [sound] ") + s.key + " = " + given +
           " no es valido (" + valid_values(s) + "); se usa " + std::to_string(s.fallback);
}

// The value as given, when it is a whole number within the limits.
bool within(const SoundSettingLimit& s, const char* given, long* value) {
    // The order matters: the range is tested only once the text has been read as a number.
    return read_whole_number(given, value) && *value >= s.min && *value <= s.max;
}

}  // namespace

SoundSettingLimit fragment_limit(int sound_freq) {
    constexpr int UPDATES_A_SECOND = 100;
    constexpr int MOST_UPDATES_A_FRAGMENT = 10;
    // Rounded up so that a fragment is never shorter than one update: 22050 Hz gives 221 frames,
    // and so a maximum of 2210.
    const int one_update = (sound_freq + UPDATES_A_SECOND - 1) / UPDATES_A_SECOND;
    return {"alsa_fragsize", one_update, one_update * MOST_UPDATES_A_FRAGMENT, one_update};
}

std::vector<std::string> replace_absurd_sound_settings() {
    std::vector<std::string> lines;
    std::string overrides = std::string("[") + SECTION + "]\n";
    int sound_freq = DEFAULT_SOUND_FREQ;
    const auto check = [&](const SoundSettingLimit& s) {
        const char* given = get_config_string(SECTION, s.key, nullptr);
        // Empty is unset for Allegro too.
        if (!given || !*given)
            return;
        long value = 0;
        const bool good = within(s, given, &value);
        // Keeps the rate that will be in force, so a refused 500 counts as 44100 below.
        if (s.key == std::string("sound_freq"))
            sound_freq = good ? static_cast<int>(value) : s.fallback;
        if (good)
            return;
        lines.push_back(replacement_line(s, given));
        overrides += std::string(s.key) + " = " + std::to_string(s.fallback) + "\n";
    };
    for (const SoundSettingLimit& s : SOUND_SETTING_LIMITS)
        check(s);
    // Must follow the loop, which settles the rate: at 48000 Hz the limits are 480 to 4800, so a
    // fragment of 441 becomes 480.
    check(fragment_limit(sound_freq));
    if (!lines.empty())
        override_config_data(overrides.c_str(), static_cast<int>(overrides.size()));
    return lines;
}

std::string unreadable_patches_line() {
    const int midi_card = get_config_id(SECTION, "midi_card", MIDI_AUTODETECT);
    if (midi_card != MIDI_DIGMID && midi_card != MIDI_AUTODETECT)
        return "";
    // Looked for as DIGMID looks, by name alone, so that nothing is opened.
    const char* configured = get_config_string(SECTION, "patches", nullptr);
    const char* name = configured && *configured ? configured : "patches.dat";
    char found[1024];
    if (find_allegro_resource(found, name, nullptr, nullptr, nullptr, "ULTRADIR", nullptr,
                              sizeof found) != 0)
        return "";
    struct stat entry;
    // stat follows links, so a link to a pipe is reported too; a failed stat gives no line.
    if (stat(found, &entry) != 0 || S_ISREG(entry.st_mode) || S_ISDIR(entry.st_mode))
        return "";
    return std::string("vexilor: ") + found +
           ": no es un archivo normal (es una tuberia o un dispositivo); se juega sin musica";
}
