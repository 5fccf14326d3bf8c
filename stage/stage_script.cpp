// The stage 1 timetable, built from the screen and the sizes of the loaded pictures, and its
// reader.
#include "stage/stage_script.h"

#include "data/indexes.h"
#include "play/level_switches.h"
#include "play/objects.h"
#include "shell/platform.h"

namespace {

// Enemy types the timetable sends.
namespace kind {
constexpr std::int32_t RISING_LOOPER = 1;
constexpr std::int32_t DIVING_LOOPER = 2;
constexpr std::int32_t HOMING_FLYER = 3;
constexpr std::int32_t BOBBER = 4;
constexpr std::int32_t CEILING_TURRET = 5;
constexpr std::int32_t FLOOR_TURRET = 6;
constexpr std::int32_t CARRIER_FLOOR_WALKER = 7;
constexpr std::int32_t FLOOR_WALKER = 8;
constexpr std::int32_t CEILING_WALKER = 9;
constexpr std::int32_t CARRIER_CEILING_WALKER = 10;
constexpr std::int32_t FLOOR_HATCH = 11;
constexpr std::int32_t CEILING_HATCH = 12;
constexpr std::int32_t HOPPER = 15;
constexpr std::int32_t ROCK_SPAWNER = 20;
constexpr std::int32_t BOSS = 100;
constexpr std::int32_t COLUMN_TOP = 110;
constexpr std::int32_t COLUMN_MIDDLE = 111;
constexpr std::int32_t COLUMN_BASE = 112;
constexpr std::int32_t HANGING_PIECE = 113;
constexpr std::int32_t FLIPPED_TOP = 115;
constexpr std::int32_t FLIPPED_MIDDLE = 116;
constexpr std::int32_t FLIPPED_BASE = 117;
}  // namespace kind

constexpr int WAVES = 11;
constexpr int WAVE_SIZE = 8;
constexpr std::int32_t WAVE_INTERVAL = 3;
constexpr std::int32_t WAVE_END = WAVE_INTERVAL * WAVES;
// The effects fade in right after this wave has been sent.
constexpr int WAVE_BEFORE_FADE_IN = 6;
constexpr std::int32_t WAVE_SPACING = 40;
constexpr std::int32_t WAVE_LEAD = 10;
constexpr std::int32_t LOW_WAVE_CLEARANCE = 100;
constexpr std::int32_t HIGH_WAVE_Y = 30;
// Enemies that walk in from the left start just beyond its edge.
constexpr std::int32_t LEFT_OF_SCREEN = -30;
// An entry that follows its predecessor at once: never later than anything before it.
constexpr std::int32_t AT_ONCE = 0;

// Where the timetable puts things, from the screen and the pictures actually loaded.
struct Layout {
    std::int32_t right;      // just beyond the right edge
    std::int32_t ceil;       // lower edge of the ceiling
    std::int32_t floor;      // top edge of the floor
    std::int32_t panel_top;  // top edge of the status panel
    std::int32_t play_h;     // height of the play area above the panel
    std::int32_t turret_w;
    std::int32_t turret_h;
    std::int32_t walker7_h;
    std::int32_t walker9_h;
    std::int32_t hatch_h;
    std::int32_t hopper_h;
    std::int32_t top_h;
    std::int32_t middle_h;
    std::int32_t base_h;
    std::int32_t boss_h;
};

Layout measure(DATAFILE* datafile) {
    auto h = [datafile](int index) { return bitmap_object(datafile, index)->h; };
    const std::int32_t panel_h = h(obj::HUD_PANEL);
    const std::int32_t strip_h = h(obj::TERRAIN_A);
    const std::int32_t screen_h = platform::screen_h();
    Layout l;
    l.right = platform::screen_w();
    l.ceil = strip_h;
    l.floor = screen_h - panel_h - strip_h;
    l.panel_top = screen_h - panel_h;
    l.play_h = screen_h - panel_h;
    l.turret_w = bitmap_object(datafile, obj::TURRET_FLAT)->w;
    l.turret_h = h(obj::TURRET_FLAT);
    l.walker7_h = h(obj::WALKER7_A);
    l.walker9_h = h(obj::WALKER9_A);
    l.hatch_h = h(obj::HATCH);
    l.hopper_h = h(obj::HOPPER_1);
    l.top_h = h(obj::COLUMN_TOP);
    l.middle_h = h(obj::COLUMN_MIDDLE);
    l.base_h = h(obj::COLUMN_BASE);
    l.boss_h = h(obj::BOSS);
    return l;
}

struct Writer {
    SpawnEntry* script;
    int next;
    const Layout& at;

