// Checks a loaded datafile against the catalogue before the game trusts it: its objects are
// the ones the game uses, of sizes the game can compute with.
#include "data/catalogue.h"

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
    if (bitmap_color_depth(b) != 8 || b->w <= 0 || b->h <= 0 || b->w > PICTURE_MAX_W ||
        b->h > PICTURE_MAX_H) {
        return false;
    }
    if (index == obj::HUD_PANEL) {
        return b->h <= PANEL_MAX_H;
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

}  // namespace catalogue
