// The windowed game loop on SDL2: a resizable, high-DPI aware window with an OpenGL 3.3 core
// context (OpenGL ES 3.0 where desktop GL is missing), real frame times, and the player's
// devices turned into the input state and UI pointer events before each frame.
//
// Devices, as the game expects them (see Screen for what the game sets):
//  - keyboard: WASD or arrows move, Space jump, Shift toggles sprint, E interact, Escape pause,
//    F11 fullscreen, F12 screenshot (Screen::onScreenshot); other keys press on-screen
//    buttons through Screen::actionKeys;
//  - mouse: while Screen::cursorLocked (play) the cursor is captured and motion turns the
//    camera (holding Alt frees it to click the on-screen controls); otherwise it is a UI
//    pointer (id 0), as touches are (ids from 1);
//  - game controllers: left stick moves (analog), right stick looks, A jump, B sprint toggle,
//    X interact, Start pause; Y, LB, RB and X through Screen::actionKeys ("PadY", ...).
// Losing the window's focus releases the cursor and drops held keys; during play (cursor
// locked) it also calls the pause callback.
// Drawing happens in the Render phase of Application::Step, so a frame stepped without
// drawing (fast-forward to a screenshot time) costs no GL work.
// This header holds no SDL or GL type: the app includes it freely.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Application;
namespace gl {
class GlRenderer;
}

// A window position that lets the desktop centre the window.
constexpr int kWindowCentered = -0x7fffffff;

struct WindowConfig {
    int width = 1280;         // window size in points [limit: >= 64]
    int height = 720;         // window size in points [limit: >= 64]
    int x = kWindowCentered;  // top-left corner in desktop points; kept only when it shows on
    int y = kWindowCentered;  // a display, else centred
    bool fullscreen = false;  // desktop fullscreen at start
    bool vsync = true;        // wait for the display; off for benchmarks
    int maxFps = 120;         // frame cap when vsync is off or unavailable; 0: none
    bool hidden = false;      // no window on screen (tests); the frame is still drawn
    bool gles = false;        // OpenGL ES 3.0 first, as on phones (desktop GL stays the fallback)
    std::string title = "Hide and Seek at School";
    std::string font;  // font override (path or fontconfig pattern); "" the default
};

// Where the window is and how big, as the player left it: the windowed size and position
// (kept while fullscreen, so leaving fullscreen later restores them) and the fullscreen flag.
struct WindowPlacement {
    int x = kWindowCentered;  // desktop points
    int y = kWindowCentered;
    int width = 1280;  // points
    int height = 720;
    bool fullscreen = false;
};

class SdlWindowLoop {
  public:
    explicit SdlWindowLoop(Application& app);
    ~SdlWindowLoop();
    SdlWindowLoop(const SdlWindowLoop&) = delete;
    SdlWindowLoop& operator=(const SdlWindowLoop&) = delete;

    // Opens the window, the GL context and the renderer. False with a reason (no display, no
    // suitable GL) and nothing left open.
    bool Open(const WindowConfig& config, std::string* error);
    bool isOpen() const;

    // Runs frames at real time until the window is closed or Quit() is called.
    void Run();
    // One frame: devices, Application::Step(dt), and (when `draw`) rendering and present.
    // False once the player closed the window.
    bool Frame(double dt, bool draw = true);
    void Quit();

    // Draws the current state once more (without stepping) and reads it back, RGBA8 rows
    // from the top.
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);
    // The same, written as a PNG.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

    // The window as it is now (see WindowPlacement); the config's values before Open.
    WindowPlacement placement() const;

    int drawableWidth() const;
    int drawableHeight() const;
    gl::GlRenderer* renderer();
    // "OpenGL 3.3 core, llvmpipe ..." for logs and benchmarks.
    std::string glDescription() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace eng
