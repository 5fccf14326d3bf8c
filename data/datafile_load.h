// Opens, checks and loads the datafile, refusing any file the loader or the game cannot use,
// and words the one line that tells the player why.
#pragma once

#include <allegro.h>

#include <string>

#include "data/loader_check.h"

namespace datafile_load {

enum class Cause {
    none,
    missing,
    not_regular,      // a folder, a named pipe, a device
    unreadable,       // `error` holds the errno
    damaged,          // `verdict` says where
    changed,          // rewritten while it was being loaded
    not_loaded,       // the loader failed on a file the check passed (out of memory)
    wrong_catalogue,  // `bad_object` is the first object that does not fit
};

struct Refusal {
    Cause cause = Cause::none;
    int error = 0;
    loader_check::Verdict verdict;
    int bad_object = -1;
};

struct Loaded {
    DATAFILE* data = nullptr;  // owned by the caller, nullptr when refused
    Refusal refusal;
};

// The loader reads the very file that was checked, through the descriptor the check opened,
// so a name swapped in between is never read.
Loaded load(const char* path);

// "vexilor: <path>: <cause>", in Spanish, with the path made absolute.
std::string refusal_line(const char* path, const Refusal& refusal);

}  // namespace datafile_load
