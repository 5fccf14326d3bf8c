// The game palette from a GIMP palette file: 256 named entries in index order.
#include "palette_file.h"

#include <set>

#include "source_files.h"

namespace datbuild {

namespace {

// Reads the palette line by line into two parallel forms: the named entries with the 8-bit values
// of the file, used for matching colours exactly, and the reduced values that Allegro uses. An
// entry's place among the colour lines is its palette index, so comments and headers do not count.
// Exactly PAL_SIZE entries with different names are required.
int parse_component(const std::string& word, const std::string& file, int line) {
    const bool digits = !word.empty() && word.size() <= 3 &&
                        word.find_first_not_of("0123456789") == std::string::npos;
    // The length limit keeps stoi in range, and this test then refuses 256 to 999.
    if (!digits || std::stoi(word) > 255) {
        fail_at(file, line, "colour component '" + word + "' is not 0..255");
    }
    return std::stoi(word);
}

bool is_entry_name(const std::string& s) {
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    // The loop passes an empty string, so emptiness is tested here.
    return !s.empty();
}

bool is_header(const std::string& line) {
    return line.starts_with("Name:") || line.starts_with("Columns:");
}

// A name with a space makes a fifth word and is refused, and so is a blank line, which has no
// words.
PaletteEntry parse_entry(const std::string& text, const std::string& file, int line) {
    const std::vector<std::string> words = split_words(text);
    if (words.size() != 4) {
        fail_at(file, line, "expected 'R G B NAME'");
    }
    if (!is_entry_name(words[3])) {
        fail_at(file, line, "entry name '" + words[3] + "' is not one word of A-Z a-z 0-9 _ - .");
    }
    return PaletteEntry{parse_component(words[0], file, line),
                        parse_component(words[1], file, line),
                        parse_component(words[2], file, line), words[3]};
}

// Dividing by 4 takes 0..255 to 0..63: 255 becomes 63 and 3 becomes 0. Different file colours can
// therefore end up equal, as 252 and 255 do.
RGB six_bit(const PaletteEntry& e) {
    return RGB{static_cast<unsigned char>(e.r / 4), static_cast<unsigned char>(e.g / 4),
               static_cast<unsigned char>(e.b / 4), 0};
}

}  // namespace

GamePalette read_gpl(const std::string& path) {
    const std::vector<std::string> lines = read_lines(path);
    if (lines.empty() || lines[0] != "GIMP Palette") {
        fail_at(path, 1, "the first line must be 'GIMP Palette'");
    }
    GamePalette pal;
    std::set<std::string> names;
    for (std::size_t i = 1; i < lines.size(); i++) {
        const int line = static_cast<int>(i) + 1;
        // Header lines are accepted only before the first colour; after it they are parsed as
        // entries and fail.
        if (lines[i].starts_with("#") || (pal.entries.empty() && is_header(lines[i]))) {
            continue;
        }
        // Tested before the store below, so its index stays under PAL_SIZE.
        if (pal.entries.size() == PAL_SIZE) {
            fail_at(path, line, "more than " + std::to_string(PAL_SIZE) + " entries");
        }
        PaletteEntry e = parse_entry(lines[i], path, line);
        if (!names.insert(e.name).second) {
            fail_at(path, line, "entry name '" + e.name + "' is used twice");
        }
        // The size before the push is the new entry's index, so this line must come first.
        pal.rgb[pal.entries.size()] = six_bit(e);
        pal.entries.push_back(e);
    }
    if (pal.entries.size() != PAL_SIZE) {
        fail_at(path, static_cast<int>(lines.size()),
                std::to_string(pal.entries.size()) + " entries where " + std::to_string(PAL_SIZE) +
                    " are needed");
    }
    return pal;
}

}  // namespace datbuild