    void add(std::int32_t time, std::int32_t kind, std::int32_t x, std::int32_t y) {
        script[next++] = {kind, x, y, time};
    }
    void add_switch(std::int32_t time, std::int32_t kind) { add(time, kind, 0, 0); }

    void opening_wave(int n) {
        const bool low = n % 2 == 0;
        const std::int32_t kind = low ? kind::RISING_LOOPER : kind::DIVING_LOOPER;
        const std::int32_t y = low ? platform::screen_h() - LOW_WAVE_CLEARANCE : HIGH_WAVE_Y;
        for (int k = 0; k < WAVE_SIZE; ++k)
            add(WAVE_INTERVAL * (n + 1), kind, at.right + WAVE_LEAD + WAVE_SPACING * k, y);
    }

    // The first two homing flyers of a group of three.
    void flyer_pair(std::int32_t time) {
        add(time, kind::HOMING_FLYER, at.right, 160);
        add(time, kind::HOMING_FLYER, at.right + 50, 130);
    }
    void third_flyer(std::int32_t time) { add(time, kind::HOMING_FLYER, at.right + 100, 100); }
    void flyer_trio(std::int32_t time) {
        flyer_pair(time);
        third_flyer(time + 1);
    }
    void bobber_pair(std::int32_t time) {
        add(time, kind::BOBBER, at.right, 140);
        add(time, kind::BOBBER, at.right, 300);
    }
    void ceiling_turrets(std::int32_t time, int count) {
        for (int i = 0; i < count; ++i)
            add(time, kind::CEILING_TURRET, at.right + i * at.turret_w, at.ceil);
    }
    void floor_turrets(std::int32_t time, int count) {
        for (int i = 0; i < count; ++i)
            add(time, kind::FLOOR_TURRET, at.right + i * at.turret_w, at.floor - at.turret_h);
    }
    // Just past a row of three turrets.
    std::int32_t after_turrets() const { return at.right + 2 * at.turret_w + 10; }
    void floor_hatch(std::int32_t time) {
        add(time, kind::FLOOR_HATCH, after_turrets(), at.floor - at.hatch_h);
    }
    void ceiling_hatch(std::int32_t time) {
        add(time, kind::CEILING_HATCH, after_turrets(), at.ceil);
    }
    void hanging_piece(std::int32_t time) {
        add(time, kind::HANGING_PIECE, at.right + 2 * at.turret_w, at.ceil - 1);
    }
    void hopper(std::int32_t time) {
        add(time, kind::HOPPER, LEFT_OF_SCREEN, at.floor - at.hopper_h);
    }

    // Column pieces stacked from the top so that the base stands on the panel.
    std::int32_t column_top_y() const { return at.panel_top - at.top_h - at.middle_h - at.base_h; }
    std::int32_t column_middle_y() const { return at.panel_top - at.middle_h - at.base_h; }
    std::int32_t column_base_y() const { return at.panel_top - at.base_h; }
    void column(std::int32_t time, std::int32_t x) {
        add(time, kind::COLUMN_TOP, x, column_top_y());
        add(time, kind::COLUMN_MIDDLE, x, column_middle_y());
        add(time, kind::COLUMN_BASE, x, column_base_y());
    }

