// Numbered screenshots that never replace or write through a file already there.
#include "play/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/stop_signals.h"
#include "platform/whole_file.h"

namespace {

constexpr std::int32_t LAST_NUMBER = std::numeric_limits<std::int32_t>::max();
// Hidden while it is being written.
constexpr char TEMPORARY_NAME[] = ".vexilor-shot-XXXXXX.bmp";
constexpr int TEMPORARY_SUFFIX = 4;

using Bytes = std::vector<unsigned char>;

// The library's BMP writer, made to write into memory: only writing is ever asked of it.
long put_bytes(const void* p, long n, void* userdata) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    static_cast<Bytes*>(userdata)->insert(static_cast<Bytes*>(userdata)->end(), bytes, bytes + n);
    return n;
}
int put_byte(int c, void* userdata) {
    static_cast<Bytes*>(userdata)->push_back(static_cast<unsigned char>(c));
    return c;
}
int no_error(void*) {
    return 0;
}
int closed(void*) {
    return 0;
}
const PACKFILE_VTABLE MEMORY_WRITER = {closed,    nullptr, nullptr,  nullptr, put_byte,
                                       put_bytes, nullptr, no_error, no_error};

// The whole file, encoded before anything touches the disk: a full disk then costs one
// refused write, not thousands of small ones while the game stands still.
bool encode(BITMAP* bitmap, RGB* palette, Bytes* file) {
    PACKFILE* out = pack_fopen_vtable(&MEMORY_WRITER, file);
    if (!out)
        return false;
    *allegro_errno = 0;
    const bool encoded = save_bmp_pf(out, bitmap, palette) == 0 && *allegro_errno == 0;
    pack_fclose(out);
    return encoded && !file->empty();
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

// An empty file under a hidden name of its own, with the permissions of any new file; -1 when
// none can be made.
int make_temporary(char* name) {
    std::snprintf(name, sizeof TEMPORARY_NAME, "%s", TEMPORARY_NAME);
    const int fd = mkstemps(name, TEMPORARY_SUFFIX);
    if (fd < 0)
        return -1;
    hold_unfinished_file(name);
    give_usual_mode(fd);
    return fd;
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
    Bytes file;
    if (!encode(bitmap, palette, &file))
        return number;
    // Static, so that a sudden end of the program can still name it to remove it.
    static char temporary[sizeof TEMPORARY_NAME];
    const int fd = make_temporary(temporary);
    if (fd < 0)
        return number;
    std::int32_t written = -1;
    const bool whole = write_all_and_sync(fd, file.data(), file.size());
    close(fd);
    if (whole)
        written = link_to_free_name(temporary, number);
    unlink(temporary);
    release_unfinished_file();
    if (written < 0)
        return number;
    return written == LAST_NUMBER ? LAST_NUMBER : written + 1;
}
