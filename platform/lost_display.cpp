// Ending at once, in one line, when the X server goes away under the game.
#include "platform/lost_display.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/stop_signals.h"

namespace {

constexpr int LOST_DISPLAY_STATUS = 1;

std::atomic<void (*)()> saver{nullptr};

// Xlib calls this from whichever thread found the connection gone, and ends the program by
// exit if it returns. By then nothing can talk to the server: Allegro's exit handler would,
// and aborts with a core dump or waits for ever, so the program ends here without running
// any exit handler.
extern "C" int end_on_lost_display(Display* display) {
    remove_unfinished_file();
    if (void (*save)() = saver.load())
        save();
    die_now_if_stopping();
    char line[256];
    const int length = std::snprintf(
        line, sizeof line, "vexilor: se perdio la conexion con la pantalla %s; el juego termina\n",
        DisplayString(display));
    if (length > 0) {
        const std::size_t size = static_cast<std::size_t>(length) < sizeof line
                                     ? static_cast<std::size_t>(length)
                                     : sizeof line - 1;
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, size);
    }
    _exit(LOST_DISPLAY_STATUS);
}

}  // namespace

void end_at_once_when_display_lost() {
    XSetIOErrorHandler(end_on_lost_display);
}

void save_when_display_lost(void (*save)()) {
    saver.store(save);
}
