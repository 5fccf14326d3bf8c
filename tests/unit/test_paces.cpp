// Every rule a player sees in time, measured on the level loop at two frame paces: a third of
// a millisecond, as the unlimited loop runs on today's machines, and a sixtieth of a second.
// Each figure (pixels a second, events a second, milliseconds) has one expected value for
// both paces; the tolerance is what frames of a sixtieth of a second round away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "data/flags.h"
#include "data/indexes.h"
#include "data/kinds.h"
#include "data/objects.h"
#include "enemies/enemy.h"
#include "enemies/enemy_bullets.h"
#include "play/level_loop.h"
#include "play/reset_game_state.h"
#include "stage/stage_script.h"
#include "tests/support/case_names.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"
#include "tests/support/untouchable_ship.h"
#include "weapons/firing.h"
#include "weapons/kill_table.h"

namespace {

using case_names::operator<<;

constexpr long FAST_FRAME_US = 333;
constexpr long SLOW_FRAME_US = 16667;
// Long enough for the life to be under way: the first frames scroll nothing.
constexpr long RUN_IN_MS = 300;

// A life on the fixture datafile (every picture 16 x 16 but the boss) with a ship nothing
// touches, run in at one frame pace; the level's own timetable spawns nothing.
class Scene {
  public:
    Scene(long frame_us, bool halted) {
        headless::init_allegro();
        headless::reset();
        data_.resize_bitmap(obj::BOSS, 200, 100);
        make_ship_untouchable(data_.get());
        state_.reset(reset_game_state(data_.get(), nullptr, true));
        if (halted)
            script_.push_back({switch_kind::HALT_ON, 0, 0, -1});
        script_.push_back({SCRIPT_END, 0, 0, 0});
        script_.resize(STAGE_SCRIPT_ENTRIES, SpawnEntry{0, 0, 0, 0});
        driver_ = std::make_unique<LevelDriver>(state_.get(), data_.get(), script_.data());
        driver_->set_frame_us(frame_us);
        driver_->run_until(RUN_IN_MS);
    }

    GameState* state() { return state_.get(); }
    DATAFILE* data() { return data_.get(); }
    LevelDriver& driver() { return *driver_; }
    LevelLoop& loop() { return driver_->loop(); }
    long now() const { return driver_->now_ms(); }
    void hold(int scancode) { driver_->add_keys({{now(), scancode, true}}); }

    // The id of a new enemy of `type` at (x, y), first moved in the next frame.
    std::int32_t add(std::int32_t type, std::int32_t x, std::int32_t y) {
        loop().enemies = spawn_enemy(loop().enemies, type, x, y, data(), state());
        return last_enemy(loop().enemies)->id;
    }
    Enemy* find(std::int32_t id) {
        for (Enemy* e = loop().enemies; e; e = e->next)
            if (e->id == id)
                return e;
        return nullptr;
    }

    // Pixels a second of `*value` over `ms` of play.
    double speed(const std::int32_t* value, long ms) {
        const std::int32_t from = *value;
        const long start = now();
        driver_->run_until(start + ms);
        return (*value - from) * 1000.0 / static_cast<double>(now() - start);
    }
    // The same for an enemy's x (or y), found again by id after every frame.
    double enemy_speed(std::int32_t id, bool across, long ms) {
        const auto at = [&] { return across ? find(id)->x : find(id)->y; };
        const std::int32_t from = at();
        const long start = now();
        while (now() < start + ms && find(id))
            driver_->step();
        EXPECT_NE(find(id), nullptr) << "enemy " << id << " gone before the measure ended";
        if (!find(id))
            return 0;
        return (at() - from) * 1000.0 / static_cast<double>(now() - start);
    }
    // Events a second, from the first to the last of those seen over `ms` of play;
    // `happened` is asked after every frame.
    template <typename Event>
    double rate(long ms, Event happened) {
        int events = 0;
        long first = 0, last = 0;
        const long start = now();
        while (now() < start + ms) {
            driver_->step();
            if (!happened())
                continue;
            if (events++ == 0)
                first = now();
            last = now();
        }
        EXPECT_GE(events, 3) << "too few to tell a rate";
        return last > first ? (events - 1) * 1000.0 / static_cast<double>(last - first) : 0;
    }
    // The fixture colour of the last frame shown at (x, y).
    int shown_at(int x, int y) { return getpixel(headless::last_frame(), x, y); }
    int plays_of(int sample) {
        int n = 0;
        for (const headless::SoundCall& c : headless::sound_log())
            n += c.name == "play_sample" && c.object == data()[sample].dat;
        return n;
    }

