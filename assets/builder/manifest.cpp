// The manifest: which source becomes which datafile object, checked against the catalogue.
#include "manifest.h"

#include <allegro.h>

#include "data/catalogue.h"
#include "source_files.h"

namespace datbuild {

namespace {

// Turns the manifest's text into one entry per catalogue index and stops at the first line that
// breaks a rule. read_manifest strips comments and blank lines, and hands the words of each
// remaining line to parse_entry together with the index that must come next. parse_entry checks
// the index, then the type against the catalogue, then the source against the forms allowed for
// that type. Both tables below drive the checks, so a new kind of source needs a row here, and a
// new type needs a word as well.
struct SourceForm {
    SourceKind kind;
    int type;
    const char* prefix;
    const char* suffix;
};

constexpr SourceForm source_forms[] = {
    {SourceKind::SPRITE, DAT_BITMAP, "sprites/", ".xpm"},
    {SourceKind::DRAWN, DAT_BITMAP, "drawn:", ""},
    {SourceKind::MUSIC, DAT_MIDI, "music/", ".abc"},
    {SourceKind::PALETTE, DAT_PALETTE, "palette/", ".gpl"},
    {SourceKind::SOUND, DAT_SAMPLE, "sounds/", ".sox"},
};

struct TypeWord {
    const char* word;
    int type;
};

constexpr TypeWord type_words[] = {
    {"bitmap", DAT_BITMAP}, {"midi", DAT_MIDI}, {"palette", DAT_PALETTE}, {"sample", DAT_SAMPLE}};

// Used only to word error messages, so a type without a row yields "?" instead of failing.
const char* type_word(int type) {
    for (const TypeWord& t : type_words) {
        if (t.type == type) {
            return t.word;
        }
    }
    return "?";
}

bool is_name(const std::string& s) {
    if (s.empty()) {
        return false;
    }
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool is_index_name(const std::string& s) {
    return !s.empty() &&
           s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
}

// The strict size test keeps the prefix and suffix from overlapping and leaves at least one
// character between them: "music/.abc" is 10 characters, 6 + 4, and is refused.
bool starts_ends(const std::string& s, const std::string& prefix, const std::string& suffix) {
    return s.size() > prefix.size() + suffix.size() && s.starts_with(prefix) && s.ends_with(suffix);
}

// The kind of a source of the given type, or fails when the source has another form.
SourceKind source_kind(const std::string& source, int type, const std::string& file, int line) {
    for (const SourceForm& form : source_forms) {
        // The type alone does not settle the kind, since sprites and drawn pictures are both
        // DAT_BITMAP; the prefix tells them apart.
        if (form.type != type || !starts_ends(source, form.prefix, form.suffix)) {
            continue;
        }
        // For "sprites/shot.xpm", 16 - 8 - 4 leaves the 4 characters "shot". is_name then refuses
        // dots and slashes, so a source in a subdirectory does not pass.
        const std::string stem = source.substr(
            std::string(form.prefix).size(),
            source.size() - std::string(form.prefix).size() - std::string(form.suffix).size());
        if (is_name(stem)) {
            return form.kind;
        }
    }
    fail_at(file, line, "source '" + source + "' is not a " + type_word(type) + " source");
}

int parse_type(const std::string& word, const std::string& file, int line) {
    for (const TypeWord& t : type_words) {
        if (word == t.word) {
            return t.type;
        }
    }
    fail_at(file, line, "unknown type '" + word + "'");
}

int parse_index(const std::string& word, const std::string& file, int line) {
    // At most three digits, so std::stoi below cannot overflow or throw; a sign is refused, while
    // "007" reads as 7.
    const bool digits = !word.empty() && word.size() <= 3 &&
                        word.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) {
        fail_at(file, line, "index '" + word + "' is not a number");
    }
    return std::stoi(word);
}

ManifestEntry parse_entry(const std::vector<std::string>& words, int expected_index,
                          const std::string& file, int line) {
    // The name is the build's to hold to data/indexes.h; the builder only needs its form.
    if (words.size() != 3 && (words.size() != 4 || !is_index_name(words[3]))) {
        fail_at(file, line, "expected 'index type source NAME'");
    }
    ManifestEntry e;
    e.index = parse_index(words[0], file, line);
    if (e.index != expected_index) {
        fail_at(file, line,
                "index " + words[0] + " where index " + std::to_string(expected_index) +
                    " was expected");
    }
    e.type = parse_type(words[1], file, line);
    // The index is already known to equal expected_index, which read_manifest keeps below
    // obj::COUNT, so the catalogue is asked only about its own objects.
    if (e.type != catalogue::object_type(e.index)) {
        fail_at(file, line,
                "object " + words[0] + " must be a " + type_word(catalogue::object_type(e.index)));
    }
    e.source = words[2];
    e.kind = source_kind(e.source, e.type, file, line);
    e.name = source_stem(e.source);
    e.line = line;
    return e;
}

}  // namespace

Manifest read_manifest(const std::string& path) {
    Manifest m;
    m.path = path;
    const std::vector<std::string> lines = read_lines(path);
    for (std::size_t i = 0; i < lines.size(); i++) {
        const int line = static_cast<int>(i) + 1;
        // Without a '#', find gives npos and substr keeps the whole line.
        const std::vector<std::string> words = split_words(lines[i].substr(0, lines[i].find('#')));
        if (words.empty()) {
            continue;
        }
        // Must come before parse_entry, which would otherwise look up an index past the
        // catalogue's end.
        if (static_cast<int>(m.entries.size()) == obj::COUNT) {
            fail_at(path, line, "more than " + std::to_string(obj::COUNT) + " objects");
        }
        // The count so far is the next index, which rules out gaps, duplicates and reordering.
        m.entries.push_back(parse_entry(words, static_cast<int>(m.entries.size()), path, line));
    }
    // With too few entries, their count is also the index of the first object without a line.
    if (static_cast<int>(m.entries.size()) != obj::COUNT) {
        fail_at(path, static_cast<int>(lines.size()),
                "the manifest ends before object " + std::to_string(m.entries.size()));
    }
    return m;
}

}  // namespace datbuild
