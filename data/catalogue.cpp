// Checks the datafile against the catalogue before the game trusts it: that the file is whole,
// then that its objects are the ones the game uses.
#include "data/catalogue.h"

#include <cstdint>

namespace catalogue {

namespace {

int object_count(const DATAFILE* data) {
    int n = 0;
    while (data[n].type != DAT_END) {
        n++;
    }
    return n;
}

BITMAP* bitmap_at(const DATAFILE* data, int index) {
    return static_cast<BITMAP*>(data[index].dat);
}

bool is_bar_picture(int index) {
    return index == obj::BAR_TAKEN || index == obj::BAR_AT_LIMIT || index == obj::BAR_BUYABLE;
}

bool bitmap_fits(const DATAFILE* data, int index) {
    BITMAP* b = bitmap_at(data, index);
    if (bitmap_color_depth(b) != 8 || b->w <= 0 || b->h <= 0) {
        return false;
    }
    if (is_bar_picture(index)) {
        return b->w >= BAR_MIN_W && b->h >= BAR_MIN_H;
    }
    if (index == obj::TERRAIN_B) {
        // Tile A has been checked already: it comes first.
        BITMAP* a = bitmap_at(data, obj::TERRAIN_A);
        return b->w == a->w && b->h == a->h;
    }
    return true;
}

bool object_fits(const DATAFILE* data, int index) {
    if (data[index].type != object_type(index) || data[index].dat == nullptr) {
        return false;
    }
    return data[index].type != DAT_BITMAP || bitmap_fits(data, index);
}

// A big-endian 32-bit word, as datafiles store their numbers.
bool read_word(PACKFILE* f, long* word) {
    unsigned char b[4];
    if (pack_fread(b, 4, f) != 4)
        return false;
    *word = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) << 24 | b[1] << 16 |
                                      b[2] << 8 | b[3]);
    return true;
}

bool skip_bytes(PACKFILE* f, long n) {
    char scratch[4096];
    while (n > 0) {
        const long k = n < static_cast<long>(sizeof scratch) ? n : sizeof scratch;
        if (pack_fread(scratch, k, f) != k)
            return false;
        n -= k;
    }
    return n == 0;
}

// One object: its properties, its type, then its data as a chunk of stored bytes (a
// negative size marks a chunk packed on its own). The game's file holds no nested datafile.
bool object_is_whole(PACKFILE* f) {
    long type = 0;
    for (;;) {
        if (!read_word(f, &type))
            return false;
        if (type != DAT_PROPERTY)
            break;
        long property = 0;
        long size = 0;
        if (!read_word(f, &property) || !read_word(f, &size) || size < 0 || !skip_bytes(f, size))
            return false;
    }
    long stored = 0;
    long unpacked = 0;
    if (type == DAT_FILE || !read_word(f, &stored) || !read_word(f, &unpacked))
        return false;
    return skip_bytes(f, stored < 0 ? -stored : stored);
}

bool objects_are_whole(PACKFILE* f) {
    long magic = 0;
    long count = 0;
    if (!read_word(f, &magic) || magic != DAT_MAGIC || !read_word(f, &count) || count < 0)
        return false;
    for (long k = 0; k < count; k++) {
        if (!object_is_whole(f))
            return false;
    }
    return true;
}

}  // namespace

int object_type(int index) {
    for (const TypeRange& range : type_ranges) {
        if (index >= range.first && index <= range.last) {
            return range.type;
        }
    }
    return 0;
}

int first_bad_object(const DATAFILE* data) {
    const int count = object_count(data);
    for (int i = 0; i < count && i < obj::COUNT; i++) {
        if (!object_fits(data, i)) {
            return i;
        }
    }
    // Objects past the catalogue's end are never used, so they cannot break the game.
    return count < obj::COUNT ? count : -1;
}

bool file_is_whole(const char* path) {
    PACKFILE* f = pack_fopen(path, F_READ_PACKED);
    if (!f)
        return false;
    const bool whole = objects_are_whole(f);
    pack_fclose(f);
    return whole;
}

}  // namespace catalogue
