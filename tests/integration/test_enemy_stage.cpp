// A whole stage on the built datafile, played with no input: every enemy type the timetable
// sends, or that enemies release, appears, moves, and leaves by its own edge or stays; the
// boss comes to its post and fires.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "built_datafile.h"
#include "data/indexes.h"
#include "data/kinds.h"
#include "data/objects.h"
#include "enemies/enemy.h"
#include "play/level_loop.h"
#include "play/reset_game_state.h"
#include "stage/stage_script.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"

namespace {

// Past the boss's entry at stage second 126.
constexpr long STAGE_MS = 140 * 1000;

// One enemy's life as the frames showed it.
struct Track {
    std::int32_t type = 0;
    long first_ms = 0, last_ms = 0;
    std::int32_t first_x = 0, first_y = 0;
    std::int32_t last_x = 0, last_y = 0, last_w = 0, last_h = 0;
    std::int32_t min_x = 0, max_x = 0;
    std::int32_t last_mirrored = 0;
    bool moved = false;
    bool gone = false;
    // The scroll step of the frame in which it went, and the most it moved in one frame.
    std::int32_t gone_scroll = -1;
    std::int32_t longest_move = 0;
    bool seen_while_scrolling = false;
};

struct StageRecord {
    std::map<std::int32_t, Track> enemies;  // by id
    std::set<std::int32_t> scheduled;       // enemy types in the timetable
    std::int32_t boss_post = 0;
    long boss_at_post_ms = -1;
    long boss_destructible_ms = -1;
    bool life_over = false;
};

class StageRecorder {
  public:
    StageRecorder(DATAFILE* data, StageRecord* r) : data_(data), r_(r) {}

    void play() {
        std::unique_ptr<GameState> state(reset_game_state(data_, nullptr, true));
        auto script = std::make_unique<SpawnEntry[]>(STAGE_SCRIPT_ENTRIES);
        build_stage_script(script.get(), data_);
        for (int i = 0; i < STAGE_SCRIPT_ENTRIES && script[i].kind != SCRIPT_END; ++i)
            if (script[i].kind > 0)
                r_->scheduled.insert(script[i].kind);
        LevelDriver driver(state.get(), data_, script.get());
        BITMAP* boss = bitmap_object(data_, obj::BOSS);
        r_->boss_post = 800 - boss->w - 30;
        while (driver.now_ms() < STAGE_MS && driver.step())
            look(driver.loop(), driver.now_ms());
        r_->life_over = driver.over();
    }

  private:
    void look(const LevelLoop& loop, long ms) {
        std::set<std::int32_t> present;
        for (const Enemy* e = loop.enemies; e; e = e->next) {
            if (e->id < 0)
                continue;
            present.insert(e->id);
            see(*e, ms, loop.scroll_step);
        }
        for (auto& [id, t] : r_->enemies) {
            if (!t.gone && !present.count(id)) {
                t.gone = true;
                t.gone_scroll = loop.scroll_step;
            }
        }
    }

    void see(const Enemy& e, long ms, std::int32_t scroll) {
        auto [it, fresh] = r_->enemies.try_emplace(e.id);
        Track& t = it->second;
        if (fresh) {
            t.type = e.type;
            t.first_ms = ms;
            t.first_x = t.min_x = t.max_x = t.last_x = e.x;
            t.first_y = t.last_y = e.y;
        }
        const std::int32_t step = std::max(std::abs(e.x - t.last_x), std::abs(e.y - t.last_y));
        t.longest_move = std::max(t.longest_move, step);
        t.moved = t.moved || e.x != t.first_x || e.y != t.first_y;
        t.last_ms = ms;
        t.last_x = e.x;
        t.last_y = e.y;
        t.last_w = e.sprite ? e.sprite->w : 0;
        t.last_h = e.sprite ? e.sprite->h : 0;
        t.min_x = std::min(t.min_x, e.x);
        t.max_x = std::max(t.max_x, e.x);
        t.last_mirrored = e.mirrored;
        t.seen_while_scrolling = t.seen_while_scrolling || scroll != 0;
        if (e.type == enemy_type::BOSS) {
            if (r_->boss_at_post_ms < 0 && e.x == r_->boss_post)
                r_->boss_at_post_ms = ms;
            if (r_->boss_destructible_ms < 0 && e.destructible)
                r_->boss_destructible_ms = ms;
        }
    }

    DATAFILE* data_;
    StageRecord* r_;
};

class EnemyStage : public BuiltDatafileSuite {
  protected:
    // One life without input sees the whole timetable.
    static void SetUpTestSuite() {
        BuiltDatafileSuite::SetUpTestSuite();
        if (!data)
            return;
        make_ship_untouchable(data);
        record = new StageRecord;
        StageRecorder(data, record).play();
    }
    static void TearDownTestSuite() {
        delete record;
        record = nullptr;
        BuiltDatafileSuite::TearDownTestSuite();
    }
    void SetUp() override {
        BuiltDatafileSuite::SetUp();
        ASSERT_FALSE(record->life_over);
    }

    // Every record of a type, as the frames showed it.
    static std::vector<const Track*> of_type(std::int32_t type) {
        std::vector<const Track*> found;
        for (const auto& [id, t] : record->enemies)
            if (t.type == type)
                found.push_back(&t);
        return found;
    }

