// The base of the tests that draw: each test is skipped, with the reason, where no private Xvfb
// display can be started (a machine without Xvfb still runs the rest of the suite).
#pragma once

#include <gtest/gtest.h>

#include "tests/support/window/Xvfb.h"

namespace testing_support {

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& x = Xvfb::Shared();
        if (!x.available()) GTEST_SKIP() << "no Xvfb: " << x.why();
    }
};

}  // namespace testing_support
