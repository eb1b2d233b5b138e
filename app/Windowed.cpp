#include "app/Windowed.h"

#include "app/DesktopScreenshot.h"
#include "app/FpsReport.h"
#include "app/WindowSettings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/SdlMixerAudioDevice.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlWindowLoop.h"
#include "engine/render/gl/GlRenderer.h"

namespace app {

namespace {

// Uploads and first glyphs: the first 30 frames are not what a player sees later (in a short or
// very slow run, the first half at most, so that some frames are always counted).
constexpr size_t kWarmUpFrames = 30;
constexpr int64_t kPassSampleEvery = 15;  // one frame in so many is drawn with pass timing

// Frames at real time, as Run() plays them but uncapped, until the window is closed or
// `quitAfter` seconds have passed; the frame-rate figures go to `reportPath` ("" none).
int RunMeasured(eng::Application& app, eng::SdlWindowLoop& loop, double quitAfter,
                const std::string& reportPath, const std::string& context) {
    using Clock = std::chrono::steady_clock;
    FpsReport report;
    std::vector<double> frames;  // wall seconds of the frames drawn without pass timing
    std::vector<double> gameTimes;
    eng::gl::GlRenderer* renderer = loop.renderer();
    const auto start = Clock::now();
    auto last = start;
    double dt = 1.0 / 60.0;
    for (int64_t n = 1;; ++n) {
        const bool sample = !reportPath.empty() && renderer && n % kPassSampleEvery == 0;
        if (renderer) renderer->SetPassTiming(sample);
        if (!loop.Frame(dt)) break;
        const auto now = Clock::now();
        const double spent = std::chrono::duration<double>(now - last).count();
        last = now;
        if (sample) {
            report.AddPasses(renderer->stats());
        } else {
            frames.push_back(spent);
            gameTimes.push_back(app.time());
        }
        dt = std::clamp(spent, 1e-4, 0.25);
        if (quitAfter > 0 && std::chrono::duration<double>(now - start).count() >= quitAfter) {
            break;
        }
    }
    for (size_t i = std::min(kWarmUpFrames, frames.size() / 2); i < frames.size(); ++i) {
        report.AddFrame(frames[i], gameTimes[i]);
    }
    if (renderer) renderer->SetPassTiming(false);
    if (reportPath.empty()) return 0;
    std::string error;
    if (!report.Write(reportPath, context, &error)) {
        std::fprintf(stderr, "hideandseek: cannot write the fps report %s: %s\n",
                     reportPath.c_str(), error.c_str());
        return 1;
    }
    std::printf("fps: mean %.1f, 1%% low %.1f, worst frame %.1f ms over %d frames\n",
                report.meanFps(), report.lowFps(), report.worstFrameMs(), report.frames());
    return 0;
}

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
    // A screenshot run must not wait for the display between its few drawn frames, and a
    // measured run draws as fast as it can.
    const bool measured = !o.fpsReport.empty();
    cfg.vsync = o.screenshot.empty() && !measured;
    if (measured) cfg.maxFps = 0;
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
        // While the window opens rather than at the first sight of each kind of surface.
        if (eng::gl::GlRenderer* r = loop.renderer()) r->WarmUp();
        if (o.quitAfter > 0 || measured) {
            const std::string context = "\"window\":\"" + std::to_string(loop.drawableWidth()) +
                                        "x" + std::to_string(loop.drawableHeight()) +
                                        "\",\"gl\":\"" + loop.glDescription() + "\"";
            const int rc = RunMeasured(app, loop, o.quitAfter, o.fpsReport, context);
            RememberWindow(app.prefs(), loop.placement());
            return rc;
        }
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
