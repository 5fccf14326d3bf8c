// Ending at once, in one line, when the X server goes away under the game.
#pragma once

// After allegro_init has opened the display: a lost connection to it (the session ended, the
// server killed) ends the program there and then, with status 1 and one line on standard
// error, or by the stopping signal if one came first; no file is left half-written.
void end_at_once_when_display_lost();

// What must still be saved when the display is lost (a game being recorded), or nullptr. It
// runs on whichever thread found the connection gone, before the program ends.
void save_when_display_lost(void (*save)());