  private:
    FixtureDatafile data_;
    std::unique_ptr<GameState> state_;
    std::vector<SpawnEntry> script_;
    std::unique_ptr<LevelDriver> driver_;
};

// How an enemy type moves at first, where it is put: pixels a second across or down.
struct EnemyMotion {
    const char* name;
    std::int32_t type, x, y;
    bool across;
    double expected;  // pixels a second; negative is left or up
};

// The ship stands at (20, 292): above the diving fliers, below the rising ones.
const EnemyMotion ENEMY_MOTIONS[] = {
    {"rising_looper", enemy_type::RISING_LOOPER, 790, 400, true, -400},
    {"diving_looper", enemy_type::DIVING_LOOPER, 790, 100, true, -400},
    {"homing_flyer_across", enemy_type::HOMING_FLYER, 700, 100, true, -200},
    {"homing_flyer_turning", enemy_type::HOMING_FLYER, 700, 100, false, 200},
    {"bobber", enemy_type::BOBBER, 780, 300, true, -260},
    {"ceiling_turret", enemy_type::CEILING_TURRET, 780, 40, true, -200},
    {"floor_turret", enemy_type::FLOOR_TURRET, 780, 500, true, -200},
    {"carrier_floor_walker", enemy_type::CARRIER_FLOOR_WALKER, 100, 500, true, 200},
    {"floor_walker", enemy_type::FLOOR_WALKER, 100, 500, true, 200},
    {"ceiling_walker", enemy_type::CEILING_WALKER, 100, 40, true, 200},
    {"carrier_ceiling_walker", enemy_type::CARRIER_CEILING_WALKER, 100, 40, true, 200},
    {"floor_hatch", enemy_type::FLOOR_HATCH, 780, 500, true, -200},
    {"ceiling_hatch", enemy_type::CEILING_HATCH, 780, 40, true, -200},
    {"rising_hatch_flier", enemy_type::RISING_HATCH_FLIER, 780, 100, true, -600},
    {"diving_hatch_flier", enemy_type::DIVING_HATCH_FLIER, 780, 500, true, -600},
    {"hatch_flier_climbing", enemy_type::RISING_HATCH_FLIER, 780, 500, false, -400},
    {"hopper_across", enemy_type::HOPPER, 100, 450, true, 200},
    {"hopper_rising", enemy_type::HOPPER, 100, 450, false, -400},
    {"boss_entering", enemy_type::BOSS, 790, 200, true, -200},
    {"boss_shot", enemy_type::BOSS_SHOT, 780, 300, true, -400},
    {"column_top", enemy_type::COLUMN_TOP, 780, 300, true, -200},
    {"column_middle", enemy_type::COLUMN_MIDDLE, 780, 300, true, -200},
    {"column_base", enemy_type::COLUMN_BASE, 780, 300, true, -200},
    {"hanging_piece", enemy_type::HANGING_PIECE, 780, 300, true, -200},
    {"flipped_top", enemy_type::FLIPPED_TOP, 780, 300, true, -200},
    {"flipped_middle", enemy_type::FLIPPED_MIDDLE, 780, 300, true, -200},
    {"flipped_base", enemy_type::FLIPPED_BASE, 780, 300, true, -200},
};

constexpr long ENEMY_MEASURE_MS = 300;

// What 16.7 ms frames round away from a figure of this size over the measure.
double tolerance(double expected, long ms) {
    return std::abs(expected) * SLOW_FRAME_US / 1000.0 / static_cast<double>(ms) + 1.0;
}

struct EnemyPaceCase {
    std::string name;
    EnemyMotion motion;
    long frame_us;
};

class EnemyPace : public ::testing::TestWithParam<EnemyPaceCase> {};

TEST_P(EnemyPace, MovesByTheClockAtEitherFramePace) {
    const EnemyPaceCase& c = GetParam();
    Scene scene(c.frame_us, false);
    const std::int32_t id = scene.add(c.motion.type, c.motion.x, c.motion.y);
    scene.driver().step();
    const double speed = scene.enemy_speed(id, c.motion.across, ENEMY_MEASURE_MS);
    RecordProperty("figure", std::to_string(speed));
    EXPECT_NEAR(speed, c.motion.expected, tolerance(c.motion.expected, ENEMY_MEASURE_MS));
}

template <typename Case, typename Motion, std::size_t N>
std::vector<Case> at_both_paces(const Motion (&motions)[N]) {
    std::vector<Case> cases;
    for (const Motion& m : motions)
        for (long frame_us : {FAST_FRAME_US, SLOW_FRAME_US})
            cases.push_back({std::string(m.name) + (frame_us == FAST_FRAME_US ? "_fast" : "_slow"),
                             m, frame_us});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Types, EnemyPace,
                         ::testing::ValuesIn(at_both_paces<EnemyPaceCase>(ENEMY_MOTIONS)),
                         case_names::by_name);

// Where a new enemy of a type goes from its spawn over the measure, in pixels a second; the
// most it moved in one frame; and whether it was gone before the end. The random sequence
// starts afresh at the spawn, so that what the type draws is the same at either pace.
struct Travel {
    double across = 0;
    double down = 0;
    std::int32_t most_in_a_frame = 0;
    bool gone = true;
};

Travel travel_of(std::int32_t type, long frame_us) {
    Scene scene(frame_us, false);
    std::srand(1);
    const std::int32_t id = scene.add(type, 600, 300);
    const long start = scene.now();
    Travel t;
    std::int32_t x = 600;
    std::int32_t y = 300;
    while (scene.now() < start + ENEMY_MEASURE_MS) {
        scene.driver().step();
        const Enemy* e = scene.find(id);
        if (!e)
            return t;
        t.most_in_a_frame = std::max({t.most_in_a_frame, std::abs(e->x - x), std::abs(e->y - y)});
        x = e->x;
        y = e->y;
    }
    const double ms = static_cast<double>(scene.now() - start);
    t.across = (x - 600) * 1000.0 / ms;
    t.down = (y - 300) * 1000.0 / ms;
    t.gone = false;
    return t;
}

// Every type of the type table, a new one as soon as it has its row, moves alike at both
// frame paces from the same place: no further apart than the slow pace's longest frame
// moves, at either end of the measure.
class TableType : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(TableType, MovesAlikeAtEitherFramePace) {
    ASSERT_NE(behaviour_of(GetParam()), nullptr) << "the type table names no behaviour";
    const Travel fast = travel_of(GetParam(), FAST_FRAME_US);
    const Travel slow = travel_of(GetParam(), SLOW_FRAME_US);
    ASSERT_EQ(fast.gone, slow.gone);
    RecordProperty("figure", std::to_string(fast.across) + " " + std::to_string(fast.down));
    const double apart = (2.0 * slow.most_in_a_frame + 1.0) * 1000.0 / ENEMY_MEASURE_MS;
    EXPECT_NEAR(slow.across, fast.across, apart);
    EXPECT_NEAR(slow.down, fast.down, apart);
}

INSTANTIATE_TEST_SUITE_P(Types, TableType, ::testing::ValuesIn(table_types()),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                             return "type_" + std::to_string(info.param);
                         });

