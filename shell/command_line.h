// What the command line asks of this start: play (in which screen, from which stage second),
// print the help or the version, or refuse an argument the game does not know.
#pragma once

#include <cstdint>
#include <string>

struct CommandLine {
    enum class Action { PLAY, HELP, VERSION, REFUSE };
    Action action;
    // The card handed to set_gfx_mode: GFX_AUTODETECT leaves the choice to allegro.cfg's
    // gfx_card, as the game always did; --window and --fullscreen make it for this start.
    int graphics_card;
    // With --practice, the stage second every life starts at; else NO_PRACTICE.
    std::int32_t practice_second;
    // With REFUSE, the one line for standard error.
    std::string refusal;
};

// The arguments in order: the first --help, --version or unknown one decides, and so does a
// --practice whose value is not a stage second of the timetable; of --window and --fullscreen
// the last one given counts, and of two --practice the last.
CommandLine read_command_line(int argc, const char* const argv[]);

// The text for standard output on HELP and VERSION.
std::string command_line_help();
std::string command_line_version();

constexpr int EXIT_REFUSED_ARGUMENT = 2;
