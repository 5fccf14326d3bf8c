// Throwing the level switches named by script entries.
#include "play/level_switches.h"

#include "data/flags.h"

// Each case writes one flag and leaves the others alone, so throwing the same switch again changes
// nothing more. Only the two halts have kinds that clear them. The fades, the strip and the row
// are only raised here; an ending kind leaves its terrain on, and update_terrain later lowers both
// flags together.
void throw_switch(LevelSwitches* s, std::int32_t kind) {
    switch (kind) {
        case switch_kind::MUSIC_FADE:
            s->music_fading = YES;
            break;
        case switch_kind::STRIP_ON:
            s->strip_on = YES;
            break;
        case switch_kind::ROW_ON:
            s->row_on = YES;
            break;
        case switch_kind::EFFECTS_FADE:
            s->effects_fading = YES;
            break;
        case switch_kind::STRIP_ENDING:
            s->strip_ending = YES;
            break;
        case switch_kind::ROW_ENDING:
            s->row_ending = YES;
            break;
        case switch_kind::HALT_ON:
            s->scroll_halt = YES;
            break;
        case switch_kind::HALT_OFF:
            s->scroll_halt = NO;
            break;
        case switch_kind::STARS_HALT_ON:
            s->stars_halt = YES;
            break;
        case switch_kind::STARS_HALT_OFF:
            s->stars_halt = NO;
            break;
        default:
            break;
    }
}
