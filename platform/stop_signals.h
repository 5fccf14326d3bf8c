// Stopping on SIGINT, SIGTERM, SIGHUP or SIGQUIT between two frames, never inside one, and
// never leaving a half-written file behind.
#pragma once

#include <csignal>

// The stopping signal received, 0 while none has come. Only the handler sets it; the title
// and the level loop look at it at the end of each frame and leave as F12 and ESC do.
extern volatile std::sig_atomic_t stop_signal;

// Before allegro_init, which hooks SIGINT, SIGTERM and SIGQUIT whatever they were: remembers
// which of the four the program was started with ignored (nohup, a script's background job).
void note_ignored_stop_signals();
// After allegro_init: each of the four not ignored at the start only sets stop_signal, and
// a second one ends the program at once. SIGSEGV, SIGFPE, SIGILL and SIGABRT end it by
// themselves at once, the file being written removed. SIGXFSZ is ignored, so that a write
// over the size limit (ulimit -f) fails as on a full disk instead of killing the game.
void catch_stop_signals();
// Once the game has shut down: shuts the library down too, so the desktop gets its screen
// mode back, and ends the program by the signal received, as the caller expects.
void end_by_stop_signal();
// Around a message that waits for its box to be closed (Allegro's X11 port runs xmessage and
// waits for it): a stopping signal then closes the box, so that the game goes on to its end.
void begin_message_box();
void end_message_box();
// When a stopping signal has come: ends the program by it at once, with no exit handler, for
// a way out that cannot shut the library down (the display lost). Returns otherwise.
void die_now_if_stopping();

// The file being written now under a temporary name (NAME must stay valid until released),
// which an end of the program in the middle of it must not leave behind.
void hold_unfinished_file(const char* name);
void release_unfinished_file();
// Removes the file held, if any. Safe in a signal handler: any way out that cannot let the
// writer finish (a second stopping signal, exit, a lost display) calls it.
void remove_unfinished_file();
