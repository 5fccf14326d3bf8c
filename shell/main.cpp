// The program's entry point.
#include <allegro.h>

#include "data/indexes.h"
#include "platform/stop_signals.h"
#include "shell/main_cycle.h"
#include "shell/startup.h"

int main() {
    DATAFILE* datafile = init_game();
    if (!datafile)
        return 1;
    set_palette(static_cast<RGB*>(datafile[obj::PALETTE].dat));
    main_cycle(datafile);
    close_game(datafile);
    if (stop_signal)
        end_by_stop_signal();
    return 0;
}
END_OF_MAIN()
