// The program's entry point.
#include <allegro.h>

#include <cstdio>

#include "data/indexes.h"
#include "platform/stop_signals.h"
#include "shell/command_line.h"
#include "shell/main_cycle.h"
#include "shell/startup.h"

namespace {

// The help and the version need no display: they are answered before Allegro starts.
int answer(const CommandLine& line) {
    switch (line.action) {
        case CommandLine::Action::HELP:
            std::fputs(command_line_help().c_str(), stdout);
            return 0;
        case CommandLine::Action::VERSION:
            std::fputs(command_line_version().c_str(), stdout);
            return 0;
        default:
            std::fprintf(stderr, "%s\n", line.refusal.c_str());
            return EXIT_REFUSED_ARGUMENT;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    const CommandLine line = read_command_line(argc, argv);
    if (line.action != CommandLine::Action::PLAY)
        return answer(line);
    DATAFILE* datafile = init_game(line.graphics_card);
    if (!datafile)
        return 1;
    set_palette(static_cast<RGB*>(datafile[obj::PALETTE].dat));
    main_cycle(datafile, LifeOptions{.practice_second = line.practice_second});
    close_game(datafile);
    if (stop_signal)
        end_by_stop_signal();
    return 0;
}
END_OF_MAIN()
