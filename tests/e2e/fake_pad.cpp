// A gamepad that exists only for the end-to-end tests: preloaded into the real program, it
// answers the opening, ioctls and reads of /dev/input/js0 as the kernel's joystick device
// would, with events taken from a script file that the test appends lines to:
//   button N 1|0     button N goes down or up
//   axis N VALUE     axis N moves to VALUE (-32767 to 32767)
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

int fake_fd = -1;
int script_fd = -1;
std::string partial_line;
std::deque<js_event> pending;
unsigned clock_ms = 0;

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void add_event(unsigned char type, unsigned char number, short value) {
    js_event e{};
    e.time = ++clock_ms;
    e.type = type;
    e.number = number;
    e.value = value;
    pending.push_back(e);
}

// The kernel's first events report the state of every axis and button.
void add_initial_state() {
    for (unsigned char a = 0; a < AXES; ++a) {
        short value = 0;
        for (int trigger : RESTING_TRIGGERS)
            if (a == trigger)
                value = TRIGGER_REST;
        add_event(JS_EVENT_AXIS | JS_EVENT_INIT, a, value);
    }
    for (unsigned char b = 0; b < BUTTONS; ++b)
        add_event(JS_EVENT_BUTTON | JS_EVENT_INIT, b, 0);
}

void parse_line(const std::string& line) {
    char kind[16] = {};
    int number = 0, value = 0;
    if (std::sscanf(line.c_str(), "%15s %d %d", kind, &number, &value) != 3) {
        std::fprintf(stderr, "fake pad: unreadable line \"%s\"\n", line.c_str());
        return;
    }
    if (std::strcmp(kind, "button") == 0 && number >= 0 && number < BUTTONS)
        add_event(JS_EVENT_BUTTON, static_cast<unsigned char>(number), value ? 1 : 0);
    else if (std::strcmp(kind, "axis") == 0 && number >= 0 && number < AXES)
        add_event(JS_EVENT_AXIS, static_cast<unsigned char>(number), static_cast<short>(value));
    else
        std::fprintf(stderr, "fake pad: no such input \"%s\"\n", line.c_str());
}

// Takes the whole lines appended to the script since the last read.
void read_script() {
    static auto read_fn = real<ssize_t (*)(int, void*, size_t)>("read");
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
}

int open_fake_device() {
    static auto open_fn = real<int (*)(const char*, int, ...)>("open");
    const char* script = std::getenv("VEXILOR_FAKE_PAD");
    if (!script) {
        errno = ENOENT;
        return -1;
    }
    script_fd = open_fn(script, O_RDONLY);
    if (script_fd < 0)
        return -1;
    // A descriptor of its own, so that nothing else opened meanwhile can share its number.
    fake_fd = open_fn("/dev/null", O_RDONLY);
    pending.clear();
    partial_line.clear();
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

int ioctl(int fd, unsigned long request, ...) noexcept {
    static auto ioctl_fn = real<int (*)(int, unsigned long, ...)>("ioctl");
    va_list args;
    va_start(args, request);
    void* arg = va_arg(args, void*);
    va_end(args);
    if (fd != fake_fd || fd < 0)
        return ioctl_fn(fd, request, arg);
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

// Non-blocking, as the game opens the device: no event waiting is EAGAIN.
ssize_t read(int fd, void* buffer, size_t size) {
    static auto read_fn = real<ssize_t (*)(int, void*, size_t)>("read");
    if (fd != fake_fd || fd < 0)
        return read_fn(fd, buffer, size);
    read_script();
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
        close_fn(script_fd);
        script_fd = -1;
        fake_fd = -1;
    }
    return close_fn(fd);
}

}  // extern "C"
