// How every sound effect of the game is started.
#pragma once

#include <allegro.h>

// Plays `sample` once at `volume`, centred, at its recorded pitch.
void play_effect(const SAMPLE* sample, int volume);
