// The painters of the code-drawn pictures, one per datafile picture.
#pragma once

#include <allegro.h>

namespace pictures {

// Sizes the screens are laid out for.
constexpr int TITLE_LOGO_W = 512;
constexpr int TITLE_LOGO_H = 96;
constexpr int SUBPICTURE_W = 512;
constexpr int SUBPICTURE_H = 64;
constexpr int MENU_LOGO_W = 400;
constexpr int MENU_LOGO_H = 120;
constexpr int ATTRACT_W = 400;
constexpr int ATTRACT_H = 300;
constexpr int PANEL_W = 800;
constexpr int PANEL_H = 48;
constexpr int BAR_H = 22;

BITMAP* attract_picture(const RGB* palette);
BITMAP* title_logo(const RGB* palette);
BITMAP* title_subpicture(const RGB* palette);
BITMAP* menu_logo(const RGB* palette);
BITMAP* hud_panel(const RGB* palette);
BITMAP* bar_taken(const RGB* palette);
BITMAP* bar_at_limit(const RGB* palette);
BITMAP* bar_buyable(const RGB* palette);

}  // namespace pictures
