// The stage 1 timetable, built from the screen and the sizes of the loaded pictures, and its
// reader.
#include "stage/stage_script.h"

#include <algorithm>

#include "data/indexes.h"
#include "data/kinds.h"
#include "data/objects.h"
#include "data/opening_waves.h"
#include "platform/platform.h"

namespace {

// Wave n carries the time 3 * (n + 1), so with eleven waves the times run 3, 6, ... 33, just below
// the first hand-placed row at 34. A longer interval would hold those rows back, since the reader
// never skips ahead.
constexpr std::int32_t WAVE_INTERVAL = 3;
// The effects fade in right after this wave has been sent.
constexpr int WAVE_BEFORE_FADE_IN = 6;
// Horizontal gap between neighbours in a wave. With the lead of 10, its members start 10, 50, 90,
// ... pixels beyond the right edge and so enter one after another.
constexpr std::int32_t WAVE_SPACING = 40;
constexpr std::int32_t WAVE_LEAD = 10;
// Measured up from the bottom of the whole screen, not from the panel: on a screen 600 high the
// low waves start at y 500.
constexpr std::int32_t LOW_WAVE_CLEARANCE = 100;
constexpr std::int32_t HIGH_WAVE_Y = 30;
// Enemies that walk in from the left start just beyond its edge.
constexpr std::int32_t LEFT_OF_SCREEN = -30;
// An entry that follows its predecessor at once: never later than anything before it.
constexpr std::int32_t AT_ONCE = 0;

// A position on one axis: a line of the screen, plus a fixed offset, plus multiples of the
// sizes of loaded pictures, so the timetable follows the art whatever its size.
enum class Line { zero, right, ceil, floor, panel_top, play_middle };
// Which measure of a picture a Size takes; none marks an unused slot, which adds nothing.
enum class Dim { none, w, h, half_h };

// One term of a position: a picture's measure times a factor, where a negative factor moves left
// or up.
struct Size {
    int index = 0;
    Dim dim = Dim::none;
    std::int32_t times = 0;
};

// Kept as a recipe rather than a number because the picture sizes are known only once the datafile
// is loaded; resolve() turns it into a coordinate. Three terms are the limit, enough for a column
// of three different pieces.
struct Place {
    Line from = Line::zero;
    std::int32_t offset = 0;
    Size sizes[3] = {};
};

constexpr Size w(int index, std::int32_t times = 1) {
    return {index, Dim::w, times};
}
constexpr Size h(int index, std::int32_t times = 1) {
    return {index, Dim::h, times};
}
// Sprites are placed by their top left corner and y grows downwards, so taking off the picture's
// own height rests its lower edge on the line.
constexpr Size minus_h(int index) {
    return {index, Dim::h, -1};
}
// Taken from a middle line, this centres the picture on it.
constexpr Size minus_half_h(int index) {
    return {index, Dim::half_h, -1};
}

constexpr Place at(std::int32_t v, Size a = {}, Size b = {}, Size c = {}) {
    return {Line::zero, v, {a, b, c}};
}
constexpr Place right(std::int32_t plus = 0, Size a = {}) {
    return {Line::right, plus, {a}};
}
// With no offset the picture hangs from the ceiling's lower edge; the -1 of the hanging pieces
// tucks them one pixel into it.
constexpr Place ceil(std::int32_t plus = 0) {
    return {Line::ceil, plus, {}};
}
constexpr Place floor(Size a) {
    return {Line::floor, 0, {a}};
}
constexpr Place panel_top(Size a, Size b = {}, Size c = {}) {
    return {Line::panel_top, 0, {a, b, c}};
}
constexpr Place play_middle(Size a) {
    return {Line::play_middle, 0, {a}};
}
constexpr Place from_left() {
    return at(LEFT_OF_SCREEN);
}

// Column pieces stacked so that the base stands on the status panel.
constexpr Place column_top_y() {
    // With pieces 50, 30 and 20 high and the panel at 500, the top goes to 400, the middle to 450
    // and the base to 480. Each piece takes off its own height and that of the pieces below it.
    // The middle's height counts even in a column placed without one, as at second 60.
    return panel_top(minus_h(obj::COLUMN_TOP), minus_h(obj::COLUMN_MIDDLE),
                     minus_h(obj::COLUMN_BASE));
}
constexpr Place column_middle_y() {
    return panel_top(minus_h(obj::COLUMN_MIDDLE), minus_h(obj::COLUMN_BASE));
}
constexpr Place column_base_y() {
    return panel_top(minus_h(obj::COLUMN_BASE));
}

// The time comes first here so that the table reads as a schedule, while SpawnEntry has it last;
// build_stage_script() reorders the fields. Rows that only throw a switch leave out x and y, which
// then resolve to 0.
struct Row {
    std::int32_t time;
    std::int32_t kind;
    Place x = {};
    Place y = {};
};

using namespace enemy_type;
using namespace switch_kind;
// Its width is the step for floor and ceiling turrets alike: right(), one width on and two widths
// on put them side by side.
constexpr int TURRET = obj::TURRET_FLAT;

// After the opening waves, in firing order: stage second, kind, x, y.
constexpr Row HAND_PLACED[] = {
    {34, HOMING_FLYER, right(), at(160)},
    {34, HOMING_FLYER, right(50), at(130)},
    {35, HOMING_FLYER, right(100), at(100)},
    {AT_ONCE, MUSIC_FADE},
    {36, BOBBER, right(), at(140)},
    {36, BOBBER, right(), at(300)},
    {38, STRIP_ON},
    {39, BOBBER, right(), at(140)},
    {39, BOBBER, right(), at(300)},
    {39, CEILING_TURRET, right(), ceil()},
    {39, CEILING_TURRET, right(0, w(TURRET)), ceil()},
    {39, CEILING_TURRET, right(0, w(TURRET, 2)), ceil()},
    {40, ROW_ON},
    {45, BOBBER, right(), at(140)},
    {45, BOBBER, right(), at(300)},
    {45, CARRIER_FLOOR_WALKER, from_left(), floor(minus_h(obj::WALKER7_A))},
    {45, COLUMN_TOP, right(), column_top_y()},
    {45, COLUMN_MIDDLE, right(), column_middle_y()},
    {45, COLUMN_BASE, right(), column_base_y()},
    {49, FLOOR_WALKER, from_left(), floor(minus_h(obj::WALKER9_A))},
    {51, FLOOR_TURRET, right(), floor(minus_h(TURRET))},
    {51, FLOOR_TURRET, right(0, w(TURRET)), floor(minus_h(TURRET))},
    {51, FLOOR_HATCH, right(10, w(TURRET, 2)), floor(minus_h(obj::HATCH))},
    {52, CEILING_WALKER, from_left(), ceil()},
    {53, CEILING_TURRET, right(), ceil()},
    {53, CEILING_TURRET, right(0, w(TURRET)), ceil()},
    {53, HANGING_PIECE, right(0, w(TURRET, 2)), ceil(-1)},
    {54, HOMING_FLYER, right(), at(160)},
    {54, HOMING_FLYER, right(50), at(130)},
    {55, HOMING_FLYER, right(100), at(100)},
    {55, FLOOR_WALKER, from_left(), floor(minus_h(obj::WALKER7_A))},
    {55, FLOOR_TURRET, right(), floor(minus_h(TURRET))},
    {55, FLOOR_TURRET, right(0, w(TURRET)), floor(minus_h(TURRET))},
    {55, FLOOR_HATCH, right(10, w(TURRET, 2)), floor(minus_h(obj::HATCH))},
    {55, CARRIER_CEILING_WALKER, from_left(), ceil()},
    {55, HOMING_FLYER, right(), at(160)},
    {55, HOMING_FLYER, right(50), at(130)},
    {56, HOMING_FLYER, right(100), at(100)},
    {56, HOPPER, from_left(), floor(minus_h(obj::HOPPER_1))},
    {56, HOMING_FLYER, right(), at(160)},
    {56, HOMING_FLYER, right(50), at(130)},
    {57, HOMING_FLYER, right(100), at(100)},
    {58, HOPPER, from_left(), floor(minus_h(obj::HOPPER_1))},
    {60, COLUMN_TOP, right(), column_top_y()},
    {60, COLUMN_BASE, right(), column_base_y()},
    {60, HOPPER, from_left(), floor(minus_h(obj::HOPPER_1))},
    {61, FLOOR_TURRET, right(), floor(minus_h(TURRET))},
    {61, FLOOR_TURRET, right(0, w(TURRET)), floor(minus_h(TURRET))},
    {62, CEILING_TURRET, right(), ceil()},
    {62, CEILING_TURRET, right(0, w(TURRET)), ceil()},
    {62, CEILING_HATCH, right(10, w(TURRET, 2)), ceil()},
    {63, BOBBER, right(), at(140)},
    {63, BOBBER, right(), at(300)},
    {64, HOMING_FLYER, right(), at(160)},
    {64, HOMING_FLYER, right(50), at(130)},
    {65, HOMING_FLYER, right(100), at(100)},
    {66, BOBBER, right(), at(140)},
    {66, BOBBER, right(), at(300)},
    {67, HOMING_FLYER, right(), at(160)},
    {67, HOMING_FLYER, right(50), at(130)},
    {68, HOMING_FLYER, right(100), at(100)},
    {68, HOPPER, from_left(), floor(minus_h(obj::HOPPER_1))},
    {70, HOPPER, from_left(), floor(minus_h(obj::HOPPER_1))},
    {70, FLOOR_TURRET, right(), floor(minus_h(TURRET))},
    {70, FLOOR_TURRET, right(0, w(TURRET)), floor(minus_h(TURRET))},
    {70, FLOOR_HATCH, right(10, w(TURRET, 2)), floor(minus_h(obj::HATCH))},
    {70, HANGING_PIECE, right(0, w(TURRET, 2)), ceil(-1)},
    {71, HOPPER, from_left(), floor(minus_h(obj::HOPPER_1))},
    {71, HOMING_FLYER, right(), at(160)},
    {72, COLUMN_TOP, right(), column_top_y()},
    {72, COLUMN_MIDDLE, right(), column_middle_y()},
    {72, COLUMN_BASE, right(), column_base_y()},
    {74, CEILING_WALKER, from_left(), ceil()},
    {75, CEILING_TURRET, right(), ceil()},
    {75, CEILING_TURRET, right(0, w(TURRET)), ceil()},
    {75, CEILING_HATCH, right(10, w(TURRET, 2)), ceil()},
    {76, BOBBER, right(), at(140)},
    {76, BOBBER, right(), at(300)},
    {77, CARRIER_FLOOR_WALKER, from_left(), floor(minus_h(obj::WALKER7_A))},
    {78, BOBBER, right(), at(140)},
    {78, BOBBER, right(), at(300)},
    {79, CEILING_WALKER, from_left(), ceil()},
    {79, FLOOR_WALKER, from_left(), floor(minus_h(obj::WALKER7_A))},
    {79, FLOOR_TURRET, right(), floor(minus_h(TURRET))},
    {79, FLOOR_HATCH, right(10, w(TURRET, 2)), floor(minus_h(obj::HATCH))},
    {79, BOBBER, right(), at(140)},
    {79, BOBBER, right(), at(300)},
    {80, HOMING_FLYER, right(), at(160)},
    {80, HOMING_FLYER, right(50), at(130)},
    // A column standing free in the air, its lower half mirrored; the halves overlap by two.
    {82, COLUMN_TOP, right(), at(200)},
    {82, COLUMN_MIDDLE, right(), at(200, h(obj::COLUMN_TOP))},
    {82, COLUMN_BASE, right(), at(200, h(obj::COLUMN_TOP), h(obj::COLUMN_MIDDLE))},
    {82, FLIPPED_TOP, right(),
     at(198, h(obj::COLUMN_TOP), h(obj::COLUMN_MIDDLE), h(obj::COLUMN_BASE))},
    {82, FLIPPED_MIDDLE, right(),
     at(198, h(obj::COLUMN_TOP), h(obj::COLUMN_MIDDLE), h(obj::COLUMN_BASE, 2))},
    {82, FLIPPED_BASE, right(),
     at(198, h(obj::COLUMN_TOP), h(obj::COLUMN_MIDDLE, 2), h(obj::COLUMN_BASE, 2))},
    {83, HOPPER, from_left(), floor(minus_h(obj::HOPPER_1))},
    {84, HOMING_FLYER, right(), at(160)},
    {84, HOMING_FLYER, right(50), at(130)},
    {85, HOMING_FLYER, right(100), at(100)},
    {86, CEILING_WALKER, from_left(), ceil()},
    {87, HOPPER, from_left(), floor(minus_h(obj::HOPPER_1))},
    {94, COLUMN_TOP, right(100), column_top_y()},
    {94, COLUMN_MIDDLE, right(100), column_middle_y()},
    {94, COLUMN_BASE, right(100), column_base_y()},
    {96, COLUMN_TOP, right(100), column_top_y()},
    {96, COLUMN_MIDDLE, right(100), column_middle_y()},
    {96, COLUMN_BASE, right(100), column_base_y()},
    // The halt: two invisible rock spawners, then the terrain leaves and the boss comes.
    {98, HALT_ON},
    {98, ROCK_SPAWNER, at(200), column_top_y()},
    {98, ROCK_SPAWNER, at(600), column_top_y()},
    {118, HALT_OFF},
    {118, ROW_ENDING},
    {119, STRIP_ENDING},
    {124, STARS_HALT_ON},
    {126, BOSS, right(), play_middle(minus_half_h(obj::BOSS))},
    {AT_ONCE, SCRIPT_END},
};

// The lines of the screen that positions are measured from.
struct Layout {
    std::int32_t right;        // just beyond the right edge
    std::int32_t ceil;         // lower edge of the ceiling
    std::int32_t floor;        // top edge of the floor
    std::int32_t panel_top;    // top edge of the status panel
    std::int32_t play_middle;  // half the height of the play area above the panel
};

// With a screen of 800x600, a panel 100 high and a terrain strip 40 high, this gives right 800,
// ceil 40, floor 460, panel_top 500 and play_middle 250. The one strip height serves both ceiling
// and floor.
Layout measure(DATAFILE* datafile) {
    const std::int32_t panel_h = bitmap_object(datafile, obj::HUD_PANEL)->h;
    const std::int32_t strip_h = bitmap_object(datafile, obj::TERRAIN_A)->h;
    const std::int32_t screen_h = platform::screen_h();
    // The values must follow the order of Layout's fields: all are the same type, so a swap would
    // compile and misplace enemies.
    return {platform::screen_w(), strip_h, screen_h - panel_h - strip_h, screen_h - panel_h,
            (screen_h - panel_h) / 2};
}

std::int32_t line_value(Line line, const Layout& at) {
    switch (line) {
        case Line::zero:
            return 0;
        case Line::right:
            return at.right;
        case Line::ceil:
            return at.ceil;
        case Line::floor:
            return at.floor;
        case Line::panel_top:
            return at.panel_top;
        case Line::play_middle:
            return at.play_middle;
    }
    // Every Line returns from the switch; this only gives the function a result for a value
    // outside the enum.
    return 0;
}

std::int32_t size_value(const Size& size, DATAFILE* datafile) {
    // Tested before the lookup, because an unused slot still holds index 0, which was not chosen
    // as a picture.
    if (size.dim == Dim::none)
        return 0;
    const BITMAP* b = bitmap_object(datafile, size.index);
    // Half heights round down: a picture 75 high counts as 37.
    const std::int32_t one = size.dim == Dim::w ? b->w : size.dim == Dim::h ? b->h : b->h / 2;
    return one * size.times;
}

// The hatch at right(10, w(TURRET, 2)), with turrets 32 wide and a screen 800 wide, gets 800 + 10
// + 64 = 874. Nothing is clamped, as enemies are meant to start off screen.
std::int32_t resolve(const Place& place, const Layout& at, DATAFILE* datafile) {
    std::int32_t v = line_value(place.from, at) + place.offset;
    for (const Size& size : place.sizes)
        v += size_value(size, datafile);
    return v;
}

// Eleven waves of eight, alternating low and high, every three seconds; the effects fade in
// right after the seventh.
int write_opening(SpawnEntry* script, const Layout& at) {
    // Counts the entries written, not the waves: eleven waves of eight and the fade make 89, the
    // index where the hand-placed rows go on.
    int next = 0;
    for (int n = 0; n < OPENING_WAVES; ++n) {
        // Counting from 0, the even waves are the low ones, so the stage opens with a low wave.
        const bool low = n % 2 == 0;
        const std::int32_t kind = low ? RISING_LOOPER : DIVING_LOOPER;
        const std::int32_t y = low ? platform::screen_h() - LOW_WAVE_CLEARANCE : HIGH_WAVE_Y;
        for (int k = 0; k < OPENING_WAVE_SIZE; ++k)
            script[next++] = {kind, at.right + WAVE_LEAD + WAVE_SPACING * k, y,
                              WAVE_INTERVAL * (n + 1)};
        // The fade's time of 0 is already past when the reader reaches it, so it is due in the
        // same reading as the seventh wave, whose time is 21.
        if (n == WAVE_BEFORE_FADE_IN)
            script[next++] = {EFFECTS_FADE, 0, 0, AT_ONCE};
    }
    return next;
}

}  // namespace

