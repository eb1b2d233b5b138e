#include "app/Windowed.h"

#include "app/DesktopScreenshot.h"
#include "app/WindowSettings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/audio/AudioService.h"
#include "engine/audio/SdlMixerAudioDevice.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlWindowLoop.h"
#include "engine/render/gl/GlRenderer.h"

namespace app {

namespace {

// One line per watched object: name, 1 if drawn in front of the camera, its pixel box
// (x0 y0 x1 y1, origin top-left) and its nearest depth in metres.
void WriteBoxNotes(const std::string& path, const eng::gl::GlRenderer& renderer) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return;
    for (const eng::gl::ScreenBox& b : renderer.watchedBoxes()) {
        std::fprintf(f, "%s %d %.1f %.1f %.1f %.1f %.2f\n", b.name.c_str(), b.seen ? 1 : 0, b.x0,
                     b.y0, b.x1, b.y1, b.depth);
    }
    std::fclose(f);
}

}  // namespace

int RunWindowed(eng::Application& app, const WindowOptions& options) {
    WindowOptions o = options;
    RestoreWindow(app.prefs(), o);
    eng::WindowConfig cfg;
    cfg.width = o.width;
    cfg.height = o.height;
    cfg.x = o.x;
    cfg.y = o.y;
    cfg.fullscreen = o.fullscreen;
    cfg.hidden = o.hidden;
    cfg.font = o.font;
    // A screenshot run must not wait for the display between its few drawn frames.
    cfg.vsync = o.screenshot.empty();
    // Sound through the desktop's mixer; with no output device the game stays silent (the
    // audio service logs one line and keeps the headless device).
    eng::AudioService::Get(app).SetDevice(std::make_unique<eng::SdlMixerAudioDevice>());
    eng::SdlWindowLoop loop(app);
    AddScreenshotKey(app);
    std::string error;
    if (!loop.Open(cfg, &error)) {
        std::fprintf(stderr, "hideandseek: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    if (o.screenshot.empty()) {
        loop.Run();
        RememberWindow(app.prefs(), loop.placement());
        return 0;
    }
    // Fast-forward at the headless frame time, so the picture shows what a headless run of the
    // same seed would reach. A game paused at zero time scale never gets there: stop after
    // five extra minutes of real frames and take the picture anyway.
    const double frame = 1.0 / 60.0;
    const double at = std::isfinite(o.at) && o.at > 0 ? o.at : 0.0;
    const double giveUp = at + 300.0;
    while (app.time() < at && app.unscaledTime() < giveUp) {
        if (!loop.Frame(frame, false)) break;
    }
    if (app.time() < at) LOG_WARN("screenshot: game time stood still at {:.2f} s", app.time());
    // Where the player's character, the hunter and the HUD's blocks were drawn, noted beside
    // the picture for the tests that read it.
    if (eng::gl::GlRenderer* r = loop.renderer()) {
        r->WatchBoxes({"PlayerArmature", "Enemy", "Task1", "Task2", "AIPlayerEntry1",
                       "AIPlayerEntry2", "AIPlayerEntry3", "PlayerEntry", "TipsBox", "CountText",
                       "RepairPanel", "Joystick", "GuidePanel", "ToastBox"});
    }
    for (int i = 0; i < 3; ++i) loop.Frame(frame, true);
    if (!loop.SaveScreenshot(o.screenshot, &error)) {
        std::fprintf(stderr, "hideandseek: cannot write the screenshot %s: %s\n",
                     o.screenshot.c_str(), error.c_str());
        return 1;
    }
    if (eng::gl::GlRenderer* r = loop.renderer()) WriteBoxNotes(o.screenshot + ".boxes", *r);
    std::printf("screenshot %s at %.2f s\n", o.screenshot.c_str(), app.time());
    return 0;
}

}  // namespace app
