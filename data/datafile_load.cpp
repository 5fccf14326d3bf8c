// Opens, checks and loads the datafile, refusing any file the loader or the game cannot use,
// and words the one line that tells the player why.
#include "data/datafile_load.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/catalogue.h"

namespace datafile_load {

namespace {

Loaded refused(Cause cause, int error = 0) {
    Loaded l;
    l.refusal.cause = cause;
    l.refusal.error = error;
    return l;
}

constexpr std::size_t READ_BLOCK_BYTES = 65536;

// Everything up to the end, or false on a read error; stops one byte past the check's limit,
// which is enough to refuse the file. The block is on the heap: a player's small stack limit
// (ulimit -s 64) must not crash the start.
bool read_all(int fd, std::vector<unsigned char>* bytes) {
    std::vector<unsigned char> block(READ_BLOCK_BYTES);
    while (bytes->size() <= loader_check::MAX_FILE_BYTES) {
        const ssize_t got = read(fd, block.data(), block.size());
        if (got == 0)
            return true;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        bytes->insert(bytes->end(), block.begin(), block.begin() + got);
    }
    return true;
}

bool same_file_state(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

Loaded load_checked(int fd, const struct stat& before) {
    char name[64];
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd);
    Loaded l;
    l.data = load_datafile(name);
    if (!l.data)
        return refused(Cause::not_loaded);
    struct stat after;
    if (fstat(fd, &after) != 0 || !same_file_state(before, after)) {
        unload_datafile(l.data);
        return refused(Cause::changed);
    }
    const int bad = catalogue::first_bad_object(l.data);
    if (bad >= 0) {
        unload_datafile(l.data);
        l = refused(Cause::wrong_catalogue);
        l.refusal.bad_object = bad;
    }
    return l;
}

Loaded load_from(int fd) {
    struct stat before;
    if (fstat(fd, &before) != 0)
        return refused(Cause::unreadable, errno);
    if (!S_ISREG(before.st_mode))
        return refused(Cause::not_regular);
    std::vector<unsigned char> bytes;
    if (!read_all(fd, &bytes))
        return refused(Cause::unreadable, errno);
    const loader_check::Verdict verdict = loader_check::check_bytes(bytes.data(), bytes.size());
    if (verdict.fault != loader_check::Fault::none) {
        Loaded l = refused(Cause::damaged);
        l.refusal.verdict = verdict;
        return l;
    }
    return load_checked(fd, before);
}

std::string absolute(const char* path) {
    if (path[0] == '/')
        return path;
    char folder[4096];
    if (!getcwd(folder, sizeof folder))
        return path;
    return std::string(folder) + "/" + path;
}

std::string object_name(int object) {
    return object < 0 ? "la cabecera del archivo" : "el objeto " + std::to_string(object);
}

// "de" and the article "el" are written as one word in Spanish.
std::string within(int object) {
    return object < 0 ? "de la cabecera del archivo" : "del objeto " + std::to_string(object);
}

std::string damage(const loader_check::Verdict& v) {
    using loader_check::Fault;
    switch (v.fault) {
        case Fault::not_a_datafile:
            return "no es un archivo de datos de Allegro";
        case Fault::too_big:
            return "es demasiado grande para ser el del juego";
        case Fault::cut:
            return "esta cortado: termina dentro " + within(v.object);
        case Fault::damaged:
            return "esta estropeado: " + object_name(v.object) + ", campo " + v.field;
        case Fault::none:
            break;
    }
    return "esta estropeado";
}

std::string cause_text(const Refusal& r) {
    switch (r.cause) {
        case Cause::missing:
            return "no existe";
        case Cause::not_regular:
            return "no es un archivo normal (es una carpeta, una tuberia o un dispositivo)";
        case Cause::unreadable:
            return std::string("no se puede leer (") + std::strerror(r.error) + ")";
        case Cause::damaged:
            return damage(r.verdict);
        case Cause::changed:
            return "cambio mientras se cargaba";
        case Cause::not_loaded:
            return "no se pudo cargar";
        case Cause::wrong_catalogue:
            return "no es el del juego: el objeto " + std::to_string(r.bad_object) +
                   " falta o no es del tipo o tamano esperado";
        case Cause::none:
            break;
    }
    return "no se pudo cargar";
}

}  // namespace

Loaded load(const char* path) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer for ever.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refused(errno == ENOENT ? Cause::missing : Cause::unreadable, errno);
    Loaded l = load_from(fd);
    close(fd);
    return l;
}

std::string refusal_line(const char* path, const Refusal& refusal) {
    return "vexilor: " + absolute(path) + ": " + cause_text(refusal);
}

}  // namespace datafile_load
