// The keys a setting may name: Allegro's names for them, those of its KEY_ constants.
#include "platform/key_names.h"

#include <allegro.h>

#include <cctype>

namespace {

// Translates between key names and scancodes by walking one constant table, in either direction.
// Both lookups scan from the top and stop at the first match, so the order of the table would
// decide between entries sharing a name or a scancode. A given name matches whatever its case,
// while a scancode gives back the table's own spelling. A lookup that finds nothing answers with 0
// or an empty string.
struct NamedKey {
    const char* name;
    int scancode;
};

// Written from the constant itself, so that a name and its scancode cannot drift apart.
#define NAMED(key) \
    { #key, KEY_##key }

// NAMED(0_PAD) becomes the pair "0_PAD" and KEY_0_PAD.
constexpr NamedKey KEYS[] = {
    NAMED(A),          NAMED(B),        NAMED(C),          NAMED(D),         NAMED(E),
    NAMED(F),          NAMED(G),        NAMED(H),          NAMED(I),         NAMED(J),
    NAMED(K),          NAMED(L),        NAMED(M),          NAMED(N),         NAMED(O),
    NAMED(P),          NAMED(Q),        NAMED(R),          NAMED(S),         NAMED(T),
    NAMED(U),          NAMED(V),        NAMED(W),          NAMED(X),         NAMED(Y),
    NAMED(Z),          NAMED(0),        NAMED(1),          NAMED(2),         NAMED(3),
    NAMED(4),          NAMED(5),        NAMED(6),          NAMED(7),         NAMED(8),
    NAMED(9),          NAMED(0_PAD),    NAMED(1_PAD),      NAMED(2_PAD),     NAMED(3_PAD),
    NAMED(4_PAD),      NAMED(5_PAD),    NAMED(6_PAD),      NAMED(7_PAD),     NAMED(8_PAD),
    NAMED(9_PAD),      NAMED(F1),       NAMED(F2),         NAMED(F3),        NAMED(F4),
    NAMED(F5),         NAMED(F6),       NAMED(F7),         NAMED(F8),        NAMED(F9),
    NAMED(F10),        NAMED(F11),      NAMED(F12),        NAMED(ESC),       NAMED(TILDE),
    NAMED(MINUS),      NAMED(EQUALS),   NAMED(BACKSPACE),  NAMED(TAB),       NAMED(OPENBRACE),
    NAMED(CLOSEBRACE), NAMED(ENTER),    NAMED(COLON),      NAMED(QUOTE),     NAMED(BACKSLASH),
    NAMED(BACKSLASH2), NAMED(COMMA),    NAMED(STOP),       NAMED(SLASH),     NAMED(SPACE),
    NAMED(INSERT),     NAMED(DEL),      NAMED(HOME),       NAMED(END),       NAMED(PGUP),
    NAMED(PGDN),       NAMED(LEFT),     NAMED(RIGHT),      NAMED(UP),        NAMED(DOWN),
    NAMED(SLASH_PAD),  NAMED(ASTERISK), NAMED(MINUS_PAD),  NAMED(PLUS_PAD),  NAMED(DEL_PAD),
    NAMED(ENTER_PAD),  NAMED(PRTSCR),   NAMED(PAUSE),      NAMED(ABNT_C1),   NAMED(YEN),
    NAMED(KANA),       NAMED(CONVERT),  NAMED(NOCONVERT),  NAMED(AT),        NAMED(CIRCUMFLEX),
    NAMED(COLON2),     NAMED(KANJI),    NAMED(EQUALS_PAD), NAMED(BACKQUOTE), NAMED(SEMICOLON),
    NAMED(COMMAND),    NAMED(LSHIFT),   NAMED(RSHIFT),     NAMED(LCONTROL),  NAMED(RCONTROL),
    NAMED(ALT),        NAMED(ALTGR),    NAMED(LWIN),       NAMED(RWIN),      NAMED(MENU),
    NAMED(SCRLOCK),    NAMED(NUMLOCK),  NAMED(CAPSLOCK),
};

#undef NAMED

// Only the given text is raised to capitals, so "f1" matches "F1", but a table name with a small
// letter would never match.
bool same_name(std::string_view given, const char* name) {
    std::string_view known = name;
    // Equal lengths keep known[i] in range below and stop "F1" from matching "F10".
    if (given.size() != known.size())
        return false;
    // The cast matters for bytes above 127: toupper is undefined for a negative char.
    for (std::size_t i = 0; i < given.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(given[i])) != known[i])
            return false;
    return true;
}

}  // namespace

int scancode_named(std::string_view name) {
    for (const NamedKey& k : KEYS)
        if (same_name(name, k.name))
            return k.scancode;
    // Allegro numbers its keys from 1, so 0 cannot be mistaken for one.
    return 0;
}

const char* key_name(int scancode) {
    for (const NamedKey& k : KEYS)
        if (k.scancode == scancode)
            return k.name;
    // Not nullptr, so a caller can build a std::string from the result unchecked.
    return "";
}
