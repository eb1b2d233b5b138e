// The window size of the command line and the windowed layer.
#include <gtest/gtest.h>

#include "app/Windowed.h"

namespace {

TEST(WindowSizeTest, OnlyWellFormedSizesAreAccepted) {
    int w = 0, h = 0;
    EXPECT_TRUE(app::ParseWindowSize("1280x720", w, h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_TRUE(app::ParseWindowSize("800X600", w, h));
    EXPECT_EQ(h, 600);
    for (const char* bad : {"", "x", "1280", "1280x", "x720", "12a0x720", "-800x600", "10x10",
                            "99999x720", "1280x720x3", "1280 x 720"}) {
        w = h = 7;
        EXPECT_FALSE(app::ParseWindowSize(bad, w, h)) << bad;
        EXPECT_EQ(w, 7) << bad;  // left alone on failure
    }
}

}  // namespace
