// One picture of every bitmap of the datafile, labelled by index, for looking at the art.
#include "contact_sheet.h"

#include <algorithm>

#include "source_files.h"

namespace datbuild {

namespace {

// Wide enough for the 800-pixel pictures with their frame.
constexpr int SHEET_W = 1024;
constexpr int GAP = 6;
constexpr int LABEL_H = 10;

struct Cell {
    int index;
    int x, y;  // top left of the bitmap itself
};

int cell_width(const DatObject& o, int index) {
    return std::max(o.bitmap->w + 2, 8 * static_cast<int>(std::to_string(index).size()));
}

// Shelf layout in index order; returns the sheet height.
int lay_out(const std::vector<DatObject>& objects, std::vector<Cell>& cells) {
    int x = GAP, y = GAP, row_h = 0;
    for (std::size_t i = 0; i < objects.size(); i++) {
        if (objects[i].type != DAT_BITMAP) {
            continue;
        }
        const int w = cell_width(objects[i], static_cast<int>(i));
        if (x + w + GAP > SHEET_W && x > GAP) {
            x = GAP;
            y += row_h + GAP;
            row_h = 0;
        }
        cells.push_back(Cell{static_cast<int>(i), x + 1, y + LABEL_H + 1});
        x += w + GAP;
        row_h = std::max(row_h, LABEL_H + objects[i].bitmap->h + 2);
    }
    return y + row_h + GAP;
}

// The brightest entry, so that frames and labels stand out from index 0 behind them.
int ink_colour(const std::array<RGB, PAL_SIZE>& palette) {
    int best = 1;
    for (int i = 1; i < PAL_SIZE; i++) {
        const RGB& c = palette[i];
        const RGB& b = palette[best];
        if (c.r + c.g + c.b > b.r + b.g + b.b) {
            best = i;
        }
    }
    return best;
}

}  // namespace

void write_contact_sheet(const std::string& path, const std::vector<DatObject>& objects,
                         const std::array<RGB, PAL_SIZE>& palette) {
    std::vector<Cell> cells;
    const int height = lay_out(objects, cells);
    BitmapPtr sheet(create_bitmap_ex(8, SHEET_W, height));
    clear_to_color(sheet.get(), 0);
    const int ink = ink_colour(palette);
    for (const Cell& c : cells) {
        BITMAP* b = objects[c.index].bitmap.get();
        textout_ex(sheet.get(), font, std::to_string(c.index).c_str(), c.x - 1, c.y - LABEL_H - 1,
                   ink, -1);
        rect(sheet.get(), c.x - 1, c.y - 1, c.x + b->w, c.y + b->h, ink);
        blit(b, sheet.get(), 0, 0, c.x, c.y, b->w, b->h);
    }
    if (save_bitmap(path.c_str(), sheet.get(), palette.data()) != 0) {
        fail(path + ": cannot write the contact sheet");
    }
}

}  // namespace datbuild
