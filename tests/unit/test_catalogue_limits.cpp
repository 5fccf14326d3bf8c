// Datafiles at the edges of what the catalogue accepts play a life with fire, moves, power-ups
// and the HUD without fault: the limits the start-up check sets are ones the game survives
// (run under the sanitizers by scripts/test).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "data/catalogue.h"
#include "data/indexes.h"
#include "play/reset_game_state.h"
#include "stage/stage_script.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"

namespace {

constexpr long PLAY_MS = 20 * 1000;

void play_a_life(FixtureDatafile& data) {
    headless::reset();
    std::srand(1);
    std::unique_ptr<GameState> state(reset_game_state(data.get(), nullptr, true));
    std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES);
    build_stage_script(script.data(), data.get());
    LevelDriver driver(state.get(), data.get(), script.data(), 10);
    for (long t = 0; t < PLAY_MS; t += 2000) {
        driver.tap(t, KEY_SPACE, 1500);
        driver.tap(t + 100, (t / 2000) % 2 ? KEY_UP : KEY_DOWN, 900);
        driver.tap(t + 1000, KEY_M, 100);
        driver.tap(t + 1200, KEY_N, 100);
        driver.tap(t + 1300, KEY_RIGHT, 300);
    }
    driver.run_life(PLAY_MS);
}

TEST(CatalogueLimits, EveryPictureAsLargeAsTheScreenWithTheTallestPanel) {
    FixtureDatafile data(catalogue::PICTURE_MAX_W, catalogue::PICTURE_MAX_H);
    data.resize_bitmap(obj::HUD_PANEL, catalogue::PICTURE_MAX_W, catalogue::PANEL_MAX_H);
    ASSERT_EQ(catalogue::first_bad_object(data.get()), -1);
    play_a_life(data);
}

TEST(CatalogueLimits, EveryPictureOnePixelButTheBar) {
    FixtureDatafile data(1, 1);
    for (int bar : {obj::BAR_TAKEN, obj::BAR_AT_LIMIT, obj::BAR_BUYABLE})
        data.resize_bitmap(bar, catalogue::BAR_MIN_W, catalogue::BAR_MIN_H);
    ASSERT_EQ(catalogue::first_bad_object(data.get()), -1);
    play_a_life(data);
}

}  // namespace
