// Whether the game's window has lost the focus since play last looked, for focus_pause.
#pragma once

// Allegro's switch-out callback: notes the loss, from whichever thread the library calls it.
void note_focus_lost();
// A loss noted and not yet forgotten; while it stands, the pause control counts as held.
bool focus_lost();
// A new life, or a pause that has just ended, starts with none.
void forget_focus_lost();
