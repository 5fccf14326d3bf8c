// Reading source files and reporting their faults as file:line.
#include "source_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace datbuild {

// Gives the readers one way to stop and a few ways to take text apart. Each failure is a thrown
// BuildError, so callers need no error returns and can rely on the data they get.
void fail(const std::string& message) {
    throw BuildError(message);
}

void fail_at(const std::string& file, int line, const std::string& message) {
    fail(file + ":" + std::to_string(line) + ": " + message);
}

std::vector<std::string> read_lines(const std::string& path) {
    // Binary mode leaves line ends as they are in the file, so the '\r' is handled here alike on
    // every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(path + ": cannot open");
    }
    std::vector<std::string> lines;
    std::string line;
    // A final line without a newline is still returned, and a newline at the very end adds no
    // empty line. Element i is therefore line i + 1 of the file.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(path + ": cannot open");
    }
    // Stream buffer iterators skip no whitespace, so every byte is kept.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

std::vector<std::string> split_words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    // A blank line yields no words, which callers use to recognise it.
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

std::string source_stem(const std::string& source) {
    const std::string::size_type colon = source.find(':');
    if (colon != std::string::npos) {
        return source.substr(colon + 1);
    }
    return std::filesystem::path(source).stem().string();
}

}  // namespace datbuild
