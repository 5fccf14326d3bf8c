// Text from outside the game (an argument, a file name, a setting) made safe for the terminal.
#include "platform/printable.h"

std::string printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        shown += (byte < 0x20 || byte == 0x7f) ? '?' : c;
    }
    return shown;
}
