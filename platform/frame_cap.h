// The opt-in frame cap: at most frame_limit frames a second in every screen, resting between
// them; 0, the default, leaves every loop running flat out.
#pragma once

#include <allegro.h>

#include <string>

// Above this a cap would rest less than a millisecond a frame.
constexpr int MAX_FRAME_LIMIT = 1000;

struct FrameLimitSetting {
    int frames_per_second = 0;
    // Empty, or the one line that says why the value given was not taken.
    std::string complaint;
};

// frame_limit in the [vexilor] section of the configuration: a whole number from 0 to
// MAX_FRAME_LIMIT, 0 when unset; anything else is 0 with a complaint.
FrameLimitSetting read_frame_limit();
// Reads the setting, says on standard error why a bad one was refused, and applies it.
void load_frame_limit();

void set_frame_limit(int frames_per_second);
int frame_limit();

// Called once a frame, right after it is shown: under a cap, rests until the next frame is
// due. A frame later than that starts the count afresh rather than hurrying to catch up.
void rest_until_next_frame();
// Shows a finished frame, then rests as above: every screen's frame goes through here.
void show_frame(BITMAP* frame);
