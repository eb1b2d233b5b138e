/*
 * Prints a progress line for a run of matches and the time it is likely to need. The constructor
 * starts the clock and draws an empty bar; each Line() then wipes the bar, prints its text and
 * redraws below it. The bar has no newline, so the cursor rests on it, and shown_ records whether
 * there is one to wipe. Finish() goes last.
 */
#include "app/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// "45s", "2m10s", "1h05m".
std::string Duration(double seconds) {
    // Rounds before picking the unit, so 59.6 becomes 60 and prints "1m00s", not "60s".
    long s = std::lround(std::max(0.0, seconds));
    char buf[32];
    if (s < 60) {
        std::snprintf(buf, sizeof buf, "%lds", s);
    } else if (s < 3600) {
        std::snprintf(buf, sizeof buf, "%ldm%02lds", s / 60, s % 60);
    } else {
        std::snprintf(buf, sizeof buf, "%ldh%02ldm", s / 3600, (s % 3600) / 60);
    }
    return buf;
}

// Erases the terminal line the cursor is on.
constexpr const char* kClearLine = "\r\033[K";

}  // namespace

ProgressBar::ProgressBar(std::FILE* out, int total, bool enabled)
    : out_(out),
      total_(total),
      enabled_(enabled && out && total > 0),
      start_(std::chrono::steady_clock::now()) {
    Draw();
}

bool ProgressBar::Wanted(int matches, std::FILE* out) {
    return matches > 1 && out && isatty(fileno(out));
}

std::string ProgressBar::Format(int done, int total, int won, double elapsed, int width) {
    total = std::max(total, 1);
    done = std::clamp(done, 0, total);
    // Integer division rounds down: 12 of 40 at width 20 gives 6, and the last cell fills only
    // when done equals total.
    const int filled = static_cast<int>(static_cast<long>(done) * width / total);
    std::string bar = "[" + std::string(filled, '#') + std::string(width - filled, '-') + "]";
    char counts[96];
    std::snprintf(counts, sizeof counts, "  %d/%d matches  won %d", done, total, won);
    std::string text = bar + counts;
    if (done >= total) {
        text += "  done in " + Duration(elapsed);
    } else if (done > 0) {
        // 12 of 40 after 60 s is 5 s a match, so 28 to go gives "2m20s".
        text += "  about " + Duration(elapsed / done * (total - done)) + " left";
    }
    return text;
}

void ProgressBar::Line(const std::string& line, int done, int won) {
    if (enabled_ && shown_) std::fputs(kClearLine, out_);
    std::fprintf(out_, "%s\n", line.c_str());
    shown_ = false;
    done_ = done;
    won_ = won;
    Draw();
    // Needed when the bar is off, since Draw() then returns before its own flush.
    std::fflush(out_);
}

void ProgressBar::Draw() {
    if (!enabled_) return;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::fprintf(out_, "%s%s", kClearLine, Format(done_, total_, won_, elapsed).c_str());
    std::fflush(out_);
    shown_ = true;
}

void ProgressBar::Finish() {
    if (enabled_ && shown_) std::fputs(kClearLine, out_);
    shown_ = false;
    std::fflush(out_);
}

}  // namespace app
