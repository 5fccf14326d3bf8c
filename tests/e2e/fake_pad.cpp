// A gamepad that exists only for the end-to-end tests: preloaded into the real program, it
// answers the opening, ioctls, reads and existence checks of /dev/input/js0 as the kernel's
// joystick device would, with events taken from a script file that the test appends lines to:
//   button N 1|0     button N goes down or up
//   axis N VALUE     axis N moves to VALUE (-32767 to 32767)
//   unplug           the pad is pulled out: the node is gone (opening and access fail with
//                    ENOENT) and every descriptor opened on it fails its reads with ENODEV
//   plug             the pad is plugged back in: the node is there again; a new opening
//                    reports the pad's state afresh, an old descriptor stays dead
// The script file is named by VEXILOR_FAKE_PAD. The pad has the Xbox layout of the Linux
// driver: eight axes (the triggers, 2 and 5, resting at one end) and eleven buttons.
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

namespace {

constexpr const char* DEVICE = "/dev/input/js0";
constexpr unsigned char AXES = 8;
constexpr unsigned char BUTTONS = 11;
constexpr int RESTING_TRIGGERS[] = {2, 5};
constexpr short TRIGGER_REST = -32767;
constexpr int DRIVER_VERSION = 0x020100;

// The script is read from its first use to the end of the process, whatever the game opens
// and closes, so that a pad pulled out can be plugged back in.
int script_fd = -1;
std::string partial_line;
bool plugged = true;
short axis_state[AXES] = {};
short button_state[BUTTONS] = {};

// The one descriptor the game has open on the device, and whether its pad is still there.
int fake_fd = -1;
bool fake_fd_alive = false;
std::deque<js_event> pending;
unsigned clock_ms = 0;

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void add_event(unsigned char type, unsigned char number, short value) {
    if (!fake_fd_alive)
        return;
    js_event e{};
    e.time = ++clock_ms;
    e.type = type;
    e.number = number;
    e.value = value;
    pending.push_back(e);
}

void reset_state() {
    for (unsigned char a = 0; a < AXES; ++a)
        axis_state[a] = 0;
    for (int trigger : RESTING_TRIGGERS)
        axis_state[trigger] = TRIGGER_REST;
    for (unsigned char b = 0; b < BUTTONS; ++b)
        button_state[b] = 0;
}

// The kernel's first events on a new descriptor report the state of every axis and button.
void add_initial_state() {
    for (unsigned char a = 0; a < AXES; ++a)
        add_event(JS_EVENT_AXIS | JS_EVENT_INIT, a, axis_state[a]);
    for (unsigned char b = 0; b < BUTTONS; ++b)
        add_event(JS_EVENT_BUTTON | JS_EVENT_INIT, b, button_state[b]);
}

void parse_line(const std::string& line) {
    if (line == "unplug") {
        plugged = false;
        fake_fd_alive = false;
        pending.clear();
        return;
    }
    if (line == "plug") {
        plugged = true;
        return;
    }
    char kind[16] = {};
    int number = 0, value = 0;
    if (std::sscanf(line.c_str(), "%15s %d %d", kind, &number, &value) != 3) {
        std::fprintf(stderr, "fake pad: unreadable line \"%s\"\n", line.c_str());
        return;
    }
    if (std::strcmp(kind, "button") == 0 && number >= 0 && number < BUTTONS) {
        button_state[number] = value ? 1 : 0;
        add_event(JS_EVENT_BUTTON, static_cast<unsigned char>(number), button_state[number]);
    } else if (std::strcmp(kind, "axis") == 0 && number >= 0 && number < AXES) {
        axis_state[number] = static_cast<short>(value);
        add_event(JS_EVENT_AXIS, static_cast<unsigned char>(number), axis_state[number]);
    } else {
        std::fprintf(stderr, "fake pad: no such input \"%s\"\n", line.c_str());
    }
}

// Takes the whole lines appended to the script since the last look. False when there is no
// script to read.
bool read_script() {
    static auto open_fn = real<int (*)(const char*, int, ...)>("open");
    static auto read_fn = real<ssize_t (*)(int, void*, size_t)>("read");
    if (script_fd < 0) {
        const char* script = std::getenv("VEXILOR_FAKE_PAD");
        if (!script)
            return false;
        script_fd = open_fn(script, O_RDONLY | O_CLOEXEC);
        if (script_fd < 0)
            return false;
        reset_state();
    }
    char chunk[256];
    ssize_t got;
    while ((got = read_fn(script_fd, chunk, sizeof chunk)) > 0) {
        partial_line.append(chunk, static_cast<std::size_t>(got));
        std::size_t end;
        while ((end = partial_line.find('\n')) != std::string::npos) {
            parse_line(partial_line.substr(0, end));
            partial_line.erase(0, end + 1);
        }
    }
    return true;
}

int open_fake_device() {
    static auto open_fn = real<int (*)(const char*, int, ...)>("open");
    if (!read_script() || !plugged) {
        errno = ENOENT;
        return -1;
    }
    // A descriptor of its own, so that nothing else opened meanwhile can share its number.
    fake_fd = open_fn("/dev/null", O_RDONLY);
    if (fake_fd < 0)
        return -1;
    fake_fd_alive = true;
    pending.clear();
    add_initial_state();
    return fake_fd;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    static auto open_fn = real<int (*)(const char*, int, ...)>("open");
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0;
    va_end(args);
    if (std::strcmp(path, DEVICE) == 0)
        return open_fake_device();
    return open_fn(path, flags, mode);
}

int access(const char* path, int mode) noexcept {
    static auto access_fn = real<int (*)(const char*, int)>("access");
    if (std::strcmp(path, DEVICE) != 0)
        return access_fn(path, mode);
    if (!read_script() || !plugged) {
        errno = ENOENT;
        return -1;
    }
    return 0;
}

int ioctl(int fd, unsigned long request, ...) noexcept {
    static auto ioctl_fn = real<int (*)(int, unsigned long, ...)>("ioctl");
    va_list args;
    va_start(args, request);
    void* arg = va_arg(args, void*);
    va_end(args);
    if (fd != fake_fd || fd < 0)
        return ioctl_fn(fd, request, arg);
    if (!fake_fd_alive) {
        errno = ENODEV;
        return -1;
    }
    switch (request) {
        case JSIOCGVERSION:
            *static_cast<int*>(arg) = DRIVER_VERSION;
            return 0;
        case JSIOCGAXES:
            *static_cast<unsigned char*>(arg) = AXES;
            return 0;
        case JSIOCGBUTTONS:
            *static_cast<unsigned char*>(arg) = BUTTONS;
            return 0;
        default:
            std::fprintf(stderr, "fake pad: ioctl 0x%lx is not answered\n", request);
            errno = EINVAL;
            return -1;
    }
}

// Non-blocking, as the game opens the device: no event waiting is EAGAIN, a pad pulled out
// ENODEV.
ssize_t read(int fd, void* buffer, size_t size) {
    static auto read_fn = real<ssize_t (*)(int, void*, size_t)>("read");
    if (fd != fake_fd || fd < 0)
        return read_fn(fd, buffer, size);
    read_script();
    if (!fake_fd_alive) {
        errno = ENODEV;
        return -1;
    }
    std::size_t copied = 0;
    while (!pending.empty() && size - copied >= sizeof(js_event)) {
        std::memcpy(static_cast<char*>(buffer) + copied, &pending.front(), sizeof(js_event));
        pending.pop_front();
        copied += sizeof(js_event);
    }
    if (copied == 0) {
        errno = EAGAIN;
        return -1;
    }
    return static_cast<ssize_t>(copied);
}

int close(int fd) {
    static auto close_fn = real<int (*)(int)>("close");
    if (fd == fake_fd && fd >= 0) {
        fake_fd = -1;
        fake_fd_alive = false;
        pending.clear();
    }
    return close_fn(fd);
}

}  // extern "C"
