// The sound settings of allegro.cfg that Allegro trusts and that crash or stall the game when
// absurd, checked before sound starts.
#include "shell/sound_config.h"

#include <allegro.h>

#include "platform/config_number.h"

namespace {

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

}  // namespace

std::vector<std::string> replace_absurd_sound_settings() {
    std::vector<std::string> lines;
    std::string overrides = std::string("[") + SECTION + "]\n";
    for (const SoundSettingLimit& s : SOUND_SETTING_LIMITS) {
        const char* given = get_config_string(SECTION, s.key, nullptr);
        // Empty is unset for Allegro too.
        if (!given || !*given)
            continue;
        long value = 0;
        if (read_whole_number(given, &value) && value >= s.min && value <= s.max)
            continue;
        lines.push_back(replacement_line(s, given));
        overrides += std::string(s.key) + " = " + std::to_string(s.fallback) + "\n";
    }
    if (!lines.empty())
        override_config_data(overrides.c_str(), static_cast<int>(overrides.size()));
    return lines;
}
