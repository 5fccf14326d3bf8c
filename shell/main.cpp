// The program's entry point.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/indexes.h"
#include "platform/stack_limit.h"
#include "platform/stop_signals.h"
#include "play/frame_feed.h"
#include "shell/command_line.h"
#include "shell/main_cycle.h"
#include "shell/startup.h"

namespace {

constexpr const char* DATAFILE_NAME = "vexilor.dat";
// A replay that did not go as it was recorded.
constexpr int EXIT_REPLAY_DIVERGED = 1;

// A text the caller asked for that does not reach it is a failure, as with the standard tools:
// a full disk, a closed standard output.
int print_answer(const std::string& text) {
    errno = 0;
    if (std::fputs(text.c_str(), stdout) != EOF && std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "vexilor: no se pudo escribir la respuesta: %s\n", std::strerror(errno));
    return 1;
}

// The help and the version need no display: they are answered before Allegro starts.
int answer(const CommandLine& line) {
    switch (line.action) {
        case CommandLine::Action::HELP:
            return print_answer(command_line_help());
        case CommandLine::Action::VERSION:
            return print_answer(command_line_version());
        default:
            std::fprintf(stderr, "%s\n", line.refusal.c_str());
            return EXIT_REFUSED_ARGUMENT;
    }
}

// A replay is read and checked against this game and its datafile before anything starts.
// An unreadable datafile is left for the start-up to name.
bool read_replay(const std::string& path, FrameFeed* feed) {
    std::uint64_t digest = 0;
    if (!file_digest(DATAFILE_NAME, &digest))
        return true;
    const ReplayRead read = read_replay_file(path.c_str(), game_version(), digest);
    if (!read.ok) {
        std::fprintf(stderr, "vexilor: %s: %s\n", printable(path).c_str(), read.fault.c_str());
        return false;
    }
    feed->recording = read.recording;
    return true;
}

// A recording that cannot be written is said at once; the game is played all the same.
const char* record_path(const CommandLine& line) {
    if (line.record_path.empty())
        return nullptr;
    const std::string problem = replay_path_problem(line.record_path.c_str());
    if (problem.empty())
        return line.record_path.c_str();
    std::fprintf(stderr, "%s\n", printable(problem).c_str());
    return nullptr;
}

bool replay_went_as_recorded(const std::string& path, const FrameFeed& feed) {
    for (int life : feed.diverged_lives)
        std::fprintf(stderr, "vexilor: %s: la vida %d no acabo como se grabo\n",
                     printable(path).c_str(), life);
    return feed.diverged_lives.empty();
}

}  // namespace

int main(int argc, char* argv[]) {
    const CommandLine line = read_command_line(argc, argv);
    if (line.action != CommandLine::Action::PLAY)
        return answer(line);
    const std::string stack_problem = stack_limit_problem();
    if (!stack_problem.empty()) {
        std::fprintf(stderr, "%s\n", stack_problem.c_str());
        return 1;
    }
    const bool replaying = !line.replay_path.empty();
    FrameFeed replay;
    if (replaying && !read_replay(line.replay_path, &replay))
        return EXIT_REFUSED_ARGUMENT;
    const char* recording = record_path(line);
    DATAFILE* datafile = init_game(line.graphics_card, line.scale);
    if (!datafile)
        return 1;
    set_palette(static_cast<RGB*>(datafile[obj::PALETTE].dat));
    if (replaying)
        replay_game(datafile, &replay);
    else
        main_cycle(datafile, LifeOptions{.practice_second = line.practice_second}, recording);
    close_game(datafile);
    if (stop_signal)
        end_by_stop_signal();
    if (replaying && !replay_went_as_recorded(line.replay_path, replay))
        return EXIT_REPLAY_DIVERGED;
    return 0;
}
END_OF_MAIN()
