// The window's class and icon, by which a desktop ties the game's window to its menu entry.
#include "shell/window_identity.h"

#include <allegro.h>
#include <xalleg.h>

#include "shell/ship_icon.h"

// Allegro's X11 port gives this XPM data to every window it opens; the library defines it,
// but no header of its declares it.
extern "C" void* allegro_icon;

void identify_window() {
    allegro_icon = ship_icon_xpm;
    xwin_set_window_name(WINDOW_CLASS, WINDOW_CLASS);
}
