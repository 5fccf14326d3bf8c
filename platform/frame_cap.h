// The opt-in frame cap: at most frame_limit frames a second in every screen, resting between
// them; 0, the default, leaves every loop running flat out.
#pragma once

#include <allegro.h>

// Above this a cap would rest less than a millisecond a frame.
constexpr int MAX_FRAME_LIMIT = 1000;

void set_frame_limit(int frames_per_second);
int frame_limit();

// Called once a frame, right after it is shown: under a cap, rests until the next frame is
// due. A frame later than that starts the count afresh rather than hurrying to catch up.
void rest_until_next_frame();
// Shows a finished frame, then rests as above: every screen's frame goes through here.
void show_frame(BITMAP* frame);
