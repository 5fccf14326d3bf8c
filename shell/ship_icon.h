// The window's icon: XPM data that the build makes from the ship sprite's source, grown on a
// transparent square as the desktop icons are (shell/ship_icon.cmake).
#pragma once

extern const char* ship_icon_xpm[];