// Needs the loaded datafile for the picture sizes, and an array with room for the opening and
// every row of HAND_PLACED, as nothing here checks the bound. The order of the rows is kept and is
// the firing order; nothing sorts by time.
void build_stage_script(SpawnEntry* script, DATAFILE* datafile) {
    const Layout at = measure(datafile);
    int next = write_opening(script, at);
    for (const Row& row : HAND_PLACED)
        script[next++] = {row.kind, resolve(row.x, at, datafile), resolve(row.y, at, datafile),
                          row.time};
}

// Takes the largest time rather than the final row's, because the closing SCRIPT_END is marked
// AT_ONCE and holds 0. The table as it stands gives 126, the boss.
std::int32_t last_entry_time() {
    std::int32_t last = WAVE_INTERVAL * OPENING_WAVES;
    for (const Row& row : HAND_PLACED)
        last = std::max(last, row.time);
    return last;
}

// Hands out at most one entry a call, so callers repeat it until nullptr to get all that is due.
// With the cursor on the first row of second 34 and a clock of 36, it yields the three flyers and
// the music fade, then stops at the first row of 36.
const SpawnEntry* next_due_entry(const SpawnEntry* script, std::int32_t* cursor, std::int32_t now) {
    // Must come before the indexing below, since the finished mark is not a place in the script.
    if (*cursor == SCRIPT_FINISHED)
        return nullptr;
    const SpawnEntry* entry = &script[*cursor];
    // Strictly less: an entry timed 34 comes due when the clock reads 35. One that is not yet due
    // also holds back everything behind it, whatever their times.
    if (!(entry->time < now))
        return nullptr;
    // The end mark is consumed here and never reaches the caller as an entry.
    if (entry->kind == SCRIPT_END) {
        *cursor = SCRIPT_FINISHED;
        return nullptr;
    }
    *cursor += 1;
    // A script filled to its last slot without an end mark finishes here too, so the next call
    // does not read past the array; the last entry is still returned.
    if (*cursor == STAGE_SCRIPT_ENTRIES)
        *cursor = SCRIPT_FINISHED;
    return entry;
}
