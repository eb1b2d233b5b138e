// The one-line progress bar of a long headless run (--matches N, N > 1, on a terminal):
//   [##########----------]  12/40 matches  won 7  about 2m10s left
// redrawn in place after each match; the per-match lines scroll above it. Where the output is
// a file or a pipe nothing extra is written, so logs and scripts read the same lines as ever.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace app {

class ProgressBar {
  public:
    // Shows a bar on `out` for `total` matches when `enabled`.
    ProgressBar(std::FILE* out, int total, bool enabled);
    // A bar only for runs of more than one match on a terminal.
    static bool Wanted(int matches, std::FILE* out);

    // Prints a match's line above the bar and redraws the bar: `done` matches finished, `won`
    // of them won. Without a bar only the line is printed.
    void Line(const std::string& line, int done, int won);
    // Clears the bar, leaving the lines.
    void Finish();

    // The bar's text for `done` of `total` matches after `elapsed` seconds; the time left is
    // the mean time per match so far times the matches to go ("" before the first is done).
    static std::string Format(int done, int total, int won, double elapsed, int width = 20);

  private:
    void Draw();

    std::FILE* out_;
    int total_;
    bool enabled_;
    bool shown_ = false;
    int done_ = 0, won_ = 0;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace app
