// What the command line asks of this start: play (in which screen, from which stage second,
// recorded or replayed), print the help or the version, or refuse an argument the game does
// not know.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/printable.h"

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
    // --record FILE: the first game is recorded there.
    std::string record_path;
    // --replay FILE or --demo: the recorded game played back, with no title.
    std::string replay_path;
    // --scale N: the scale of this start, over allegro.cfg's.
    std::optional<int> scale;
};

// The game that --demo plays, beside vexilor.dat.
constexpr const char* DEMO_REPLAY = "vexilor-demo.replay";

// The version a replay names.
const char* game_version();

// The arguments in order: the first --help, --version or unknown one decides, and so does a
// --practice whose value is not a stage second of the timetable, or a --scale whose value is
// not a scale; of --window and --fullscreen the last one given counts, and of two --practice
// or --scale the last. An option that takes a file
// takes the next argument; a recording and a replay do not go together, nor a replay (which
// starts where it was recorded) and a practice second.
CommandLine read_command_line(int argc, const char* const argv[]);

// The text for standard output on HELP and VERSION.
std::string command_line_help();
std::string command_line_version();

constexpr int EXIT_REFUSED_ARGUMENT = 2;
