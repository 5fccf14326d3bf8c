// The ten best scores kept between runs, their order, and the plain text they are kept as.
#include "play/hiscore_table.h"

#include <sstream>

namespace {

// The first line, so that a file of anything else is told apart at once.
constexpr const char* HEADER = "vexilor hiscores 1";

bool is_sorted_best_first(const HiscoreTable& table) {
    for (std::size_t i = 1; i < table.entries.size(); ++i)
        if (table.entries[i].score > table.entries[i - 1].score)
            return false;
    return true;
}

// One line: the score in digits, a space, the initials; nothing else.
bool read_entry(const std::string& line, HiscoreEntry* entry) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos || space == 0 || space > 10)
        return false;
    std::int64_t score = 0;
    for (std::size_t i = 0; i < space; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return false;
        score = score * 10 + (line[i] - '0');
    }
    if (score <= 0 || score > INT32_MAX)
        return false;
    entry->score = static_cast<std::int32_t>(score);
    entry->initials = line.substr(space + 1);
    return valid_initials(entry->initials);
}

}  // namespace

int hiscore_place(const HiscoreTable& table, std::int32_t score) {
    if (score <= 0)
        return -1;
    int place = 0;
    while (place < static_cast<int>(table.entries.size()) && table.entries[place].score >= score)
        ++place;
    return place < HISCORE_PLACES ? place : -1;
}

int add_hiscore(HiscoreTable* table, const HiscoreEntry& entry) {
    const int place = hiscore_place(*table, entry.score);
    if (place < 0)
        return -1;
    table->entries.insert(table->entries.begin() + place, entry);
    if (table->entries.size() > HISCORE_PLACES)
        table->entries.pop_back();
    return place;
}

std::int32_t best_score(const HiscoreTable& table) {
    return table.entries.empty() ? 0 : table.entries.front().score;
}

bool valid_initials(const std::string& initials) {
    if (initials.size() != INITIALS)
        return false;
    for (char c : initials)
        if (c < 'A' || c > 'Z')
            return false;
    return true;
}

std::string hiscore_text(const HiscoreTable& table) {
    std::string text = std::string(HEADER) + "\n";
    for (const HiscoreEntry& e : table.entries)
        text += std::to_string(e.score) + " " + e.initials + "\n";
    return text;
}

bool read_hiscore_text(const std::string& text, HiscoreTable* table) {
    // Every line ends in a newline, the last included: a file cut short is told from a whole one.
    if (text.empty() || text.back() != '\n')
        return false;
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != HEADER)
        return false;
    HiscoreTable read;
    while (std::getline(lines, line)) {
        HiscoreEntry entry;
        if (!read_entry(line, &entry) || read.entries.size() == HISCORE_PLACES)
            return false;
        read.entries.push_back(entry);
    }
    if (!is_sorted_best_first(read))
        return false;
    *table = read;
    return true;
}
