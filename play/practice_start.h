// A life that starts at a later stage second, for practice.
#pragma once

#include "play/level_loop.h"

// Stands the freshly started life at its practice second, when it has one: the entries
// before it passed over, their switches thrown and their enemies not sent, the terrain
// where it would have scrolled to, the sound the switches leave and the stage clock there.
void start_at_practice_second(LevelLoop* loop);
