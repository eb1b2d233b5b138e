// The game in a window: what the command line runs when a display is there (or when asked).
// Options: --window WxH (window size in points), --fullscreen, and --screenshot FILE with
// --at SECONDS: fast-forward, without drawing, to that much game time, draw a few frames,
// write the picture as a PNG and return. Beside it, FILE.boxes notes where the player's
// character, the hunter and the HUD's blocks were drawn (one line each: name, seen,
// x0 y0 x1 y1 in pixels, depth in metres for the characters).
#pragma once

#include <string>

#include "engine/platform/SdlWindowLoop.h"

namespace eng {
class Application;
}

namespace app {

struct WindowOptions {
    int width = 1280;  // --window W x H, points [limit: 64..16384]
    int height = 720;
    int x = eng::kWindowCentered;  // top-left corner in desktop points
    int y = eng::kWindowCentered;
    bool fullscreen = false;  // --fullscreen
    // Given on the command line; what is not given comes from the window the player left.
    bool sizeGiven = false;
    bool fullscreenGiven = false;
    std::string screenshot;  // --screenshot FILE ("" plays normally)
    double at = 0.0;         // --at SECONDS of game time for the screenshot [limit: >= 0]
    bool hidden = false;     // no window on screen (tests)
    std::string font;        // font override; "" the preference "font" or our default
    double quitAfter = 0;    // --quit-after SECONDS of real time, then close (0: never)
    std::string fpsReport;   // --fps-report FILE: frame-rate figures written at the end
};

// Reads "1280x720" (also "1280X720"); false for anything else or sizes outside 64..16384.
bool ParseWindowSize(const std::string& text, int& width, int& height);

// Runs the already set-up application (first scene loaded) in a window until it is closed.
// Returns 0 when the player closed it or the screenshot was written, 1 when no window could
// be opened or the screenshot could not be written (the reason goes to stderr).
int RunWindowed(eng::Application& app, const WindowOptions& options);

}  // namespace app
