/*
 * Carries the window's size, position and fullscreen state between runs through the preference
 * store. RestoreWindow() fills the options before the window opens, and RememberWindow() stores
 * the placement afterwards. Both apply the same range checks, so a bad value is neither stored nor
 * used.
 */
#include "app/WindowSettings.h"

#include "app/Windowed.h"
#include "engine/core/Preferences.h"
#include "engine/platform/SdlWindowLoop.h"

namespace app {

namespace {

constexpr const char* kWidth = "window_width";
constexpr const char* kHeight = "window_height";
constexpr const char* kX = "window_x";
constexpr const char* kY = "window_y";
constexpr const char* kFullscreen = "window_fullscreen";

// Window sizes the command line accepts too.
bool UsableSize(int v) {
    return v >= 64 && v <= 16384;
}
// Desktop coordinates: negative on a monitor left of the main one, never absurd.
bool UsablePosition(int v) {
    return v > -100000 && v < 100000;
}

}  // namespace

void RestoreWindow(const eng::Preferences& prefs, WindowOptions& o) {
    if (!o.sizeGiven) {
        // The -1 default fails UsableSize(), so a missing width or height leaves the size and the
        // position as they were.
        int w = prefs.GetInt(kWidth, -1), h = prefs.GetInt(kHeight, -1);
        if (UsableSize(w) && UsableSize(h)) {
            o.width = w;
            o.height = h;
            int x = prefs.GetInt(kX, eng::kWindowCentered),
                y = prefs.GetInt(kY, eng::kWindowCentered);
            if (UsablePosition(x) && UsablePosition(y)) {
                o.x = x;
                o.y = y;
            }
        }
    }
    // Any stored value other than 1 means windowed.
    if (!o.fullscreenGiven) o.fullscreen = prefs.GetInt(kFullscreen, 0) == 1;
}

void RememberWindow(eng::Preferences& prefs, const eng::WindowPlacement& w) {
    if (UsableSize(w.width) && UsableSize(w.height)) {
        prefs.SetInt(kWidth, w.width);
        prefs.SetInt(kHeight, w.height);
    }
    if (UsablePosition(w.x) && UsablePosition(w.y)) {
        prefs.SetInt(kX, w.x);
        prefs.SetInt(kY, w.y);
    } else {
        // Both keys go together, so the next start falls back to a centred window instead of an
        // outdated corner.
        prefs.DeleteKey(kX);
        prefs.DeleteKey(kY);
    }
    prefs.SetInt(kFullscreen, w.fullscreen ? 1 : 0);
}

}  // namespace app
