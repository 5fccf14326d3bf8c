// The title screen: logo slide and jingle, the mode menu, and the attract screen.
#pragma once

#include <allegro.h>

constexpr int MENU_QUIT = -1;
constexpr int MENU_ONE_PLAYER = 1;
constexpr int MENU_TWO_PLAYERS = 2;

// Shows the intro, then the menu until Space (returns the selected line), or F12 or a
// stopping signal (MENU_QUIT).
int title_menu(DATAFILE* datafile);
