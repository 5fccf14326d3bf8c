// The built vexilor.dat for integration suites: loaded once a suite as the game loads it.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include "data/indexes.h"
#include "data/objects.h"
#include "tests/support/headless.h"

// A ship without a solid pixel is touched by nothing, so a life without input lasts as long
// as a test needs under the game's own rules.
inline void make_ship_untouchable(DATAFILE* data) {
    for (int ship : {obj::SHIP_LEVEL, obj::SHIP_UP, obj::SHIP_DOWN})
        clear_to_color(bitmap_object(data, ship), 0);
}

class BuiltDatafileSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        headless::init_allegro();
        data = load_datafile(VEXILOR_DATAFILE);
    }
    static void TearDownTestSuite() {
        if (data)
            unload_datafile(data);
        data = nullptr;
    }
    void SetUp() override { ASSERT_NE(data, nullptr) << VEXILOR_DATAFILE << " does not load"; }

    static inline DATAFILE* data = nullptr;
};
