// The cycle of the whole run: title menu, new game, lives, back to the title.
#pragma once

#include <allegro.h>

#include "play/frame_feed.h"
#include "play/level_loop.h"

// Runs title and games until the player quits from the menu or a stopping signal comes. With
// `record_path`, the first game is recorded there.
void main_cycle(DATAFILE* datafile, const LifeOptions& options = {},
                const char* record_path = nullptr);
// The header of a game about to be recorded: this build's version, the digest of the datafile
// at `datafile_path`, the practice second, the draws of rand() made so far and the hi-score
// the game starts with.
Recording recording_header(const char* datafile_path, std::int32_t practice_second = NO_PRACTICE,
                           std::int32_t hiscore = 0);
// Plays the recorded game in `feed` back, with no title before it, to its end or until the
// viewer leaves; the lives that did not end as recorded are left in the feed.
void replay_game(DATAFILE* datafile, FrameFeed* feed);
