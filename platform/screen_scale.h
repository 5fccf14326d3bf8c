// How the game's 800x600 frame sits on a screen of whole-number scale: the largest scale a
// screen holds, where the frame goes on it, and the drawing that grows it there.
#pragma once

#include <allegro.h>

// The game's own picture, whatever the screen.
constexpr int GAME_WIDTH = 800;
constexpr int GAME_HEIGHT = 600;
// The scale the game always had: the screen is the frame.
constexpr int NATIVE_SCALE = 1;
// A scale of 0 asks for the largest that fits.
constexpr int LARGEST_SCALE = 0;
// Far past any display made.
constexpr int MAX_SCALE = 32;

// The largest whole scale whose picture a screen of that size holds; 1 when even the game's
// own size does not fit, since the game is never drawn smaller.
int largest_scale(int screen_w, int screen_h);

struct ScaleChoice {
    int scale;
    // The scale asked for was more than the desktop holds.
    bool too_large;
};

// The scale to play at for one asked for (LARGEST_SCALE or 1 to MAX_SCALE) on a desktop of
// that size: the asked one, never more than the desktop holds.
ScaleChoice choose_scale(int asked, int desktop_w, int desktop_h);

// Where the grown frame lands on a screen: `scale` at most, centred.
struct ScreenFit {
    int scale;
    int x;
    int y;
};

// The fit of a scale on a screen of that size: as large as asked but no larger than the
// screen holds, centred, the rest of the screen the border.
ScreenFit fit_on_screen(int scale, int screen_w, int screen_h);

// A memory bitmap for draw_scaled to grow frames in: 8-bit, the game's size times `scale`.
BITMAP* create_grown_bitmap(int scale);

// Draws the 8-bit memory frame onto `target` as `fit` places it, every pixel an exact
// scale x scale block, and the border around it black; `grown` (create_grown_bitmap of
// fit.scale) holds the grown picture on the way.
void draw_scaled(BITMAP* frame, BITMAP* grown, BITMAP* target, const ScreenFit& fit);
