// The progress bar of long headless runs: its text, and that it writes nothing extra where it
// is off (a file or a pipe).
#include "app/ProgressBar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using app::ProgressBar;

// What a bar writes to a memory stream.
struct Captured {
    char* data = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&data, &size);
    ~Captured() {
        if (f) std::fclose(f);
        std::free(data);
    }
    std::string Text() {
        std::fflush(f);
        return std::string(data, size);
    }
};

TEST(ProgressBarTest, TheLineCountsMatchesWinsAndTheTimeLeft) {
    struct Case {
        int done, total, won;
        double elapsed;
        const char* text;
    };
    const Case cases[] = {
        {0, 4, 0, 0.0, "[--------]  0/4 matches  won 0"},  // no estimate before a match ends
        {1, 4, 1, 30.0, "[##------]  1/4 matches  won 1  about 1m30s left"},
        {3, 4, 2, 5400.0, "[######--]  3/4 matches  won 2  about 30m00s left"},
        {2, 3, 0, 7300.0, "[#####---]  2/3 matches  won 0  about 1h00m left"},
        {4, 4, 3, 42.4, "[########]  4/4 matches  won 3  done in 42s"},
        {9, 4, 3, 1.0, "[########]  4/4 matches  won 3  done in 1s"},  // never past the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressBar::Format(c.done, c.total, c.won, c.elapsed, 8), c.text);
    }
}

TEST(ProgressBarTest, OnATerminalTheBarIsRedrawnBelowEachLineAndClearedAtTheEnd) {
    Captured out;
    {
        ProgressBar bar(out.f, 2, true);
        bar.Line("match 1: won", 1, 1);
        bar.Line("match 2: lost", 2, 1);
        bar.Finish();
    }
    const std::string text = out.Text();
    EXPECT_NE(text.find("\r\033[Kmatch 1: won\n\r\033[K[##########----------]  1/2 matches  won 1"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("2/2 matches  won 1  done in"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\033[K") << "the bar is gone at the end";
}

TEST(ProgressBarTest, OffItWritesOnlyTheLines) {
    Captured out;
    {
        ProgressBar bar(out.f, 3, false);
        bar.Line("match 1", 1, 0);
        bar.Line("match 2", 2, 1);
        bar.Finish();
    }
    EXPECT_EQ(out.Text(), "match 1\nmatch 2\n");
    // Not a terminal, or a single match: no bar.
    EXPECT_FALSE(ProgressBar::Wanted(5, out.f));
    EXPECT_FALSE(ProgressBar::Wanted(1, stdout));
}

}  // namespace
