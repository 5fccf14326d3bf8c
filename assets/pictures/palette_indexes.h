// Palette indexes the drawn pictures paint with; they follow palette/vexilor.gpl.
#pragma once

namespace pal {

constexpr int TRANSPARENT = 0;
constexpr int BLACK = 1;
constexpr int WHITE = 2;
constexpr int TEXT_WHITE = 3;
constexpr int BLUE = 4;
constexpr int LASER_BLUE = 5;
constexpr int OUTLINE = 6;
constexpr int OUTLINE_WARM = 7;

// First index of each ramp; shade k of a ramp is FIRST + k, darkest first.
constexpr int GREY = 8;
constexpr int STEEL = 16;
constexpr int HULL = 24;
constexpr int RED = 32;
constexpr int FIRE = 40;
constexpr int ENERGY = 48;
constexpr int PLASMA = 56;
constexpr int ROCK = 64;
constexpr int CAVE = 72;
constexpr int LEAF = 80;
constexpr int MOSS = 88;
constexpr int FLESH = 96;
constexpr int CARAPACE = 104;
constexpr int GOLD = 112;
constexpr int AMBER = 120;
constexpr int NIGHT = 128;
constexpr int DUSK = 144;
constexpr int DEEP = 160;
constexpr int SEA = 176;
constexpr int HUE = 192;
constexpr int RAMP_SHADES = 8;
constexpr int GRADIENT_SHADES = 16;

}  // namespace pal
