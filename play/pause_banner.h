// The banner a paused game may show: PAUSA, large, in a box over the middle of the frame.
#pragma once

#include <allegro.h>

// Where the box stands on an 800x600 frame.
struct BannerBox {
    int x;
    int y;
    int w;
    int h;
};

BannerBox pause_banner_box();
// Draws the banner over `frame`, and nothing outside its box.
void draw_pause_banner(BITMAP* frame);