// A rock of the halt flies (factor + 1) x 200 pixels a second up and half that across, the
// factor 1 to 4 going by the height of its apex; rocks are thrown about nine times a second.
class ThrownRocks : public ::testing::TestWithParam<long> {};

TEST_P(ThrownRocks, RocksFlyAndAreThrownByTheClockAtEitherFramePace) {
    Scene scene(GetParam(), true);
    ASSERT_NE(scene.loop().switches.scroll_halt, 0);
    // Rocks one after another until each factor has flown.
    std::set<int> factors;
    for (int n = 0; n < 40 && factors.size() < 4; ++n) {
        const std::int32_t id = scene.add(enemy_type::ROCK, 400, 580);
        scene.driver().step();
        Enemy* rock = scene.find(id);
        ASSERT_NE(rock, nullptr);
        const std::int32_t apex = rock->work[0];
        const bool to_the_left = rock->work[1] == 0;
        const int factor = apex < 125 ? 4 : apex < 250 ? 3 : apex < 375 ? 2 : 1;
        const bool new_factor = factors.insert(factor).second;
        const double up = (factor + 1) * 200.0;
        const std::int32_t x0 = rock->x;
        const long start = scene.now();
        const double down = scene.enemy_speed(id, false, ENEMY_MEASURE_MS);
        EXPECT_NEAR(down, -up, tolerance(up, ENEMY_MEASURE_MS)) << "apex " << apex;
        ASSERT_NE(scene.find(id), nullptr) << "apex " << apex;
        const double across = (scene.find(id)->x - x0) * 1000.0 / (scene.now() - start);
        if (new_factor)
            RecordProperty("factor_" + std::to_string(factor),
                           std::to_string(down) + " " + std::to_string(across));
        EXPECT_NEAR(across, to_the_left ? -up / 2 : up / 2, tolerance(up / 2, ENEMY_MEASURE_MS))
            << "apex " << apex;
        // Falling below the screen, it is gone in the next pass.
        scene.find(id)->work[2] = 1;
        scene.find(id)->y = 1000;
    }
    EXPECT_EQ(factors.size(), 4u);
    scene.add(enemy_type::ROCK_SPAWNER, 400, 580);
    std::int32_t seen = scene.state()->next_enemy_id;
    const double thrown = scene.rate(2000, [&] {
        const bool more = scene.state()->next_enemy_id != seen;
        seen = scene.state()->next_enemy_id;
        return more;
    });
    RecordProperty("thrown_a_second", std::to_string(thrown));
    // At least 21 ticks between throws, and up to a frame's ticks more: 9.5 to 8.6 a second.
    EXPECT_NEAR(thrown, 9.05, 0.6);
}

