// Turrets: carried by the landscape, aimed by picture, firing every 300 pixels of scroll.
#include "enemies/turrets.h"

#include "data/indexes.h"
#include "data/kinds.h"
#include "enemies/behaviour_kit.h"
#include "enemies/enemy_bullets.h"
#include "platform/platform.h"

namespace {

// The one work word: scroll distance since the last shot.
constexpr int SCROLLED = 0;
constexpr std::int32_t FIRE_DISTANCE = 300;
// Within this of a diagonal the turret shows its diagonal picture.
constexpr std::int32_t DIAGONAL_MARGIN = 100;
constexpr std::int32_t FACING_THE_SHIP = 1;

// Unmirrored, a ceiling turret faces left and a floor turret, turned over, faces right.
bool would_face_away_from_ship(const Enemy* e, const GameState* state) {
    if (e->type == enemy_type::CEILING_TURRET)
        return state->ship_x > e->x;
    return state->ship_x < e->x;
}

int aim_picture(const Enemy* e, const GameState* state) {
    const std::int32_t dx = distance(state->ship_x, e->x);
    const std::int32_t dy = distance(state->ship_y, e->y);
    if (distance(dx, dy) < DIAGONAL_MARGIN)
        return obj::TURRET_DIAGONAL;
    return dx < dy ? obj::TURRET_STEEP : obj::TURRET_FLAT;
}

// A floor turret stands on its bottom edge, so a picture of another height moves its top.
void show(Enemy* e, BITMAP* next) {
    if (e->type == enemy_type::FLOOR_TURRET)
        e->y += e->sprite->h - next->h;
    e->sprite = next;
}

void fire(Enemy* e, GameState* state) {
    const std::int32_t muzzle_y =
        e->type == enemy_type::CEILING_TURRET ? e->y + e->sprite->h : e->y;
    fire_enemy_bullet(state, e->x + e->sprite->w / 2, muzzle_y);
}

}  // namespace

void behave_turret(Enemy* e, const EnemyPass& pass) {
    e->x -= pass.scroll_step;
    if (e->x < platform::screen_w())
        e->work[SCROLLED] += pass.scroll_step;
    e->mirrored = would_face_away_from_ship(e, pass.state) ? FACING_THE_SHIP : 0;
    show(e, picture(pass, aim_picture(e, pass.state)));
    if (e->work[SCROLLED] > FIRE_DISTANCE) {
        e->work[SCROLLED] = 0;
        fire(e, pass.state);
    }
    leave_on_the_left(e);
}
