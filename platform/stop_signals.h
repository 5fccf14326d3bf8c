// Stopping on SIGINT, SIGTERM or SIGHUP between two frames, never inside one.
#pragma once

#include <csignal>

// The stopping signal received, 0 while none has come. Only the handler sets it; the title
// and the level loop look at it at the end of each frame and leave as F12 and ESC do.
extern volatile std::sig_atomic_t stop_signal;

// Before allegro_init, which hooks SIGINT and SIGTERM whatever they were: remembers which of
// the three the program was started with ignored (nohup, a script's background job).
void note_ignored_stop_signals();
// After allegro_init: each of the three not ignored at the start only sets stop_signal, and
// a second one ends the program at once.
void catch_stop_signals();
// Once the game has shut down: shuts the library down too, so the desktop gets its screen
// mode back, and ends the program by the signal received, as the caller expects.
void end_by_stop_signal();
