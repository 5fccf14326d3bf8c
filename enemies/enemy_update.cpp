// The enemy pass of each frame: explosions, each type's behaviour, the obstacle boxes moving
// with the landscape and the freeing of finished records.
#include "enemies/enemy_update.h"

#include "data/indexes.h"
#include "data/kinds.h"
#include "data/objects.h"
#include "enemies/boss.h"
#include "enemies/columns.h"
#include "enemies/enemy_pass.h"
#include "enemies/free_flyers.h"
#include "enemies/hatches.h"
#include "enemies/hoppers.h"
#include "enemies/rocks.h"
#include "enemies/turrets.h"
#include "enemies/walkers.h"
#include "ticks/ticks.h"

namespace {

// Explosion pictures by how far the countdown from EXPLOSION_START has come.
BITMAP* explosion_picture(std::int32_t id, DATAFILE* d) {
    if (id < -7)
        return bitmap_object(d, obj::ENEMY_BLAST_1);
    if (id < -5)
        return bitmap_object(d, obj::ENEMY_BLAST_2);
    if (id < -3)
        return bitmap_object(d, obj::ENEMY_BLAST_3);
    return bitmap_object(d, obj::ENEMY_BLAST_4);
}

// An explosion shows its pictures for seven steps of a sixtieth of a second each, by the enemy
// clock, about 117 ms in all, then the record is freed. The kill comes earlier in the frame
// than the pass, so the pass of the kill starts the clock and shows the first picture.
constexpr std::int32_t EXPLOSION_STEPS = 7;
constexpr std::int32_t EXPLOSION_STEPS_PER_SECOND = 60;
constexpr std::int32_t ENEMY_TICKS_PER_SECOND = 200;

void explosion_step(Enemy* e, std::int32_t t, DATAFILE* d) {
    // In steps times ticks a second: what is short of a whole step waits for the next pass.
    std::int32_t& clock = e->work[EXPLOSION_CLOCK];
    clock = clock == NOT_SET_UP ? 0 : clock + t * EXPLOSION_STEPS_PER_SECOND;
    e->id += clock / ENEMY_TICKS_PER_SECOND;
    clock %= ENEMY_TICKS_PER_SECOND;
    if (e->id >= EXPLOSION_START + EXPLOSION_STEPS) {
        e->id = FINISHED;
        return;
    }
    e->sprite = explosion_picture(e->id, d);
}

void behave(Enemy* e, const EnemyPass& pass) {
    using namespace enemy_type;
    switch (e->type) {
        case RISING_LOOPER:
        case DIVING_LOOPER:
            behave_looper(e, pass);
            break;
        case HOMING_FLYER:
            behave_homing_flyer(e, pass);
            break;
        case BOBBER:
            behave_bobber(e, pass);
            break;
        case CEILING_TURRET:
        case FLOOR_TURRET:
            behave_turret(e, pass);
            break;
        case CARRIER_FLOOR_WALKER:
        case FLOOR_WALKER:
        case CEILING_WALKER:
        case CARRIER_CEILING_WALKER:
            behave_walker(e, pass);
            break;
        case FLOOR_HATCH:
        case CEILING_HATCH:
            behave_hatch(e, pass);
            break;
        case RISING_HATCH_FLIER:
        case DIVING_HATCH_FLIER:
            behave_hatch_flier(e, pass);
            break;
        case HOPPER:
            behave_hopper(e, pass);
            break;
        case ROCK_SPAWNER:
            behave_rock_spawner(e, pass);
            break;
        case ROCK:
            behave_rock(e, pass);
            break;
        case BOSS:
            behave_boss(e, pass);
            break;
        case BOSS_SHOT:
            behave_boss_shot(e, pass);
            break;
        case COLUMN_TOP:
        case COLUMN_MIDDLE:
        case COLUMN_BASE:
        case HANGING_PIECE:
        case FLIPPED_TOP:
        case FLIPPED_MIDDLE:
        case FLIPPED_BASE:
            behave_column_piece(e, pass);
            break;
        default:
            break;
    }
}

void move_obstacle_boxes(GameState* state, std::int32_t scroll_step) {
    for (ObstacleBox& box : state->obstacle_boxes) {
        if (box.x == FREE_BOX)
            continue;
        box.x -= scroll_step;
        if (box.x < 0)
            box.x = FREE_BOX;
    }
}

}  // namespace

Enemy* update_enemies(Enemy* enemies, GameState* state, DATAFILE* datafile,
                      std::int32_t scroll_step) {
    const EnemyPass pass{.state = state,
                         .datafile = datafile,
                         .enemy_clock = enemy_ticks,
                         .scroll_step = scroll_step};
    // Records spawned during the walk are appended, so the walk reaches them too.
    for (Enemy* e = enemies; e; e = e->next) {
        if (e->id < 0)
            explosion_step(e, pass.enemy_clock, datafile);
        else
            behave(e, pass);
    }
    move_obstacle_boxes(state, scroll_step);
    enemy_ticks = 0;
    return free_dead_enemies(enemies);
}
