// Stopping on SIGINT, SIGTERM, SIGHUP or SIGQUIT between two frames, never inside one, and
// never leaving a half-written file behind.
#include "platform/stop_signals.h"

#include <allegro.h>
#include <fcntl.h>
#include <pthread.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

volatile std::sig_atomic_t stop_signal = 0;

namespace {

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int STOP_SIGNAL_COUNT = sizeof STOP_SIGNALS / sizeof STOP_SIGNALS[0];
// The faults the library also hooks for itself: its handler would shut it down from inside
// the fault, or, holding its display lock, turn the signal into an abort.
constexpr int FAULT_SIGNALS[] = {SIGSEGV, SIGFPE, SIGILL, SIGABRT};

bool ignored_at_start[STOP_SIGNAL_COUNT];
// From the moment end_by_stop_signal begins to shut the library down.
volatile std::sig_atomic_t shutting_down = 0;
const char* volatile unfinished_file = nullptr;

volatile std::sig_atomic_t message_box_up = 0;

// The digits of a positive number, at `out`; returns the end. Safe in a signal handler.
char* put_number(char* out, long number) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

// The message box is the one child the main thread has while it waits: every child it lists
// is asked to close. Safe in a signal handler, from whichever thread took the signal.
void close_message_box() {
    char path[64] = "/proc/self/task/";
    char* end = put_number(path + std::strlen(path), getpid());
    std::memcpy(end, "/children", sizeof "/children");
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char list[256];
    const ssize_t got = read(fd, list, sizeof list - 1);
    close(fd);
    long pid = 0;
    for (ssize_t i = 0; i < got; ++i) {
        if (list[i] >= '0' && list[i] <= '9') {
            pid = pid * 10 + (list[i] - '0');
        } else {
            if (pid > 0)
                kill(static_cast<pid_t>(pid), SIGTERM);
            pid = 0;
        }
    }
    if (pid > 0)
        kill(static_cast<pid_t>(pid), SIGTERM);
}

// A second stopping signal means the program is not getting out: it ends at once, by that
// signal, once the file being written is gone (the signal stays blocked until the handler
// returns).
extern "C" void record_stop_signal(int signal) {
    if (stop_signal == 0) {
        stop_signal = signal;
        if (message_box_up)
            close_message_box();
        return;
    }
    remove_unfinished_file();
    struct sigaction by_default {};
    by_default.sa_handler = SIG_DFL;
    sigemptyset(&by_default.sa_mask);
    sigaction(signal, &by_default, nullptr);
    std::raise(signal);
}

// A fault ends the program by itself, with its core, as soon as the handler returns (the
// action is back to the default on entry, and the signal is held until then).
extern "C" void end_by_fault(int signal) {
    remove_unfinished_file();
    std::raise(signal);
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

// Xlib ends the program by exit when the display is lost, in any thread.
extern "C" void remove_unfinished_file_at_exit() {
    remove_unfinished_file();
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
            set_action(STOP_SIGNALS[i], record_stop_signal, SA_RESTART);
    }
    for (int s : FAULT_SIGNALS)
        set_action(s, end_by_fault, SA_RESETHAND);
    set_action(SIGXFSZ, SIG_IGN, 0);
    std::atexit(die_at_once_if_shutting_down);
    // Registered last, so it runs first.
    std::atexit(remove_unfinished_file_at_exit);
}

void end_by_stop_signal() {
    shutting_down = 1;
    // No exit handler runs after a fatal signal, so the library's must run now: it gives the
    // desktop back its screen mode.
    allegro_exit();
    die_by_stop_signal();
}

void begin_message_box() {
    message_box_up = 1;
}

void end_message_box() {
    message_box_up = 0;
}

void die_now_if_stopping() {
    if (stop_signal)
        die_by_stop_signal();
}

void hold_unfinished_file(const char* name) {
    unfinished_file = name;
}

void release_unfinished_file() {
    unfinished_file = nullptr;
}

void remove_unfinished_file() {
    const char* name = unfinished_file;
    if (name)
        unlink(name);
}
