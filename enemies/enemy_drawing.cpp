// The drawing rule of enemies, from run-length copies of their pictures where a flip will do.
#include "enemies/enemy_drawing.h"

#include "data/angles.h"
#include "data/indexes.h"
#include "data/objects.h"

namespace {

// Every picture the enemy records are given: the type table's, their animations', the
// explosion's and the boss's shot.
constexpr int ENEMY_PICTURES[] = {
    obj::BOSS_SHOT,     obj::BOSS,          obj::ENEMY_BLAST_1,
    obj::ENEMY_BLAST_2, obj::ENEMY_BLAST_3, obj::ENEMY_BLAST_4,
};
constexpr int FIRST_FIGURE = obj::LOOPER;
constexpr int LAST_FIGURE = obj::COLUMN_HANGING;

void draw_flipped(BITMAP* buffer, BITMAP* picture, Flip flip, int x, int y) {
    switch (flip) {
        case Flip::UPRIGHT:
            draw_sprite(buffer, picture, x, y);
            break;
        case Flip::MIRRORED:
            draw_sprite_h_flip(buffer, picture, x, y);
            break;
        case Flip::HALF_TURNED:
            draw_sprite_vh_flip(buffer, picture, x, y);
            break;
        case Flip::UPSIDE_DOWN:
            draw_sprite_v_flip(buffer, picture, x, y);
            break;
    }
}

RLE_SPRITE* runs_of(BITMAP* picture, Flip flip) {
    BITMAP* flipped = create_bitmap_ex(bitmap_color_depth(picture), picture->w, picture->h);
    clear_to_color(flipped, bitmap_mask_color(flipped));
    draw_flipped(flipped, picture, flip, 0, 0);
    RLE_SPRITE* runs = get_rle_sprite(flipped);
    destroy_bitmap(flipped);
    return runs;
}

// A half turn lands every pixel where the flips put it: turned over, the mirror of a picture
// is the picture upside down.
bool flip_will_do(const Enemy* e) {
    return e->angle == 0 || e->angle == HALF_TURN;
}

Flip flip_of(const Enemy* e) {
    if (e->angle == 0)
        return e->mirrored ? Flip::MIRRORED : Flip::UPRIGHT;
    return e->mirrored ? Flip::UPSIDE_DOWN : Flip::HALF_TURNED;
}

// A mirrored enemy is mirrored left-right, then turned by its angle. The library's flipped
// rotation flips upside down, and a mirror is that flip turned by half a turn more; the library
// does not add that half turn itself.
void draw_turned(BITMAP* buffer, const Enemy* e) {
    if (e->mirrored)
        rotate_sprite_v_flip(buffer, e->sprite, e->x, e->y, itofix(e->angle + HALF_TURN));
    else
        rotate_sprite(buffer, e->sprite, e->x, e->y, itofix(e->angle));
}

void draw_enemy(const Enemy* e, const EnemyRuns& runs, BITMAP* buffer) {
    if (!flip_will_do(e)) {
        draw_turned(buffer, e);
        return;
    }
    const auto found = runs.find(e->sprite);
    if (found == runs.end())
        draw_flipped(buffer, e->sprite, flip_of(e), e->x, e->y);
    else
        draw_rle_sprite(buffer, found->second[static_cast<std::size_t>(flip_of(e))], e->x, e->y);
}

}  // namespace

void add_picture_runs(EnemyRuns* runs, BITMAP* picture) {
    (*runs)[picture] = {runs_of(picture, Flip::UPRIGHT), runs_of(picture, Flip::MIRRORED),
                        runs_of(picture, Flip::HALF_TURNED), runs_of(picture, Flip::UPSIDE_DOWN)};
}

EnemyRuns make_enemy_runs(DATAFILE* datafile) {
    EnemyRuns runs;
    for (int index : ENEMY_PICTURES)
        add_picture_runs(&runs, bitmap_object(datafile, index));
    for (int index = FIRST_FIGURE; index <= LAST_FIGURE; ++index)
        add_picture_runs(&runs, bitmap_object(datafile, index));
    return runs;
}

void free_enemy_runs(EnemyRuns* runs) {
    for (auto& [picture, made] : *runs)
        for (RLE_SPRITE* r : made)
            destroy_rle_sprite(r);
    runs->clear();
}

void draw_enemies(const Enemy* enemies, const EnemyRuns& runs, BITMAP* buffer) {
    for (const Enemy* e = enemies; e; e = e->next)
        if (e->sprite)
            draw_enemy(e, runs, buffer);
}
