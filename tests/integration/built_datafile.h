// The built vexilor.dat for integration suites: loaded once a suite as the game loads it.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include "tests/support/headless.h"
#include "tests/support/untouchable_ship.h"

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
