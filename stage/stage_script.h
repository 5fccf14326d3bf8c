// The stage timetable: enemy spawns and level switches, each due at a stage second.
#pragma once

#include <allegro.h>

#include <cstdint>

// kind above 0 spawns that enemy type at (x, y); -1 ends the script; -5 to -14 throw a
// level switch; any other kind does nothing. The entry falls due once time < stage_seconds.
struct SpawnEntry {
    std::int32_t kind, x, y, time;
};

constexpr int STAGE_SCRIPT_ENTRIES = 1000;
constexpr std::int32_t SCRIPT_END = -1;
// The cursor of a script that has been read to its end.
constexpr std::int32_t SCRIPT_FINISHED = -1;

// Fills entries 0 to 204 of the stage 1 timetable from the screen size and the sizes of the
// datafile's bitmaps.
void build_stage_script(SpawnEntry* script, DATAFILE* datafile);

// The greatest time of any entry of the stage 1 timetable: the boss's second.
std::int32_t last_entry_time();

// The entry at *cursor if it is due at stage second `now`, with the cursor moved past it;
// nullptr when nothing is due. The end marker and the last of the 1000 entries leave the
// cursor at SCRIPT_FINISHED, after which nothing is ever due.
const SpawnEntry* next_due_entry(const SpawnEntry* script, std::int32_t* cursor, std::int32_t now);
