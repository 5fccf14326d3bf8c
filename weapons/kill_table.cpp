// Recording kills and starting the explosion of the destroyed enemy.
#include "weapons/kill_table.h"

#include "platform/sound_effect.h"
#include "platform/volumes.h"

void fill_kill_table(KillRecord* kill_table) {
    for (int id = 0; id < KILL_TABLE_ENTRIES; ++id) {
        kill_table[id].status = NOT_DESTROYED;
        kill_table[id].x = NOT_DESTROYED;
        kill_table[id].y = NOT_DESTROYED;
    }
}

void kill_enemy(KillRecord* kill_table, std::int32_t x, std::int32_t y, const SAMPLE* sample,
                GameState* state, Enemy* enemy) {
    if (!enemy->destructible)
        return;
    const std::int32_t serial = state->next_kill_serial++;
    // Ids past the table's end are destroyed all the same, without a record.
    if (enemy->id >= 0 && enemy->id < KILL_TABLE_ENTRIES)
        kill_table[enemy->id] = {DESTROYED, x, y, serial};
    start_explosion(enemy);
    if (sample)
        play_effect(sample, EFFECT_VOLUME);
}
