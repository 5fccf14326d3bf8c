// The game's own settings, the [vexilor] section of allegro.cfg: one table, read once at start.
#pragma once

#include <span>
#include <string>
#include <vector>

enum class SettingKind { number, key };

struct SettingInfo {
    const char* name;
    SettingKind kind;
    // A key's is its scancode.
    int default_value;
    // A number's; a key may be any that platform/key_names.h names.
    int min;
    int max;
    // What it does, for the player's documents.
    const char* help;
};

// Every setting, in the order the documents give them.
std::span<const SettingInfo> setting_table();

// Reads every setting of the table, once: unset or empty is the default; a number is decimal
// digits with an optional minus sign, within its range; a key is one of Allegro's names. A
// value that is not one keeps the default, and one line for each says so, to be shown on
// standard error.
std::vector<std::string> load_settings();

// The value read for a setting of the table, by name (a key's scancode); the default before
// load_settings.
int setting(const char* name);

// How the table writes a setting's default: a number, or a key's name.
std::string default_text(const SettingInfo& info);

// A value from the configuration as a line of the terminal may show it: control bytes as '?',
// and cut when long.
std::string shown_value(const char* value);
