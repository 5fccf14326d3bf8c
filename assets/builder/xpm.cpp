// XPM3 pixel art mapped exactly onto the game palette.
#include "xpm.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "source_files.h"

namespace datbuild {

namespace {

// Turns an XPM file into an 8-bit bitmap whose pixels are game palette indexes. The C text is
// first reduced to its quoted strings, each with its line for messages. The first string gives the
// sizes, the next ones map pixel codes to palette indexes, and the rest are the rows. The number
// of strings is checked against the sizes before any of them is picked by position. Colours must
// match the palette exactly; none is rounded to a near one.
struct XpmString {
    std::string text;
    int line;
};

// Walks the C text of an XPM file, keeping the line number for messages.
struct Cursor {
    // Both are references, so the text and the file name must outlive the cursor.
    const std::string& text;
    const std::string& file;
    std::size_t pos = 0;
    int line = 1;

    bool at_end() const { return pos >= text.size(); }
    // The end reads as '\0', so a loop that waits for a certain character must test at_end as
    // well.
    char peek() const { return at_end() ? '\0' : text[pos]; }
    // Lines are counted only here, so each move goes through this method to keep messages right.
    void advance() {
        if (text[pos] == '\n') {
            line++;
        }
        pos++;
    }
    bool looking_at(const std::string& s) const { return text.compare(pos, s.size(), s) == 0; }
    [[noreturn]] void fail_here(const std::string& message) const { fail_at(file, line, message); }
};

void skip_comment(Cursor& c) {
    while (!c.at_end() && !c.looking_at("*/")) {
        c.advance();
    }
    if (c.at_end()) {
        c.fail_here("unterminated comment");
    }
    // One step for each of the two closing characters.
    c.advance();
    c.advance();
}

void skip_space_and_comments(Cursor& c) {
    while (!c.at_end()) {
        if (std::isspace(static_cast<unsigned char>(c.peek()))) {
            c.advance();
        } else if (c.looking_at("/*")) {
            skip_comment(c);
        } else {
            return;
        }
    }
}

// Expects the cursor on the opening quote and leaves it after the closing one. The text is taken
// literally, so a backslash is refused and not interpreted.
XpmString read_string(Cursor& c) {
    XpmString s{"", c.line};
    c.advance();
    while (c.peek() != '"') {
        if (c.at_end() || c.peek() == '\n' || c.peek() == '\\') {
            c.fail_here("strings of an XPM hold no line breaks or escapes");
        }
        s.text += c.peek();
        c.advance();
    }
    c.advance();
    return s;
}

// Skips the C declaration up to the opening brace of the array.
void skip_declaration(Cursor& c) {
    while (c.peek() != '{') {
        // A quote before the brace means that the array never opened, so the search stops there.
        if (c.at_end() || c.peek() == '"') {
            c.fail_here("expected 'static char * name[] = {'");
        }
        // Comments are skipped whole, so a brace inside one is not taken for the array's. The
        // leading XPM comment is passed this way too.
        if (c.looking_at("/*")) {
            skip_comment(c);
        } else {
            c.advance();
        }
    }
    c.advance();
}

void expect_end(Cursor& c) {
    skip_space_and_comments(c);
    if (c.peek() != ';') {
        c.fail_here("expected ';' after the array");
    }
    c.advance();
    skip_space_and_comments(c);
    if (!c.at_end()) {
        c.fail_here("unexpected text after the array");
    }
}

// Returns at least one string, since an empty array fails at its closing brace; read_xpm relies on
// this when it takes the first.
std::vector<XpmString> xpm_strings(const std::string& text, const std::string& file) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || text.compare(first, 9, "/* XPM */") != 0) {
        fail_at(file, 1, "an XPM3 file starts with '/* XPM */'");
    }
    Cursor c{text, file};
    skip_declaration(c);
    std::vector<XpmString> strings;
    for (;;) {
        skip_space_and_comments(c);
        if (c.peek() != '"') {
            c.fail_here("expected a string");
        }
        strings.push_back(read_string(c));
        skip_space_and_comments(c);
        if (c.peek() == ',') {
            c.advance();
            skip_space_and_comments(c);
        } else if (c.peek() != '}') {
            c.fail_here("expected ',' or '}' after a string");
        }
        // Reached after a comma as well, so a trailing comma before the closing brace is accepted.
        if (c.peek() == '}') {
            c.advance();
            break;
        }
    }
    expect_end(c);
    return strings;
}

