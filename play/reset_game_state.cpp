// Creating the game record and readying it for a new game or a new life.
#include "play/reset_game_state.h"

#include "data/flags.h"
#include "data/indexes.h"
#include "data/objects.h"
#include "platform/platform.h"

namespace {

// What a free capsule slot holds besides its marker.
constexpr std::int32_t NO_CAPSULE = -1;
constexpr std::int32_t NEW_GAME_LIVES = 2;
constexpr std::int32_t FIRST_STAGE = 1;
constexpr std::int32_t SPEED_CELL = 1;
constexpr std::int32_t SHIP_START_X = 20;

// The high score is left alone here; reset_game_state zeroes it only when it creates the record,
// so it lasts from one game to the next.
void start_game(GameState* s) {
    s->powerup_cursor = 0;
    s->lives = NEW_GAME_LIVES;
    s->score = 0;
    s->stage = FIRST_STAGE;
}

// A lost life takes every power-up away; a selected cell falls back to the first one.
void disarm(GameState* s) {
    // A cursor of 3 becomes 1, while 0 stays 0, so a player who had nothing selected gains
    // nothing.
    s->powerup_cursor = s->powerup_cursor > 0 ? SPEED_CELL : 0;
    s->plain_shot = YES;
    s->speed_level = 0;
    s->missile_level = 0;
    for (MissileSlot& m : s->missiles)
        m.active = FREE_MISSILE;
    s->double_shot = 0;
    s->laser_level = 0;
    for (LaserSlot& l : s->lasers)
        l.active = FREE_LASER;
    s->option_count = 0;
    for (std::int32_t& index : s->option_trail_index)
        index = NO_OPTION;
    s->shield = 0;
}

void place_ship(GameState* s, DATAFILE* datafile) {
    s->ship_sprite_level = bitmap_object(datafile, obj::SHIP_LEVEL);
    s->ship_sprite_up = bitmap_object(datafile, obj::SHIP_UP);
    s->ship_sprite_down = bitmap_object(datafile, obj::SHIP_DOWN);
    s->ship_x = SHIP_START_X;
    // The level picture must be fetched first, because its height centres the ship: on a 480-pixel
    // screen a ship 40 high starts at 240 - 20 = 220.
    s->ship_y = platform::screen_h() / 2 - s->ship_sprite_level->h / 2;
    for (ShotSlot& shot : s->shots) {
        shot.active = FREE_SHOT;
        shot.diagonal = 0;
    }
    s->death_countdown = 0;
    s->trail_cursor = 0;
    // Filling the whole trail with the starting place, after ship_x and ship_y are set, keeps
    // points of the previous life from being read again.
    for (TrailPoint& p : s->trail)
        p = {s->ship_x, s->ship_y};
}

void clear_the_sky(GameState* s) {
    for (CapsuleSlot& c : s->capsules)
        c = {FREE_CAPSULE, NO_CAPSULE, NO_CAPSULE};
    for (EnemyBullet& b : s->enemy_bullets)
        b.active = FREE_BULLET;
    s->next_enemy_id = 0;
    s->next_kill_serial = 0;
}

}  // namespace

GameState* reset_game_state(DATAFILE* datafile, GameState* state, bool new_game) {
    if (!state) {
        state = new GameState{};
        state->hiscore = 0;
        state->screenshot_number = 0;
    }
    if (new_game)
        start_game(state);
    // This runs after start_game and relies on it: the cursor is already 0 in a new game and stays
    // 0 here, while after a lost life it may still hold a selected cell.
    disarm(state);
    place_ship(state, datafile);
    clear_the_sky(state);
    return state;
}
