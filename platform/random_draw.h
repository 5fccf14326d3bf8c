// The game's one source of chance: the C library's rand(), never seeded, its draws counted so
// that a replay can draw on from where the recorded game stood.
#pragma once

#include <cstdint>

// One rand().
int draw_random();
// The draws made so far in this run.
std::int64_t random_draws();
// Puts the sequence where it stands after `draws` draws from the start of a run: drawing on
// when it stands before that, else from the start again (the library's own unseeded start).
void draw_on_to(std::int64_t draws);
