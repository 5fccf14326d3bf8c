// Reads a datafile's bytes the way Allegro 4.4's loader will, and refuses anything it cannot
// load safely, before the loader ever sees them.
#pragma once

#include <cstddef>

namespace loader_check {

enum class Fault {
    none,
    not_a_datafile,  // no packfile header, or not a datafile inside
    too_big,         // more than the check will unpack
    cut,             // ends inside an object
    damaged,         // a field that does not match the chunk holding it
};

struct Verdict {
    Fault fault = Fault::none;
    // The object in question, or -1 for the file's own header.
    int object = -1;
    // What is wrong with it, in the player's words; nullptr when nothing is.
    const char* field = nullptr;
};

// The largest file, and the most it may unpack to; the game's own is far smaller.
inline constexpr std::size_t MAX_FILE_BYTES = 16u << 20;
inline constexpr std::size_t MAX_UNPACKED_BYTES = 32u << 20;
// More objects than the game will ever have, so that the loader's table stays small.
inline constexpr int MAX_OBJECTS = 1024;

// The file as it lies on disk, packed or not.
Verdict check_bytes(const unsigned char* bytes, std::size_t size);

}  // namespace loader_check
