// Files written whole or not at all.
#include "platform/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/stop_signals.h"

namespace {

// `.NAME.XXXXXX` in the folder of `path`.
std::string temporary_name_beside(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The slash stays with the folder, so "/a/b.txt" gives "/a/.b.txt.XXXXXX" and a bare "b.txt"
    // gives ".b.txt.XXXXXX". Sharing the folder keeps the later rename within one filesystem.
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".XXXXXX";
}

}  // namespace

bool write_all_and_sync(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, and replace_file_whole would return a stale
            // one, perhaps 0, as its result.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return fsync(fd) == 0;
}

void give_usual_mode(int fd) {
    // The umask can be read only by setting it, so the second call puts it back. A mask of 022
    // gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
}

int replace_file_whole(const std::string& path, const std::string& text) {
    // Static, so that a sudden end of the program can still name it to remove it.
    static std::string temporary;
    temporary = temporary_name_beside(path);
    // mkstemp fills in the X's in place, so `temporary` names the real file from here on.
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return errno;
    hold_unfinished_file(temporary.c_str());
    give_usual_mode(fd);
    int error = write_all_and_sync(fd, text.data(), text.size()) ? 0 : errno;
    if (close(fd) != 0 && !error)
        error = errno;
    if (!error && rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error)
        unlink(temporary.c_str());
    // Released only once the temporary name is gone, renamed or unlinked.
    release_unfinished_file();
    return error;
}
