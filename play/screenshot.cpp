// Numbered screenshots that never replace or write through a file already there.
#include "play/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::int32_t LAST_NUMBER = std::numeric_limits<std::int32_t>::max();
// Hidden while it is being written; the extension tells save_bitmap the format.
constexpr char TEMPORARY_NAME[] = ".vexilor-shot-XXXXXX.bmp";
constexpr int TEMPORARY_SUFFIX = 4;

// The library reports a write that fails at the final flush only through its errno.
bool write_whole(const char* name, BITMAP* bitmap, RGB* palette) {
    *allegro_errno = 0;
    if (save_bitmap(name, bitmap, palette) != 0 || *allegro_errno != 0)
        return false;
    const int fd = open(name, O_RDONLY);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

// Gives the written file the first free name from `number` on. link() never replaces a name,
// link or folder already there, nor follows a link, so a name another program takes at the
// same moment is passed over too. -1 when no name can be had.
std::int32_t link_to_free_name(const char* temporary, std::int32_t number) {
    for (;; ++number) {
        if (link(temporary, screenshot_name(number).c_str()) == 0)
            return number;
        if (errno != EEXIST || number == LAST_NUMBER)
            return -1;
    }
}

// An empty file under a hidden name of its own, with the permissions of any new file.
bool make_temporary(char* name) {
    std::snprintf(name, sizeof TEMPORARY_NAME, "%s", TEMPORARY_NAME);
    const int fd = mkstemps(name, TEMPORARY_SUFFIX);
    if (fd < 0)
        return false;
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    return true;
}

}  // namespace

std::string screenshot_name(std::int32_t number) {
    // Room for the widest 32-bit fields, signs included: no name is ever cut.
    char name[40];
    std::snprintf(name, sizeof name, "vexilor%d%d%d.bmp", number / 100, (number % 100) / 10,
                  number % 10);
    return name;
}

std::int32_t save_screenshot(std::int32_t number, BITMAP* bitmap, RGB* palette) {
    char temporary[sizeof TEMPORARY_NAME];
    if (!make_temporary(temporary))
        return number;
    std::int32_t written = -1;
    if (write_whole(temporary, bitmap, palette))
        written = link_to_free_name(temporary, number);
    unlink(temporary);
    if (written < 0)
        return number;
    return written == LAST_NUMBER ? LAST_NUMBER : written + 1;
}
