// Datafiles that are not quite the game's, built from the real one: more objects than the
// catalogue plays exactly as the real one, and an object of the wrong type is named.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "built_datafile.h"
#include "data/catalogue.h"
#include "data/indexes.h"
#include "play/reset_game_state.h"
#include "stage/stage_script.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"

namespace {

namespace fs = std::filesystem;

class BentDatafile : public BuiltDatafileSuite {
  protected:
    void SetUp() override {
        BuiltDatafileSuite::SetUp();
        ASSERT_EQ(catalogue::first_bad_object(data), -1);
    }

    // The real objects, then `extra` more, then the end marker; the objects stay the real
    // file's, owned by it.
    static std::vector<DATAFILE> with_extra_objects(int extra) {
        std::vector<DATAFILE> objects(data, data + obj::COUNT);
        for (int k = 0; k < extra; ++k)
            objects.push_back(data[k % obj::COUNT]);
        objects.push_back(DATAFILE{nullptr, DAT_END, 0, nullptr});
        return objects;
    }
};

// A checksum of every frame shown in the first seconds of a life with fire held.
std::uint64_t frames_of_a_life(DATAFILE* d) {
    constexpr long PLAY_MS = 12 * 1000;
    std::srand(1);
    std::unique_ptr<GameState> state(reset_game_state(d, nullptr, true));
    std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES);
    build_stage_script(script.data(), d);
    LevelDriver driver(state.get(), d, script.data(), 10);
    driver.tap(0, KEY_SPACE, PLAY_MS);
    std::uint64_t sum = 1469598103934665603ULL;
    while (driver.now_ms() < PLAY_MS && driver.step()) {
        const BITMAP* frame = headless::last_frame();
        for (int y = 0; y < frame->h; y += 7)
            for (int x = 0; x < frame->w; ++x)
                sum = (sum ^ frame->line[y][x]) * 1099511628211ULL;
    }
    return sum ^ static_cast<std::uint64_t>(state->score);
}

TEST_F(BentDatafile, ObjectsPastTheCatalogueAreIgnoredAndTheGamePlaysTheSame) {
    const std::uint64_t real = frames_of_a_life(data);
    for (int extra : {1, 3, 40}) {
        std::vector<DATAFILE> longer = with_extra_objects(extra);
        EXPECT_EQ(catalogue::first_bad_object(longer.data()), -1) << extra << " extra";
        EXPECT_EQ(frames_of_a_life(longer.data()), real) << extra << " extra";
    }
}

TEST_F(BentDatafile, AnObjectOfTheWrongTypeIsNamedWhereverItStands) {
    const std::pair<int, int> swaps[] = {
        {obj::ENEMY_BULLET, obj::SHOT_SOUND},  // a bitmap and a sample trade places
        {obj::PALETTE, obj::HALT_TUNE},
        {obj::PAUSE_SOUND, obj::GROUND_TILE},
    };
    for (const auto& [a, b] : swaps) {
        std::vector<DATAFILE> objects = with_extra_objects(0);
        std::swap(objects[a], objects[b]);
        EXPECT_EQ(catalogue::first_bad_object(objects.data()), std::min(a, b))
            << "objects " << a << " and " << b << " swapped";
    }
}

}  // namespace
