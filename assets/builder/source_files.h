// Reading source files and reporting their faults as file:line.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace datbuild {

// A fault in a source or in the build; the message is ready to print.
struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& message);
[[noreturn]] void fail_at(const std::string& file, int line, const std::string& message);

// The lines of a text file, without their line ends (a trailing '\r' is dropped too).
std::vector<std::string> read_lines(const std::string& path);
std::vector<std::uint8_t> read_bytes(const std::string& path);

// Whitespace-separated words of a line.
std::vector<std::string> split_words(const std::string& line);

// "sprites/ship_level.xpm" -> "ship_level"; "drawn:title_logo" -> "title_logo".
std::string source_stem(const std::string& source);

}  // namespace datbuild
