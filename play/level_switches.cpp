// Throwing the level switches named by script entries.
#include "play/level_switches.h"

namespace {
constexpr std::int32_t ON = -1;
constexpr std::int32_t OFF = 0;
}  // namespace

void throw_switch(LevelSwitches* s, std::int32_t kind) {
    switch (kind) {
        case switch_kind::MUSIC_FADE:
            s->music_fading = ON;
            break;
        case switch_kind::STRIP_ON:
            s->strip_on = ON;
            break;
        case switch_kind::ROW_ON:
            s->row_on = ON;
            break;
        case switch_kind::EFFECTS_FADE:
            s->effects_fading = ON;
            break;
        case switch_kind::STRIP_ENDING:
            s->strip_ending = ON;
            break;
        case switch_kind::ROW_ENDING:
            s->row_ending = ON;
            break;
        case switch_kind::HALT_ON:
            s->scroll_halt = ON;
            break;
        case switch_kind::HALT_OFF:
            s->scroll_halt = OFF;
            break;
        case switch_kind::STARS_HALT_ON:
            s->stars_halt = ON;
            break;
        case switch_kind::STARS_HALT_OFF:
            s->stars_halt = OFF;
            break;
        default:
            break;
    }
}
