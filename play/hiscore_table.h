// The ten best scores kept between runs, their order, and the plain text they are kept as.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int HISCORE_PLACES = 10;
constexpr int INITIALS = 3;

struct HiscoreEntry {
    std::int32_t score = 0;
    // Capitals A to Z.
    std::string initials;
};

// Best first; of equal scores the one kept earlier stands higher.
struct HiscoreTable {
    std::vector<HiscoreEntry> entries;
};

// Where `score` would enter the table, from 0; -1 when it does not make it (a score of 0
// never does).
int hiscore_place(const HiscoreTable& table, std::int32_t score);
// Enters it at its place, the last entry dropping off a full table; returns the place or -1.
int add_hiscore(HiscoreTable* table, const HiscoreEntry& entry);
std::int32_t best_score(const HiscoreTable& table);

bool valid_initials(const std::string& initials);

std::string hiscore_text(const HiscoreTable& table);
// False, the table untouched, when the text is not a table this game wrote: a foreign or
// damaged file.
bool read_hiscore_text(const std::string& text, HiscoreTable* table);