struct Header {
    int w, h, ncolors, cpp;
};

int parse_positive(const std::string& word, const std::string& file, int line) {
    // Five digits at most keep stoi in range; zero is refused below.
    const bool digits = !word.empty() && word.size() <= 5 &&
                        word.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoi(word) == 0) {
        fail_at(file, line, "'" + word + "' is not a positive number");
    }
    return std::stoi(word);
}

Header parse_header(const XpmString& s, const std::string& file) {
    const std::vector<std::string> words = split_words(s.text);
    if (words.size() != 4) {
        fail_at(file, s.line, "the values string is 'W H NCOLORS CPP'");
    }
    return Header{parse_positive(words[0], file, s.line), parse_positive(words[1], file, s.line),
                  parse_positive(words[2], file, s.line), parse_positive(words[3], file, s.line)};
}

std::string hex_colour(const PaletteEntry& e) {
    // Room for '#', six digits and the final zero, which is enough because components stay within
    // 0..255.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", e.r, e.g, e.b);
    return buf;
}

// The colour of a "#RRGGBB" word as a palette entry with no name, or fails.
PaletteEntry parse_hex(const std::string& word, const std::string& file, int line) {
    // This also guarantees that stoi below gets six hex digits and cannot throw.
    const bool ok = word.size() == 7 && word[0] == '#' &&
                    std::all_of(word.begin() + 1, word.end(), [](char ch) {
                        return std::isxdigit(static_cast<unsigned char>(ch));
                    });
    if (!ok) {
        fail_at(file, line, "colour '" + word + "' is neither None nor #RRGGBB");
    }
    const int v = std::stoi(word.substr(1), nullptr, 16);
    // "#FF8000" is split into 255, 128 and 0.
    return PaletteEntry{(v >> 16) & 255, (v >> 8) & 255, v & 255, ""};
}

bool same_colour(const PaletteEntry& a, const PaletteEntry& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Palette names are unique, so the first match decides. Its colour must also agree with the one in
// the file, so that the picture looks the same in an editor as in the game.
int index_by_name(const std::string& name, const PaletteEntry& colour, const GamePalette& pal,
                  const std::string& file, int line) {
    for (std::size_t i = 0; i < pal.entries.size(); i++) {
        if (pal.entries[i].name != name) {
            continue;
        }
        if (!same_colour(pal.entries[i], colour)) {
            fail_at(file, line,
                    "palette entry '" + name + "' is " + hex_colour(pal.entries[i]) + ", not " +
                        hex_colour(colour));
        }
        return static_cast<int>(i);
    }
    fail_at(file, line, "no palette entry is named '" + name + "'");
}

// Searches the 8-bit values, not the reduced ones, so colours that differ slightly in the file
// stay distinct. All matches are collected because a colour shared by several entries is ambiguous
// and must be named.
int index_by_colour(const PaletteEntry& colour, const GamePalette& pal, const std::string& file,
                    int line) {
    std::vector<int> found;
    for (std::size_t i = 0; i < pal.entries.size(); i++) {
        if (same_colour(pal.entries[i], colour)) {
            found.push_back(static_cast<int>(i));
        }
    }
    if (found.empty()) {
        fail_at(file, line, "colour " + hex_colour(colour) + " is not in the palette");
    }
    if (found.size() > 1) {
        fail_at(file, line,
                "colour " + hex_colour(colour) + " is palette entries '" +
                    pal.entries[found[0]].name + "' and '" + pal.entries[found[1]].name +
                    "'; name one with 's NAME'");
    }
    return found[0];
}

// The palette index of the key/value words after the code of a colour string.
int colour_index(const std::vector<std::string>& words, const GamePalette& pal,
                 const std::string& file, int line) {
    std::map<std::string, std::string> keys;
    // An even count guarantees that each key below has a value after it.
    if (words.size() % 2 != 0) {
        fail_at(file, line, "a colour string is 'CODE c COLOUR [s NAME]'");
    }
    for (std::size_t i = 0; i < words.size(); i += 2) {
        // emplace reports a key that is already there, so a second 'c' or 's' is refused like an
        // unknown key.
        if ((words[i] != "c" && words[i] != "s") || !keys.emplace(words[i], words[i + 1]).second) {
            fail_at(file, line, "a colour string is 'CODE c COLOUR [s NAME]'");
        }
    }
    if (!keys.contains("c")) {
        fail_at(file, line, "the colour string has no 'c' colour");
    }
    std::string lower = keys["c"];
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char ch) { return static_cast<char>(std::tolower(ch)); });
    if (lower == "none") {
        if (keys.contains("s")) {
            fail_at(file, line, "'c None' is index 0 and takes no 's NAME'");
        }
        // Index 0 is what Allegro's 8-bit sprite drawing leaves transparent.
        return 0;
    }
    const PaletteEntry colour = parse_hex(keys["c"], file, line);
    if (keys.contains("s")) {
        return index_by_name(keys["s"], colour, pal, file, line);
    }
    return index_by_colour(colour, pal, file, line);
}