    // A column standing free in the air, its lower half mirrored; the halves overlap by two.
    void free_column(std::int32_t time, std::int32_t top) {
        const std::int32_t half = at.top_h + at.middle_h + at.base_h;
        add(time, kind::COLUMN_TOP, at.right, top);
        add(time, kind::COLUMN_MIDDLE, at.right, at.top_h + top);
        add(time, kind::COLUMN_BASE, at.right, at.top_h + at.middle_h + top);
        add(time, kind::FLIPPED_TOP, at.right, half + top - 2);
        add(time, kind::FLIPPED_MIDDLE, at.right, half + at.base_h + top - 2);
        add(time, kind::FLIPPED_BASE, at.right, half + at.middle_h + at.base_h + top - 2);
    }
};

void write_opening(Writer& w) {
    for (int n = 0; n < WAVES; ++n) {
        w.opening_wave(n);
        if (n == WAVE_BEFORE_FADE_IN)
            w.add_switch(AT_ONCE, switch_kind::EFFECTS_FADE);
    }
}

// Entries 89 to 148: flyers, turrets and walkers as the terrain rolls in.
void write_terrain_arrival(Writer& w) {
    const Layout& at = w.at;
    w.flyer_trio(WAVE_END + 1);
    w.add_switch(AT_ONCE, switch_kind::MUSIC_FADE);
    w.bobber_pair(WAVE_END + 3);
    w.add_switch(WAVE_END + 5, switch_kind::STRIP_ON);
    w.bobber_pair(WAVE_END + 6);
    w.ceiling_turrets(WAVE_END + 6, 3);
    w.add_switch(WAVE_END + 7, switch_kind::ROW_ON);
    w.bobber_pair(WAVE_END + 12);
    w.add(WAVE_END + 12, kind::CARRIER_FLOOR_WALKER, LEFT_OF_SCREEN, at.floor - at.walker7_h);
    w.column(WAVE_END + 12, at.right);
    w.add(WAVE_END + 16, kind::FLOOR_WALKER, LEFT_OF_SCREEN, at.floor - at.walker9_h);
    w.floor_turrets(WAVE_END + 18, 2);
    w.floor_hatch(WAVE_END + 18);
    w.add(WAVE_END + 19, kind::CEILING_WALKER, LEFT_OF_SCREEN, at.ceil);
    w.ceiling_turrets(WAVE_END + 20, 2);
    w.hanging_piece(WAVE_END + 20);
    w.flyer_trio(WAVE_END + 21);
    w.add(WAVE_END + 22, kind::FLOOR_WALKER, LEFT_OF_SCREEN, at.floor - at.walker7_h);
    w.floor_turrets(WAVE_END + 22, 2);
    w.floor_hatch(WAVE_END + 22);
    w.add(WAVE_END + 22, kind::CARRIER_CEILING_WALKER, LEFT_OF_SCREEN, at.ceil);
    w.flyer_trio(WAVE_END + 22);
    w.hopper(WAVE_END + 23);
    w.flyer_trio(WAVE_END + 23);
    w.hopper(WAVE_END + 25);
    w.add(WAVE_END + 27, kind::COLUMN_TOP, at.right, w.column_top_y());
    w.add(WAVE_END + 27, kind::COLUMN_BASE, at.right, w.column_base_y());
    w.hopper(WAVE_END + 27);
    w.floor_turrets(WAVE_END + 28, 2);
    w.ceiling_turrets(WAVE_END + 29, 2);
    w.ceiling_hatch(WAVE_END + 29);
    w.bobber_pair(WAVE_END + 30);
    w.flyer_trio(WAVE_END + 31);
    w.bobber_pair(WAVE_END + 33);
    w.flyer_pair(WAVE_END + 34);
}

// Entries 149 to 195: the busiest stretch, up to the last columns before the halt.
void write_crossing(Writer& w) {
    const Layout& at = w.at;
    w.third_flyer(WAVE_END + 35);
    w.hopper(WAVE_END + 35);
    w.hopper(WAVE_END + 37);
    w.floor_turrets(WAVE_END + 37, 2);
    w.floor_hatch(WAVE_END + 37);
    w.hanging_piece(WAVE_END + 37);
    w.hopper(WAVE_END + 38);
    w.add(WAVE_END + 38, kind::HOMING_FLYER, at.right, 160);
    w.column(WAVE_END + 39, at.right);
    w.add(WAVE_END + 41, kind::CEILING_WALKER, LEFT_OF_SCREEN, at.ceil);
    w.ceiling_turrets(WAVE_END + 42, 2);
    w.ceiling_hatch(WAVE_END + 42);
    w.bobber_pair(WAVE_END + 43);
    w.add(WAVE_END + 44, kind::CARRIER_FLOOR_WALKER, LEFT_OF_SCREEN, at.floor - at.walker7_h);
    w.bobber_pair(WAVE_END + 45);
    w.add(WAVE_END + 46, kind::CEILING_WALKER, LEFT_OF_SCREEN, at.ceil);
    w.add(WAVE_END + 46, kind::FLOOR_WALKER, LEFT_OF_SCREEN, at.floor - at.walker7_h);
    w.floor_turrets(WAVE_END + 46, 1);
    w.floor_hatch(WAVE_END + 46);
    w.bobber_pair(WAVE_END + 46);
    w.flyer_pair(WAVE_END + 47);
    w.free_column(WAVE_END + 49, 200);
    w.hopper(WAVE_END + 50);
    w.flyer_trio(WAVE_END + 51);
    w.add(WAVE_END + 53, kind::CEILING_WALKER, LEFT_OF_SCREEN, at.ceil);
    w.hopper(WAVE_END + 54);
    w.column(WAVE_END + 61, at.right + 100);
    w.column(WAVE_END + 63, at.right + 100);
}

// Entries 196 to 204: the halt with its rock spawners, the terrain leaving, the boss.
void write_finale(Writer& w) {
    const Layout& at = w.at;
    w.add_switch(WAVE_END + 65, switch_kind::HALT_ON);
    w.add(WAVE_END + 65, kind::ROCK_SPAWNER, 200, w.column_top_y());
    w.add(WAVE_END + 65, kind::ROCK_SPAWNER, 600, w.column_top_y());
    w.add_switch(WAVE_END + 85, switch_kind::HALT_OFF);
    w.add_switch(WAVE_END + 85, switch_kind::ROW_ENDING);
    w.add_switch(WAVE_END + 86, switch_kind::STRIP_ENDING);
    w.add_switch(WAVE_END + 91, switch_kind::STARS_HALT_ON);
    w.add(WAVE_END + 93, kind::BOSS, at.right, at.play_h / 2 - at.boss_h / 2);
    w.add_switch(AT_ONCE, SCRIPT_END);
}

}  // namespace

void build_stage_script(SpawnEntry* script, DATAFILE* datafile) {
    const Layout layout = measure(datafile);
    Writer w{script, 0, layout};
    write_opening(w);
    write_terrain_arrival(w);
    write_crossing(w);
    write_finale(w);
}

const SpawnEntry* next_due_entry(const SpawnEntry* script, std::int32_t* cursor, std::int32_t now) {
    if (*cursor == SCRIPT_FINISHED)
        return nullptr;
    const SpawnEntry* entry = &script[*cursor];
    if (!(entry->time < now))
        return nullptr;
    if (entry->kind == SCRIPT_END) {
        *cursor = SCRIPT_FINISHED;
        return nullptr;
    }
    *cursor += 1;
    if (*cursor == STAGE_SCRIPT_ENTRIES)
        *cursor = SCRIPT_FINISHED;
    return entry;
}
