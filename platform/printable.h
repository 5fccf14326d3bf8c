// Text from outside the game (an argument, a file name, a setting) made safe for the terminal.
#pragma once

#include <string>
#include <string_view>

// `text` with its control bytes shown as '?'.
std::string printable(std::string_view text);
