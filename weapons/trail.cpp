// The trail ring, the options' places on it and their drawing.
#include "weapons/trail.h"

#include "data/indexes.h"
#include "data/objects.h"
#include "ticks/ticks.h"

namespace {

// wait_ticks runs a two-picture blink: the first picture below this, the second from it on.
constexpr std::int32_t BLINK_HALF = 30;
constexpr std::int32_t BLINK_PERIOD = 60;

// Wraps at most once, so entries must not exceed TRAIL_LENGTH.
std::int32_t behind(std::int32_t index, std::int32_t entries) {
    const std::int32_t back = index - entries;
    return back < 0 ? back + TRAIL_LENGTH : back;
}

}  // namespace

void update_trail(GameState* s) {
    // Read once, so the cursor and the options advance by the same count and keep their distance
    // even if the counter changes meanwhile.
    const std::int32_t t = trail_ticks;
    const std::int32_t end = (s->trail_cursor + t) % TRAIL_LENGTH;
    // The cursor marks the next entry to write. With no ticks it already equals the end and
    // nothing is written.
    while (s->trail_cursor != end) {
        s->trail[s->trail_cursor] = {s->ship_x, s->ship_y};
        s->trail_cursor = (s->trail_cursor + 1) % TRAIL_LENGTH;
    }
    for (std::int32_t& index : s->option_trail_index)
        if (index != NO_OPTION)
            index = (index + t) % TRAIL_LENGTH;
}

void place_options(GameState* s) {
    if (s->option_count >= 1)
        s->option_trail_index[0] = behind(s->trail_cursor, OPTION_SPACING);
    // Measured from option 1, so that one must be placed first. With the cursor at 150, option 1
    // gets entry 50 and option 2 gets -50, wrapped to TRAIL_LENGTH - 50.
    if (s->option_count == MAX_OPTIONS)
        s->option_trail_index[1] = behind(s->option_trail_index[0], OPTION_SPACING);
}

void draw_options(GameState* s, BITMAP* buffer, DATAFILE* d) {
    if (s->option_count == 0)
        return;
    BITMAP* picture = bitmap_object(d, wait_ticks < BLINK_HALF ? obj::OPTION_A : obj::OPTION_B);
    for (const std::int32_t index : s->option_trail_index)
        if (index != NO_OPTION)
            draw_sprite(buffer, picture, s->trail[index].x, s->trail[index].y);
    // Tested after the picture is chosen, so a reset shows from the next drawing on.
    if (wait_ticks > BLINK_PERIOD)
        wait_ticks = 0;
}
