// The keys a setting may name: Allegro's names for them, those of its KEY_ constants.
#pragma once

#include <string_view>

// The scancode of a key named as Allegro's KEY_ constant without the KEY_ ("SPACE", "LCONTROL",
// "F1", "A", "0_PAD"), in any case; 0 when no key has that name.
int scancode_named(std::string_view name);
// The name of a scancode, as above in capitals; "" for none.
const char* key_name(int scancode);
