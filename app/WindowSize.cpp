/*
 * Parses a window size such as "1280x720", splitting at the first x; a second one fails the digit
 * check. The outputs change only when both numbers pass.
 */
#include <cstdlib>
#include <string>

#include "app/Windowed.h"

namespace app {

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto number = [](const std::string& s, int& out) {
        // Five digits at most keep atoi within int.
        if (s.empty() || s.size() > 5) return false;
        for (char c : s) {
            if (c < '0' || c > '9') return false;
        }
        out = std::atoi(s.c_str());
        return out >= 64 && out <= 16384;
    };
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace app