    static StageRecord* record;
};

StageRecord* EnemyStage::record = nullptr;

using namespace enemy_type;

// Released by other enemies rather than by the timetable.
const std::int32_t RELEASED[] = {RISING_HATCH_FLIER, DIVING_HATCH_FLIER, ROCK, BOSS_SHOT};

TEST_F(EnemyStage, EveryTypeAppearsAndAllButTheSpawnerMove) {
    std::set<std::int32_t> expected = record->scheduled;
    expected.insert(std::begin(RELEASED), std::end(RELEASED));
    for (std::int32_t type : expected) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        const auto tracks = of_type(type);
        ASSERT_FALSE(tracks.empty());
        if (type == ROCK_SPAWNER)
            continue;
        const bool any_moved =
            std::any_of(tracks.begin(), tracks.end(), [](const Track* t) { return t->moved; });
        EXPECT_TRUE(any_moved);
    }
    EXPECT_TRUE(record->scheduled.count(BOSS));
}

// Where a record was last seen tells which edge it left by: it is retired in the pass that
// takes it past that edge, one frame's move beyond where the last frame showed it.
TEST_F(EnemyStage, EnemiesLeaveByTheirOwnEdgeAndOnlyTheBossAndItsShotsStay) {
    for (const auto& [id, t] : record->enemies) {
        SCOPED_TRACE(testing::Message() << "id " << id << " type " << t.type << " last at ("
                                        << t.last_x << ", " << t.last_y << ")");
        if (t.type == BOSS) {
            EXPECT_FALSE(t.gone);
            continue;
        }
        if (t.type == BOSS_SHOT && !t.gone)
            continue;
        ASSERT_TRUE(t.gone);
        const std::int32_t reach = t.longest_move + 1;
        switch (t.type) {
            case ROCK_SPAWNER:
                break;
            case ROCK:
                EXPECT_GT(t.last_y + reach, 600);
                break;
            case RISING_LOOPER:
                EXPECT_TRUE(t.last_x - reach < -t.last_w || t.last_y - reach < -t.last_h ||
                            t.last_x + reach > 800);
                break;
            case DIVING_LOOPER:
                EXPECT_TRUE(t.last_x - reach < -t.last_w || t.last_y + reach > 600 ||
                            t.last_x + reach > 800);
                break;
            default:
                EXPECT_LT(t.last_x - reach, -t.last_w);
                break;
        }
    }
}

TEST_F(EnemyStage, WalkersWalkRightBeforeWalkingOffMirrored) {
    for (std::int32_t type :
         {CARRIER_FLOOR_WALKER, FLOOR_WALKER, CEILING_WALKER, CARRIER_CEILING_WALKER}) {
        for (const Track* t : of_type(type)) {
            SCOPED_TRACE(testing::Message() << "type " << type);
            EXPECT_GT(t->max_x, t->first_x + 300);
            EXPECT_NE(t->last_mirrored, 0);
        }
    }
}

TEST_F(EnemyStage, EveryHatchReleasesSixFliers) {
    EXPECT_EQ(of_type(RISING_HATCH_FLIER).size(), 6 * of_type(FLOOR_HATCH).size());
    EXPECT_EQ(of_type(DIVING_HATCH_FLIER).size(), 6 * of_type(CEILING_HATCH).size());
}

TEST_F(EnemyStage, RockSpawnersLiveOnlyThroughTheHaltAndThrowRocksMeanwhile) {
    const auto spawners = of_type(ROCK_SPAWNER);
    ASSERT_EQ(spawners.size(), 2u);
    for (const Track* t : spawners) {
        EXPECT_FALSE(t->seen_while_scrolling);
        EXPECT_GT(t->gone_scroll, 0);
        // The halt lasts twenty seconds.
        EXPECT_GT(t->last_ms - t->first_ms, 19000);
    }
    // At least 21 ticks of the scroll clock between throws, and with two ticks a frame at
    // most 22; the first rock comes at once.
    long fewest = 0, most = 0;
    for (const Track* t : spawners) {
        const long ticks = (t->last_ms - t->first_ms) * 200 / 1000;
        fewest += ticks / 22;
        most += ticks / 21 + 1;
    }
    const long rocks = static_cast<long>(of_type(ROCK).size());
    EXPECT_GE(rocks, fewest);
    EXPECT_LE(rocks, most);
}

TEST_F(EnemyStage, TheBossComesToItsPostBecomesDestructibleThereAndFires) {
    ASSERT_EQ(of_type(BOSS).size(), 1u);
    const Track& boss = *of_type(BOSS)[0];
    EXPECT_GT(boss.first_x, record->boss_post);
    ASSERT_GE(record->boss_at_post_ms, 0);
    EXPECT_EQ(record->boss_destructible_ms, record->boss_at_post_ms);
    EXPECT_EQ(boss.min_x, record->boss_post);
    const auto shots = of_type(BOSS_SHOT);
    ASSERT_GE(shots.size(), 4u);
    EXPECT_EQ(shots.size() % 4, 0u);
    for (const Track* shot : shots)
        EXPECT_GT(shot->first_ms, record->boss_at_post_ms);
}

}  // namespace