INSTANTIATE_TEST_SUITE_P(Paces, ThrownRocks, ::testing::Values(FAST_FRAME_US, SLOW_FRAME_US),
                         [](const ::testing::TestParamInfo<long>& info) {
                             return info.param == FAST_FRAME_US ? "fast" : "slow";
                         });

// Everything else a player sees in time: one measure each, set up on a scene run in.
struct TimedRule {
    const char* name;
    double (*measure)(Scene&);
    double expected;
    double tolerance;
};

constexpr std::int32_t SHIP_Y = 292;

double ship_right(Scene& s) {
    s.hold(KEY_RIGHT);
    return s.speed(&s.state()->ship_x, 500);
}
double ship_down(Scene& s) {
    s.hold(KEY_DOWN);
    return s.speed(&s.state()->ship_y, 500);
}
double shot_across(Scene& s) {
    fire_shot(s.state(), 0, 0, 20, 300, nullptr);
    return s.speed(&s.state()->shots[0].x, 300);
}
double diagonal_shot_up(Scene& s) {
    fire_shot(s.state(), 1, YES, 20, 550, nullptr);
    return s.speed(&s.state()->shots[1].y, 300);
}
template <int LEVEL, bool ACROSS>
double missile(Scene& s) {
    s.state()->missile_level = LEVEL;
    launch_missile(s.state(), 0, 20, 50);
    MissileSlot& m = s.state()->missiles[0];
    return s.speed(ACROSS ? &m.x : &m.y, 400);
}
// Hatches standing on the path of a diagonal shot, one at a time, with the landscape halted:
// how many the shot hits, however far it moves in a frame.
double diagonal_shot_hits(Scene& s) {
    s.loop().switches.scroll_halt = YES;
    s.driver().step();
    int hits = 0;
    for (std::int32_t k = 0; k < 10; ++k) {
        const std::int32_t id = s.add(enemy_type::FLOOR_HATCH, 300 + 7 * k, 262 - 7 * k);
        fire_shot(s.state(), 1, YES, 20, 550, nullptr);
        while (s.state()->shots[1].active != 0)
            s.driver().step();
        Enemy* hatch = s.find(id);
        hits += hatch->hp < 30;
        hatch->x = -1000;  // gone on the left in the next pass
    }
    return hits;
}
// Damage one level-1 beam does to a hatch 100 pixels ahead of the ship, with the landscape
// halted: the beam grows over it and flies on past it.
double laser_damage(Scene& s) {
    s.loop().switches.scroll_halt = YES;
    s.driver().step();
    s.state()->plain_shot = 0;
    s.state()->laser_level = 1;
    const std::int32_t id =
        s.add(enemy_type::FLOOR_HATCH, s.state()->ship_x + 16 + 100, s.state()->ship_y);
    s.find(id)->hp = 100000;
    start_laser(s.state(), 0, nullptr);
    while (s.state()->lasers[0].active != 0)
        s.driver().step();
    return 100000 - s.find(id)->hp;
}
double laser_growing(Scene& s) {
    s.state()->plain_shot = 0;
    s.state()->laser_level = 2;
    start_laser(s.state(), 0, nullptr);
    return s.speed(&s.state()->lasers[0].length, 150);
}
double laser_flying(Scene& s) {
    s.state()->plain_shot = 0;
    s.state()->laser_level = 1;
    start_laser(s.state(), 0, nullptr);
    s.driver().run_until(s.now() + 150);
    return s.speed(&s.state()->lasers[0].tail_x, 300);
}
double enemy_bullet(Scene& s) {
    fire_enemy_bullet(s.state(), 780, SHIP_Y + 8);
    return s.speed(&s.state()->enemy_bullets[0].x, 500);
}
double capsule_drift(Scene& s) {
    s.state()->capsules[0] = {780, 300, 1};
    return s.speed(&s.state()->capsules[0].x, 500);
}
double gun_rate(Scene& s) {
    s.state()->ship_x = 700;  // its shots leave the screen before the gate opens again
    s.hold(KEY_SPACE);
    int fired = s.plays_of(obj::SHOT_SOUND);
    return s.rate(3000, [&] {
        const int now = s.plays_of(obj::SHOT_SOUND);
        const bool more = now != fired;
        fired = now;
        return more;
    });
}
double missile_rate(Scene& s) {
    s.state()->missile_level = 1;
    s.hold(KEY_SPACE);
    // Each missile is taken away as soon as it is launched, so only the gate holds them back.
    return s.rate(3000, [&] {
        MissileSlot& m = s.state()->missiles[0];
        const bool launched = m.active != 0;
        m.active = 0;
        return launched;
    });
}
// Picture changes a second at (x, y), where one of two pictures blinks.
double blink_rate(Scene& s, int x, int y, int first, int second) {
    int last = s.shown_at(x, y);
    return s.rate(3000, [&] {
        const int now = s.shown_at(x, y);
        EXPECT_TRUE(now == first || now == second) << "colour " << now;
        const bool changed = now != last;
        last = now;
        return changed;
    });
}
double shield_blink(Scene& s) {
    s.state()->shield = 10;
    s.driver().step();
    return blink_rate(s, s.state()->ship_x + 24, s.state()->ship_y + 8,
                      fixture_colour::FIRST_BITMAP + obj::SHIELD_STRONG_A,
                      fixture_colour::FIRST_BITMAP + obj::SHIELD_STRONG_B);
}
double option_blink(Scene& s) {
    s.state()->option_count = 1;
    s.state()->trail[5] = {200, 200};
    s.state()->option_trail_index[0] = 5;
    s.driver().step();
    return blink_rate(s, 208, 208, fixture_colour::FIRST_BITMAP + obj::OPTION_A,
                      fixture_colour::FIRST_BITMAP + obj::OPTION_B);
}
double bar_key_repeat(Scene& s) {
    s.hold(KEY_N);
    std::int32_t last = s.state()->powerup_cursor;
    return s.rate(3000, [&] {
        const bool moved = s.state()->powerup_cursor != last;
        last = s.state()->powerup_cursor;
        return moved;
    });
}
// Milliseconds from the first frame that shows an explosion to the first without it.
double explosion(Scene& s) {
    const std::int32_t id = s.add(enemy_type::BOSS_SHOT, 600, 200);
    s.driver().step();
    Enemy* e = s.find(id);
    kill_enemy(s.loop().kill_table, e->x, e->y, nullptr, s.state(), e);
    s.driver().step();
    const long start = s.now();
    while (e && s.now() < start + 2000) {
        s.driver().step();
        e = nullptr;
        for (Enemy* r = s.loop().enemies; r; r = r->next)
            if (r->id < FINISHED)
                e = r;
    }
    return static_cast<double>(s.now() - start);
}

