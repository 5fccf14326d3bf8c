// The game-over screen of a kept hi-score table: the score, the ten best, and three initials
// asked for a score that makes the table.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>

#include "data/game_state.h"
#include "play/hiscore_table.h"

// Initials being entered: typed, or stepped with up and down and taken with fire.
struct InitialsEntry {
    std::string letters = "AAA";
    int cursor = 0;
    bool done = false;
};
void enter_initials_press(InitialsEntry* entry, int scancode);

// Before a game: the record shown in the HUD is raised to the best of the kept table; the
// game record is made here when there is none yet.
GameState* raise_to_kept_best(DATAFILE* datafile, GameState* state);

// After the last ship: shows `score` and the table, takes initials when the score makes it
// and keeps the entry, then waits for a press (or a while) before the title comes back.
// A stopping signal leaves at once, keeping nothing.
void game_over_screen(DATAFILE* datafile, std::int32_t score);