// Expects the string count to have been checked, since it reads strings 1 to ncolors directly.
std::map<std::string, int> parse_colours(const std::vector<XpmString>& strings, const Header& h,
                                         const GamePalette& pal, const std::string& file) {
    std::map<std::string, int> codes;
    for (int i = 1; i <= h.ncolors; i++) {
        const XpmString& s = strings[i];
        // The length test comes first, so that the character after the code exists.
        const bool has_code = static_cast<int>(s.text.size()) > h.cpp &&
                              std::isspace(static_cast<unsigned char>(s.text[h.cpp]));
        if (!has_code) {
            fail_at(file, s.line, "a colour string is 'CODE c COLOUR [s NAME]'");
        }
        // Cut by position, because a code may itself be a space: with one character per pixel, "
        // c None" gives the code " " and leaves " c None".
        const std::string code = s.text.substr(0, h.cpp);
        const int index = colour_index(split_words(s.text.substr(h.cpp)), pal, file, s.line);
        if (!codes.emplace(code, index).second) {
            fail_at(file, s.line, "colour code '" + code + "' is defined twice");
        }
    }
    return codes;
}

void fill_row(BITMAP* bmp, int y, const XpmString& row, const Header& h,
              const std::map<std::string, int>& codes, const std::string& file) {
    // Checked before the loop, so each code taken below is complete.
    if (static_cast<int>(row.text.size()) != h.w * h.cpp) {
        fail_at(file, row.line, "a pixel row is " + std::to_string(h.w * h.cpp) + " characters");
    }
    for (int x = 0; x < h.w; x++) {
        // With 2 characters per pixel, pixel 3 is at characters 6 and 7.
        const std::string code = row.text.substr(x * h.cpp, h.cpp);
        const auto it = codes.find(code);
        if (it == codes.end()) {
            fail_at(file, row.line, "colour code '" + code + "' is not defined");
        }
        bmp->line[y][x] = static_cast<unsigned char>(it->second);
    }
}

std::string file_text(const std::string& path) {
    const std::vector<std::uint8_t> bytes = read_bytes(path);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

BitmapPtr read_xpm(const std::string& path, const GamePalette& palette) {
    const std::vector<XpmString> strings = xpm_strings(file_text(path), path);
    const Header h = parse_header(strings[0], path);
    // One values string, then the colours, then the rows: "16 8 3 1" calls for 1 + 3 + 8 = 12.
    if (static_cast<int>(strings.size()) != 1 + h.ncolors + h.h) {
        fail_at(path, strings.back().line,
                std::to_string(strings.size()) + " strings where the values string calls for " +
                    std::to_string(1 + h.ncolors + h.h));
    }
    const std::map<std::string, int> codes = parse_colours(strings, h, palette, path);
    BitmapPtr bmp(create_bitmap_ex(8, h.w, h.h));
    for (int y = 0; y < h.h; y++) {
        // Rows follow the colours, so with 3 colours row 0 is string 4.
        fill_row(bmp.get(), y, strings[1 + h.ncolors + y], h, codes, path);
    }
    return bmp;
}

}  // namespace datbuild
