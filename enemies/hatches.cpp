// Hatches release a flier every 50 pixels of scroll after the first 175 on screen; a flier
// climbs or dives to the ship's height and then flies left, faster than the landscape.
#include "enemies/hatches.h"

#include "data/angles.h"
#include "data/indexes.h"
#include "data/kinds.h"
#include "enemies/behaviour_kit.h"
#include "platform/platform.h"

namespace {

// Indexes into the hatch's work words; the flier's enum below reuses the same numbers for other
// meanings, so a word must be read by the record's type.
enum HatchWork { SCROLLED_ON_SCREEN, UNDAMAGED, RELEASED };
// The undamaged-look word counts 1 for yes.
constexpr std::int32_t LOOKS_UNDAMAGED = 1;
constexpr std::int32_t LOOKS_DAMAGED = 0;
constexpr std::int32_t DAMAGED_HP = 10;
constexpr std::int32_t FLIERS = 6;
constexpr std::int32_t FIRST_RELEASE = 175;
constexpr std::int32_t RELEASE_SPACING = 50;

void release_flier(Enemy* e, const EnemyPass& pass) {
    // Centres the flier on the hatch's current picture. From a floor hatch it starts level with
    // the hatch's top; from a ceiling hatch their bottom edges line up.
    const std::int32_t x = e->x + e->sprite->w / 2 - width_of(pass, obj::HATCH_FLIER_1) / 2;
    if (e->type == enemy_type::FLOOR_HATCH)
        release(e, enemy_type::RISING_HATCH_FLIER, x, e->y, pass);
    else
        release(e, enemy_type::DIVING_HATCH_FLIER, x,
                e->y + e->sprite->h - height_of(pass, obj::HATCH_FLIER_1), pass);
}

// The threshold grows with the count already released: more than 175 pixels for the first flier,
// 225 for the second, up to 425 for the sixth, after which none is due.
bool release_due(const Enemy* e) {
    const std::int32_t k = e->work[RELEASED];
    return k < FLIERS && e->work[SCROLLED_ON_SCREEN] > FIRST_RELEASE + RELEASE_SPACING * k;
}

enum FlierPhase : std::int32_t { TO_THE_SHIPS_HEIGHT, FLYING_LEFT };
enum FlierWork { SET_UP, ANIMATION_DISTANCE, ANIMATION_PICTURE };
constexpr std::int32_t ANIMATION_STEP = 20;

// The flier's wing beat: a picture and whether it is shown turned over.
struct WingPicture {
    int picture;
    std::int32_t angle;
};

// Entries run in the order shown and wrap from the last to the first.
const WingPicture WING_BEAT[] = {
    {obj::HATCH_FLIER_2, 0},         {obj::HATCH_FLIER_3, 0},
    {obj::HATCH_FLIER_4, 0},         {obj::HATCH_FLIER_4, HALF_TURN},
    {obj::HATCH_FLIER_3, HALF_TURN}, {obj::HATCH_FLIER_2, HALF_TURN},
    {obj::HATCH_FLIER_1, HALF_TURN}, {obj::HATCH_FLIER_1, 0},
};
constexpr std::int32_t WING_BEAT_LENGTH = sizeof WING_BEAT / sizeof WING_BEAT[0];

bool rising(const Enemy* e) {
    return e->type == enemy_type::RISING_HATCH_FLIER;
}

// Strict on both sides, so a ship at exactly the flier's height is not ahead and the flier goes
// left at once.
bool ship_ahead(const Enemy* e, const GameState* state) {
    return rising(e) ? state->ship_y < e->y : state->ship_y > e->y;
}

// The ship's height is read anew each pass, so a moving ship shifts the goal. The flier isn't
// snapped to it: with a scroll step of 3 it moves 6 pixels and may end up to 5 past, then keeps
// that height.
void reach_the_ships_height(Enemy* e, const EnemyPass& pass) {
    const std::int32_t ship_y = pass.state->ship_y;
    if (rising(e)) {
        e->y -= 2 * pass.scroll_step;
        if (e->y <= ship_y)
            e->phase = FLYING_LEFT;
    } else {
        e->y += 2 * pass.scroll_step;
        if (e->y >= ship_y)
            e->phase = FLYING_LEFT;
    }
}

// The distance restarts at 0, dropping any excess: with a scroll step of 3 the picture changes at
// 21 pixels, every seventh pass.
void beat_wings(Enemy* e, const EnemyPass& pass) {
    const WingPicture& next = WING_BEAT[e->work[ANIMATION_PICTURE]];
    e->sprite = picture(pass, next.picture);
    e->angle = next.angle;
    e->work[ANIMATION_DISTANCE] = 0;
    e->work[ANIMATION_PICTURE] = (e->work[ANIMATION_PICTURE] + 1) % WING_BEAT_LENGTH;
}

}  // namespace

void behave_hatch(Enemy* e, const EnemyPass& pass) {
    if (first_time(e)) {
        e->work[UNDAMAGED] = LOOKS_UNDAMAGED;
        e->work[SCROLLED_ON_SCREEN] = 0;
        e->work[RELEASED] = 0;
    }
    e->x -= pass.scroll_step;
    if (e->x < platform::screen_w())
        e->work[SCROLLED_ON_SCREEN] += pass.scroll_step;
    // The flag lets the damaged picture be set just once.
    if (e->work[UNDAMAGED] == LOOKS_UNDAMAGED && e->hp <= DAMAGED_HP) {
        e->sprite = picture(pass, obj::HATCH_DAMAGED);
        e->work[UNDAMAGED] = LOOKS_DAMAGED;
    }
    // One release at most per pass; a large scroll step leaves the rest to later passes.
    if (release_due(e)) {
        release_flier(e, pass);
        e->work[RELEASED] += 1;
    }
    leave_on_the_left(e);
}

void behave_hatch_flier(Enemy* e, const EnemyPass& pass) {
    if (first_time(e)) {
        e->work[SET_UP] = 0;
        e->work[ANIMATION_DISTANCE] = 0;
        e->work[ANIMATION_PICTURE] = 0;
        e->phase = ship_ahead(e, pass.state) ? TO_THE_SHIPS_HEIGHT : FLYING_LEFT;
    }
    // Added to the extra two steps below, this makes three scroll steps a pass in level flight,
    // against one while climbing or diving.
    e->x -= pass.scroll_step;
    e->work[ANIMATION_DISTANCE] += pass.scroll_step;
    if (e->phase == TO_THE_SHIPS_HEIGHT)
        reach_the_ships_height(e, pass);
    else
        e->x -= 2 * pass.scroll_step;
    if (e->work[ANIMATION_DISTANCE] > ANIMATION_STEP)
        beat_wings(e, pass);
    leave_on_the_left(e);
}
