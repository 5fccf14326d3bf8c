// The timetable's entries that a life started at a later stage second passes over.
#pragma once

#include <cstdint>
#include <vector>

#include "stage/stage_script.h"

// An entry passed over, and the reading of the stage clock it would have fired at in a life
// played from 0.
struct PassedEntry {
    SpawnEntry entry;
    std::int32_t fired_at;
};

struct PassedOver {
    // In firing order.
    std::vector<PassedEntry> entries;
    // Where the reading goes on from: the first entry still to come, or SCRIPT_FINISHED.
    std::int32_t cursor;
};

// The entries that have fired by the time the stage clock reads `second`, read as the level
// loop reads them: those with a time below it, and the ones that follow them at once.
PassedOver pass_over(const SpawnEntry* script, std::int32_t second);
