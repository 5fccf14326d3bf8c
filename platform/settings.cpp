// The game's own settings, the [vexilor] section of allegro.cfg: one table, read once at start.
#include "platform/settings.h"

#include <allegro.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/frame_cap.h"
#include "platform/key_names.h"
#include "platform/printable.h"
#include "platform/screen_scale.h"

namespace {

constexpr const char* SECTION = "vexilor";
// Allegro numbers a pad's buttons from 0 and knows at most this many.
constexpr int LAST_BUTTON = 31;
constexpr int NO_BUTTON = -1;
// A value shown longer than this is cut.
constexpr std::size_t SHOWN_CHARACTERS = 40;

constexpr SettingInfo TABLE[] = {
    {"frame_limit", SettingKind::number, 0, 0, MAX_FRAME_LIMIT,
     "at most this many frames a second, resting between them (60 spares the processor); 0: no "
     "limit"},
    {"scale", SettingKind::number, NATIVE_SCALE, LARGEST_SCALE, MAX_SCALE,
     "every pixel of the game a block this many pixels wide (2: a 1600x1200 window); 0: the "
     "largest that fits; 1: 800x600 as always"},
    {"pause_banner", SettingKind::number, 0, 0, 1, "1: PAUSA written over the paused game"},
    {"focus_pause", SettingKind::number, 0, 0, 1,
     "1: the game pauses, as F1 does, when its window loses the focus"},
    {"hiscores", SettingKind::number, 0, 0, 1,
     "1: a kept table of the ten best scores and a game-over screen"},
    {"key_up", SettingKind::key, KEY_UP, 0, 0, "the key that flies up"},
    {"key_down", SettingKind::key, KEY_DOWN, 0, 0, "the key that flies down"},
    {"key_left", SettingKind::key, KEY_LEFT, 0, 0, "the key that flies left"},
    {"key_right", SettingKind::key, KEY_RIGHT, 0, 0, "the key that flies right"},
    {"key_fire", SettingKind::key, KEY_SPACE, 0, 0,
     "the key that fires, and starts the game from the menu"},
    {"key_take", SettingKind::key, KEY_M, 0, 0, "the key that buys the power-up under the cursor"},
    {"key_cursor", SettingKind::key, KEY_N, 0, 0,
     "the key that moves the cursor of the power-up bar"},
    {"key_pause", SettingKind::key, KEY_F1, 0, 0, "the key that pauses and resumes"},
    {"key_screenshot", SettingKind::key, KEY_F8, 0, 0, "the key that takes a screenshot"},
    // Face button 0 is the south one on the common pads; 4 and 5 are the shoulders and 7 is
    // Start on pads of the Xbox layout. The screenshot and the end of a game have no button
    // unless the player gives them one, so that no stray press ends a game.
    {"button_fire", SettingKind::number, 0, NO_BUTTON, LAST_BUTTON,
     "the pad's button that fires; -1: none"},
    {"button_cursor", SettingKind::number, 4, NO_BUTTON, LAST_BUTTON,
     "the pad's button that moves the cursor of the power-up bar; -1: none"},
    {"button_buy", SettingKind::number, 5, NO_BUTTON, LAST_BUTTON,
     "the pad's button that buys the power-up under the cursor; -1: none"},
    {"button_pause", SettingKind::number, 7, NO_BUTTON, LAST_BUTTON,
     "the pad's button that pauses and resumes; -1: none"},
    {"button_screenshot", SettingKind::number, NO_BUTTON, NO_BUTTON, LAST_BUTTON,
     "the pad's button that takes a screenshot; -1: none"},
    {"button_end_game", SettingKind::number, NO_BUTTON, NO_BUTTON, LAST_BUTTON,
     "the pad's button that ends the game; -1: none"},
};

constexpr int SETTINGS = static_cast<int>(std::size(TABLE));

int values[SETTINGS] = {};
bool loaded = false;

int index_of(const char* name) {
    for (int i = 0; i < SETTINGS; ++i)
        if (std::strcmp(TABLE[i].name, name) == 0)
            return i;
    // Only the code names settings, so this is a fault of the code.
    std::fprintf(stderr, "vexilor: no hay ajuste %s\n", name);
    std::abort();
}

void use_defaults() {
    for (int i = 0; i < SETTINGS; ++i)
        values[i] = TABLE[i].default_value;
    loaded = true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Decimal digits alone, with a minus sign in front where the range goes below 0: "08" is 8,
// and "0x10" or "1e3" no number at all.
bool read_number(std::string_view text, const SettingInfo& info, int* value) {
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size())
        return false;
    if (number < info.min || number > info.max)
        return false;
    *value = static_cast<int>(number);
    return true;
}

bool read_value(std::string_view text, const SettingInfo& info, int* value) {
    if (info.kind == SettingKind::number)
        return read_number(text, info, value);
    *value = scancode_named(text);
    return *value != 0;
}

std::string what_is_valid(const SettingInfo& info) {
    if (info.kind == SettingKind::key)
        return "no es una tecla de Allegro (SPACE, LCONTROL, A, F2...)";
    return "no es valido (de " + std::to_string(info.min) + " a " + std::to_string(info.max) + ")";
}

std::string refusal_line(const SettingInfo& info, const char* given) {
    return std::string("vexilor: allegro.cfg: [") + SECTION + "] " + info.name + " = " +
           shown_value(given) + " " + what_is_valid(info) + "; se usa " + default_text(info);
}

}  // namespace

std::span<const SettingInfo> setting_table() {
    return TABLE;
}

std::vector<std::string> load_settings() {
    use_defaults();
    std::vector<std::string> lines;
    for (int i = 0; i < SETTINGS; ++i) {
        const char* given = get_config_string(SECTION, TABLE[i].name, nullptr);
        // Empty is unset, as Allegro takes it for its own settings.
        if (!given || trimmed(given).empty())
            continue;
        int value = 0;
        if (read_value(trimmed(given), TABLE[i], &value))
            values[i] = value;
        else
            lines.push_back(refusal_line(TABLE[i], given));
    }
    return lines;
}

int setting(const char* name) {
    const int i = index_of(name);
    return loaded ? values[i] : TABLE[i].default_value;
}

std::string default_text(const SettingInfo& info) {
    if (info.kind == SettingKind::key)
        return key_name(info.default_value);
    return std::to_string(info.default_value);
}

std::string shown_value(const char* value) {
    const std::string_view text = value;
    if (text.size() <= SHOWN_CHARACTERS)
        return printable(text);
    return printable(text.substr(0, SHOWN_CHARACTERS)) + "...";
}