// Shots and beams 1500 pixels a second, the ship 200 at its first speed, missiles a quarter,
// third or half of the shots, bullets 400, capsules the landscape's 200. The gun fires after
// 36 ticks (5.6 a second), missiles after 71 (2.8), the blink changes twice in 61 ticks (6.6
// a second), the bar's cursor moves after 51 (3.9); an explosion lasts 23 ticks, 115 ms.
const TimedRule TIMED_RULES[] = {
    {"ship_right", ship_right, 200, 10},
    {"ship_down", ship_down, 200, 10},
    {"shot", shot_across, 1500, 60},
    {"diagonal_shot", diagonal_shot_up, -1500, 60},
    {"diagonal_shot_hits", diagonal_shot_hits, 10, 0.5},
    {"level_one_missile_across", missile<1, true>, 375, 15},
    {"level_one_missile_falling", missile<1, false>, 500, 20},
    {"level_two_missile_across", missile<2, true>, 500, 20},
    {"level_two_missile_falling", missile<2, false>, 750, 30},
    {"laser_growing", laser_growing, 1500, 120},
    {"laser_flying", laser_flying, 1500, 60},
    {"laser_damage", laser_damage, 7, 1.5},
    {"enemy_bullet", enemy_bullet, -400, 20},
    {"capsule", capsule_drift, -200, 10},
    {"gun", gun_rate, 5.5, 0.3},
    {"missiles", missile_rate, 2.8, 0.15},
    {"shield_blink", shield_blink, 6.5, 0.4},
    {"option_blink", option_blink, 6.5, 0.4},
    {"bar_key_repeat", bar_key_repeat, 3.85, 0.25},
    {"enemy_explosion_ms", explosion, 115, 7},
};

struct TimedPaceCase {
    std::string name;
    TimedRule rule;
    long frame_us;
};

class TimedPace : public ::testing::TestWithParam<TimedPaceCase> {};

TEST_P(TimedPace, KeepsItsTimeAtEitherFramePace) {
    const TimedPaceCase& c = GetParam();
    Scene scene(c.frame_us, false);
    ASSERT_EQ(scene.state()->ship_y, SHIP_Y);
    const double figure = c.rule.measure(scene);
    RecordProperty("figure", std::to_string(figure));
    EXPECT_NEAR(figure, c.rule.expected, c.rule.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Rules, TimedPace,
                         ::testing::ValuesIn(at_both_paces<TimedPaceCase>(TIMED_RULES)),
                         case_names::by_name);

}  // namespace
