// Reads a setting of allegro.cfg as a whole number, refusing text that is not one.
#pragma once

// Whether `text` is a whole number in the forms Allegro reads (a leading 0x for hexadecimal,
// a leading 0 for octal), with nothing but spaces around it, and within a long; `value`
// receives it. Allegro itself takes "seven" for 0 and "16 voices" for 16.
bool read_whole_number(const char* text, long* value);
