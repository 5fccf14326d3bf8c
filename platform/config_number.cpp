// Reads a setting of allegro.cfg as a whole number, refusing text that is not one.
#include "platform/config_number.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

bool read_whole_number(const char* text, long* value) {
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 0);
    if (end == text || errno == ERANGE)
        return false;
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end != '\0')
        return false;
    *value = number;
    return true;
}
