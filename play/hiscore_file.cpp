// The hi-score table's file in the player's folder: read, set aside when damaged, and written
// whole under a lock so that games ending at once all keep their entries.
#include "play/hiscore_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/whole_file.h"

namespace {

constexpr const char* ASIDE_STEM = "hiscores-estropeado";
// Far more than a table of ten lines: anything larger is not one, and is not read whole.
constexpr std::size_t MOST_BYTES = 4096;

bool full_path(const char* path) {
    return path && path[0] == '/';
}

std::string home_folder() {
    const char* home = std::getenv("HOME");
    if (full_path(home))
        return home;
    const passwd* account = getpwuid(getuid());
    return account && full_path(account->pw_dir) ? account->pw_dir : "";
}

// The folder and the one above it, as the launcher's mkdir -p would make them.
bool make_folder(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1))
        mkdir(folder.substr(0, slash).c_str(), 0777);
    return mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

// Held while the descriptor is open; -1 (going on unguarded) where no lock file can be made,
// as in a folder that cannot be written, where nothing will be written either.
int take_lock(const std::string& folder) {
    const std::string name = folder + "/" + HISCORE_LOCK_NAME;
    const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    return fd;
}

void drop_lock(int fd) {
    if (fd >= 0)
        close(fd);
}

enum class Found { none, table, damaged };

// A named pipe or a device is never opened for reading: it could hang the game.
Found read_table(const std::string& path, HiscoreTable* table) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? Found::none : Found::damaged;
    struct stat info {};
    std::string text;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char block[MOST_BYTES + 1];
        ssize_t n;
        while (text.size() <= MOST_BYTES && (n = read(fd, block, sizeof block)) != 0) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            text.append(block, static_cast<std::size_t>(n));
        }
    }
    close(fd);
    return text.size() <= MOST_BYTES && read_hiscore_text(text, table) ? Found::table
                                                                       : Found::damaged;
}

// Keeps the damaged file under the first name no file has yet, so that no earlier one is lost.
std::string set_aside(const std::string& folder, const std::string& path) {
    for (int n = 1; n < 1000; ++n) {
        const std::string aside =
            folder + "/" + ASIDE_STEM + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".txt";
        struct stat info {};
        if (lstat(aside.c_str(), &info) == 0)
            continue;
        return rename(path.c_str(), aside.c_str()) == 0 ? aside : "";
    }
    return "";
}

std::string damaged_line(const std::string& path, const std::string& aside) {
    const std::string kept = aside.empty() ? "no se pudo apartar" : "se guarda como " + aside;
    return "vexilor: " + path +
           ": no es una tabla de records del juego (estropeada o de otro programa); " + kept +
           " y se empieza una nueva";
}

// The table under the lock: a damaged file is set aside and said, and the table starts empty.
HiscoreTable read_or_set_aside(const std::string& folder, std::vector<std::string>* complaints) {
    const std::string path = folder + "/" + HISCORE_FILE_NAME;
    HiscoreTable table;
    if (read_table(path, &table) == Found::damaged)
        complaints->push_back(damaged_line(path, set_aside(folder, path)));
    return table;
}

// 0, or the errno that stopped it; the temporary file is never left behind.
int write_table(const std::string& folder, const HiscoreTable& table) {
    return replace_file_whole(folder + "/" + HISCORE_FILE_NAME, hiscore_text(table));
}

}  // namespace

std::string hiscore_folder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (full_path(data_home))
        return std::string(data_home) + "/vexilor";
    const std::string home = home_folder();
    return home.empty() ? "" : home + "/.local/share/vexilor";
}

HiscoreFile load_hiscores(const std::string& folder) {
    HiscoreFile file;
    struct stat info {};
    const std::string path = folder + "/" + HISCORE_FILE_NAME;
    if (folder.empty() || lstat(path.c_str(), &info) != 0)
        return file;
    const int lock = take_lock(folder);
    file.table = read_or_set_aside(folder, &file.complaints);
    drop_lock(lock);
    return file;
}

HiscoreFile add_to_hiscores(const std::string& folder, const HiscoreEntry& entry) {
    HiscoreFile file;
    if (folder.empty()) {
        file.complaints.push_back(
            "vexilor: no se sabe donde guardar la tabla de records (define HOME o XDG_DATA_HOME)");
        file.place = add_hiscore(&file.table, entry);
        return file;
    }
    make_folder(folder);
    const int lock = take_lock(folder);
    file.table = read_or_set_aside(folder, &file.complaints);
    file.place = add_hiscore(&file.table, entry);
    const int error = file.place < 0 ? 0 : write_table(folder, file.table);
    drop_lock(lock);
    if (error)
        file.complaints.push_back(
            "vexilor: " + folder + "/" + HISCORE_FILE_NAME +
            ": no se pudo guardar la tabla de records: " + std::strerror(error));
    return file;
}
