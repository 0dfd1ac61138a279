#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "lxsdk/ui/mouse_platform.h"

// A fixture for tests at 144 dpi (1.5 device pixels per unit), around `Base`, whose set-up
// runs only once the screen is known to be at that resolution. run_at_144dpi.sh runs the
// suites whose names start with Dpi144 in a Wine prefix set to it, with LX_EXPECT_DPI set:
// there any other resolution is a failure of the prefix; everywhere else the tests skip.
template <class Base = ::testing::Test>
class At144Dpi : public Base {
protected:
    void SetUp() override {
        int const dpi = lxsdk::ui::mouse::platform::screen_dpi().x;
        if (dpi != 144) {
            if (std::getenv("LX_EXPECT_DPI"))
                FAIL() << "the prefix runs at " << dpi << " dpi";
            GTEST_SKIP() << "needs a screen at 144 dpi";
        }
        Base::SetUp();
        base_set_up = true;
    }

    // gtest tears down a skipped test too; what Base never set up it must not undo.
    void TearDown() override {
        if (base_set_up)
            Base::TearDown();
    }

private:
    bool base_set_up = false;
};
