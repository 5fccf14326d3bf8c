// The window's class and icon, by which a desktop ties the game's window to its menu entry.
#pragma once

// The class the desktop entry's StartupWMClass names, as both parts of WM_CLASS.
inline constexpr const char* WINDOW_CLASS = "vexilor";

// After allegro_init and before the screen mode is set, when Allegro's X11 port opens the
// window.
void identify_window();
