// The walk over the timetable up to a stage second, for a life that starts there.
#include "stage/passed_over.h"

#include <algorithm>

PassedOver pass_over(const SpawnEntry* script, std::int32_t second) {
    PassedOver passed{{}, 0};
    // An entry fires once the clock has passed its time, and never before the ones ahead of it.
    std::int32_t fired_at = 0;
    while (const SpawnEntry* entry = next_due_entry(script, &passed.cursor, second)) {
        fired_at = std::max(fired_at, entry->time + 1);
        passed.entries.push_back({*entry, fired_at});
    }
    return passed;
}
