// Stopping on SIGINT, SIGTERM or SIGHUP between two frames, never inside one.
#include "platform/stop_signals.h"

#include <allegro.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>

volatile std::sig_atomic_t stop_signal = 0;

namespace {

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int STOP_SIGNAL_COUNT = sizeof STOP_SIGNALS / sizeof STOP_SIGNALS[0];

bool ignored_at_start[STOP_SIGNAL_COUNT];
// From the moment end_by_stop_signal begins to shut the library down.
volatile std::sig_atomic_t shutting_down = 0;

extern "C" void record_stop_signal(int signal) {
    stop_signal = signal;
}

bool ignored(int signal) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

void set_action(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    for (int s : STOP_SIGNALS)
        sigaddset(&action.sa_mask, s);
    sigaction(signal, &action, nullptr);
}

void die_by_stop_signal() {
    const int signal = stop_signal;
    std::fflush(nullptr);
    set_action(signal, SIG_DFL, 0);
    sigset_t only_it;
    sigemptyset(&only_it);
    sigaddset(&only_it, signal);
    pthread_sigmask(SIG_UNBLOCK, &only_it, nullptr);
    std::raise(signal);
}

// Registered after the library's own exit handler, so it runs first. A display that goes
// away while the library shuts down (a desktop logout sends the signal and ends the display)
// makes Xlib call exit from inside that shutdown, and the library's handler would then wait
// on the shutdown's own locks for ever.
extern "C" void die_at_once_if_shutting_down() {
    if (shutting_down)
        die_by_stop_signal();
}

}  // namespace

void note_ignored_stop_signals() {
    for (int i = 0; i < STOP_SIGNAL_COUNT; ++i)
        ignored_at_start[i] = ignored(STOP_SIGNALS[i]);
}

void catch_stop_signals() {
    // Any thread of the library may take the signal; restarting its interrupted calls keeps
    // the sound and timer threads unaware of it.
    for (int i = 0; i < STOP_SIGNAL_COUNT; ++i) {
        if (ignored_at_start[i])
            set_action(STOP_SIGNALS[i], SIG_IGN, 0);
        else
            set_action(STOP_SIGNALS[i], record_stop_signal, SA_RESTART | SA_RESETHAND);
    }
    std::atexit(die_at_once_if_shutting_down);
}

void end_by_stop_signal() {
    shutting_down = 1;
    // No exit handler runs after a fatal signal, so the library's must run now: it gives the
    // desktop back its screen mode.
    allegro_exit();
    die_by_stop_signal();
}
