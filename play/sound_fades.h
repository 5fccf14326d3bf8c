// The sound of a life as the switches change it: the two fades and the halt's tune.
#pragma once

#include "play/level_loop.h"

// One frame of the effects' fade-in, the first one silencing what was started unheard.
void fade_in_effects(LevelLoop* loop);
// The effects at full volume, their fade over.
void end_effects_fade(LevelLoop* loop);

// One frame of the stage tune's fade-out, which ends in the second tune.
void fade_out_music(LevelLoop* loop);
// The music at full volume in the second tune, its fade over.
void end_music_fade(LevelLoop* loop);

// The halt's tune in place of whatever plays, once a life.
void start_halt_tune(LevelLoop* loop);
