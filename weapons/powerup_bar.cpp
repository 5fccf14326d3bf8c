// The bar's cursor, the purchase of each power-up and the drawing of the cells.
#include "weapons/powerup_bar.h"

#include "data/flags.h"
#include "data/indexes.h"
#include "data/objects.h"
#include "platform/platform.h"
#include "ticks/ticks.h"
#include "weapons/ship_speed.h"
#include "weapons/trail.h"

namespace {

constexpr std::int32_t TOP_MISSILE_LEVEL = 2;
constexpr std::int32_t TOP_LASER_LEVEL = 2;
constexpr std::int32_t FRESH_SHIELD = 10;
constexpr std::int32_t KEY_REPEAT_TICKS = 50;
constexpr int CELL_W = 100;
constexpr int CELL_H = 22;

// The limits that keep buy, which checks nothing itself, within range. A cell outside the bar,
// NONE included, counts as not at its limit, so callers test the range themselves.
bool at_limit(const GameState* s, std::int32_t cell) {
    switch (cell) {
        case powerup_cell::SPEED:
            return s->speed_level >= TOP_SPEED_LEVEL;
        case powerup_cell::MISSILE:
            return s->missile_level == TOP_MISSILE_LEVEL;
        case powerup_cell::DOUBLE:
            return s->double_shot != 0;
        case powerup_cell::LASER:
            return s->laser_level == TOP_LASER_LEVEL;
        case powerup_cell::OPTION:
            return s->option_count == MAX_OPTIONS;
        // Any strength left blocks the purchase, so a worn shield cannot be topped up, only
        // replaced once it is gone.
        case powerup_cell::SHIELD:
            return s->shield != 0;
    }
    return false;
}

// The source picture is laid out like the whole bar, so the same x serves for reading and writing:
// cell 1 covers x 100 to 199, cell 6 covers 600 to 699.
void blit_cell(DATAFILE* d, int picture, BITMAP* buffer, std::int32_t cell) {
    BITMAP* source = bitmap_object(d, picture);
    const int top = platform::screen_h() - bitmap_object(d, obj::HUD_PANEL)->h;
    blit(source, buffer, CELL_W * cell, 0, CELL_W * cell, top, CELL_W, CELL_H);
}

// The ship and its trail move faster from the next tick on.
void speed_up(GameState* s) {
    // The level goes up first because the period is looked up from it: from level 0 to 1 the
    // ticker goes from 20 to 17 ms. Past the top level the lookup would give -1, which at_limit
    // prevents.
    s->speed_level += 1;
    platform::remove_int(trail_ticker);
    platform::install_int_ex(trail_ticker, MSEC_TO_TIMER(ship_speed_period(s->speed_level)));
}

// Exactly one main gun is in force: the double takes the laser away, the laser the double.
void buy(GameState* s, std::int32_t cell) {
    switch (cell) {
        case powerup_cell::SPEED:
            speed_up(s);
            break;
        case powerup_cell::MISSILE:
            s->missile_level += 1;
            break;
        case powerup_cell::DOUBLE:
            s->double_shot = YES;
            s->plain_shot = 0;
            // With the level back at zero the laser cell is buyable again, and starts over from
            // level 1.
            s->laser_level = 0;
            break;
        case powerup_cell::LASER:
            // A second purchase lengthens the beam from 150 to 300, as update_lasers multiplies
            // the level by 150.
            s->laser_level += 1;
            s->plain_shot = 0;
            s->double_shot = 0;
            break;
        case powerup_cell::OPTION:
            // The count must rise before place_options, which decides by it which options to
            // place. Option 1 is placed afresh too when the second is bought.
            s->option_count += 1;
            place_options(s);
            break;
        case powerup_cell::SHIELD:
            s->shield = FRESH_SHIELD;
            break;
    }
}

}  // namespace

void advance_powerup_cursor(GameState* s) {
    s->powerup_cursor += 1;
    if (s->powerup_cursor > powerup_cell::SHIELD)
        s->powerup_cursor = powerup_cell::SPEED;
}

void draw_powerup_bar(GameState* s, BITMAP* buffer, DATAFILE* d) {
    for (std::int32_t cell = powerup_cell::SPEED; cell <= powerup_cell::SHIELD; ++cell)
        if (at_limit(s, cell))
            blit_cell(d, obj::BAR_TAKEN, buffer, cell);
    // Drawn after the taken cells, so the cursor's picture covers the taken one; a cursor at NONE
    // draws nothing.
    const std::int32_t cursor = s->powerup_cursor;
    if (cursor >= powerup_cell::SPEED && cursor <= powerup_cell::SHIELD)
        blit_cell(d, at_limit(s, cursor) ? obj::BAR_AT_LIMIT : obj::BAR_BUYABLE, buffer, cursor);
}

// No repeat guard is needed: the cleared cursor makes a held key harmless.
void take_powerup(GameState* s) {
    const std::int32_t cursor = s->powerup_cursor;
    // At a limit the cursor stays where it is, so the selection is not lost.
    if (cursor < powerup_cell::SPEED || cursor > powerup_cell::SHIELD || at_limit(s, cursor))
        return;
    buy(s, cursor);
    s->powerup_cursor = powerup_cell::NONE;
}

void next_powerup(GameState* s) {
    // The counter restarts only after a move, so calls that come too early do not put off the next
    // one.
    if (key_repeat_ticks <= KEY_REPEAT_TICKS)
        return;
    advance_powerup_cursor(s);
    key_repeat_ticks = 0;
}
