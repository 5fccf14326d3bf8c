// The cycle of the whole run: title menu, new game, lives, back to the title.
#pragma once

#include <allegro.h>

#include "play/frame_feed.h"
#include "play/level_loop.h"

// Runs title and games until the player quits from the menu or a stopping signal comes. With
// `record_path`, the first game is recorded there.
void main_cycle(DATAFILE* datafile, const LifeOptions& options = {},
                const char* record_path = nullptr);
// Plays the recorded game in `feed` back, with no title before it, to its end or until the
// viewer leaves; the lives that did not end as recorded are left in the feed.
void replay_game(DATAFILE* datafile, FrameFeed* feed);
