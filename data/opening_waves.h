// The stage's opening waves: the timetable sends them first, so their members take the first
// enemy ids wave by wave, and the formation bonus pays for each wave destroyed to its last.
#pragma once

constexpr int OPENING_WAVES = 11;
constexpr int OPENING_WAVE_SIZE = 8;
