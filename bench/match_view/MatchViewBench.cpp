// The match as the player sees it: a hider match of a fixed seed, the bot in the human's seat,
// drawn in a window under a private Xvfb with Mesa's llvmpipe. The game advances 1/60 s of game
// time a frame (as headless), so every run draws the same frames whatever the machine's speed:
// it fast-forwards without drawing between the stretches a player meets and draws each for 2 s
// of game time: the guide page, the count-down, play, the repair bar, the danger overlay and
// the settlement. One benchmark per window size (1280 x 720 and 1920 x 1080).
//
// Counters: fps (mean over the drawn frames), low_1pct_fps (over the slowest 1 %), worst_ms,
// fps_<stretch> per stretch, <pass>_ms and <pass>_Mfrag (millions of fragments written) per
// render pass (from every 15th drawn frame, drawn with pass timing and not counted in the frame
// rates; the fragment counts do not depend on the machine's load), cpu_ms (process CPU time a drawn
// frame: the game and llvmpipe's threads; steadier than wall time on a busy machine), draw_calls,
// ui_quads. A stretch the match never reached is reported as missing.
//
// Run it pinned together with its X server, which it starts and which inherits the pinning:
//   taskset -c 0,1 ./bench_match_view
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/FpsReport.h"
#include "app/MatchRunner.h"
#include "content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/platform/SdlWindowLoop.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Text.h"
#include "game/framework/GameManager.h"
#include "game/match/GamePanel.h"
#include "game/match/GameSys.h"
#include "game/match/RepairPanel.h"
#include "game/match/SettlePanel.h"
#include "tests/support/window/Xvfb.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kStretchFrames = 120;  // 2 s of game time drawn per stretch
constexpr int kPassSampleEvery = 15;
constexpr double kMatchLimit = 900.0;  // seconds of game time before giving up
constexpr uint64_t kSeed = 1;          // a hider match that meets every overlay

enum Stretch { Guide, CountDown, Play, Repair, Danger, Settlement, kStretches };
const char* const kStretchNames[kStretches] = {"guide",  "countdown", "play",
                                               "repair", "danger",    "settlement"};

bool Active(const eng::GameObject* g) {
    return g && g->activeInHierarchy();
}

// The stretch the screen shows now; kStretches when none (the menu, the intro, loading).
Stretch Current() {
    const GameManager* gm = GameManager::Instance;
    if (gm && gm->settlePanel && Active(gm->settlePanel->gameObject())) return Settlement;
    const GameSys* gs = GameSys::Instance;
    if (!gs) return kStretches;
    if (gs->gamePanel && Active(gs->gamePanel->guidePanel)) return Guide;
    if (!gs->startGame)
        return gs->countText && Active(gs->countText->gameObject()) ? CountDown : kStretches;
    if (Active(gs->dangerousView)) return Danger;
    if (gs->repairPanel && Active(gs->repairPanel->gameObject())) return Repair;
    return Play;
}

double CpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    auto s = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return s(ru.ru_utime) + s(ru.ru_stime);
}

testing_support::Xvfb& Display() {
    static testing_support::Xvfb x(1920, 1080);
    return x;
}

void BM_MatchView(benchmark::State& state) {
    if (!Display().available()) {
        state.SkipWithError(("no Xvfb: " + Display().why()).c_str());
        return;
    }
    eng::Log::SetLevel(eng::LogLevel::Error);
    for (auto _ : state) {
        eng::Application app({kSeed, ""});
        content::RegisterAll(app);
        app.LoadScene(content::kFirstScene);
        eng::SdlWindowLoop loop(app);
        eng::WindowConfig cfg;
        cfg.width = static_cast<int>(state.range(0));
        cfg.height = static_cast<int>(state.range(1));
        cfg.vsync = false;
        cfg.maxFps = 0;
        std::string error;
        if (!loop.Open(cfg, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        eng::gl::GlRenderer* renderer = loop.renderer();
        renderer->WarmUp();  // as the game does when its window opens
        for (int i = 0; i < 10; ++i) loop.Frame(kFrame, true);  // boot, uploads, glyphs
        app::MatchOptions o;
        o.seed = kSeed;
        app::AddBot(app, "play");
        eng::HeadlessLoop presses(app, kFrame);  // the menus' buttons, undrawn
        if (!app::StartFromMenus(app, presses, o)) {
            state.SkipWithError("the menus did not start the match");
            return;
        }

        app::FpsReport all, parts[kStretches];
        double cpu = 0;
        int drawnTotal = 0, drawn[kStretches] = {};
        double wall = 0;
        while (app.time() < kMatchLimit) {
            const Stretch s = Current();
            const bool draw = s != kStretches && drawn[s] < kStretchFrames;
            const bool sample = draw && drawn[s] % kPassSampleEvery == kPassSampleEvery - 1;
            renderer->SetPassTiming(sample);
            const double cpu0 = CpuSeconds();
            const auto t0 = std::chrono::steady_clock::now();
            loop.Frame(kFrame, draw);
            const double spent =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (draw) {
                ++drawn[s];
                if (sample) {
                    all.AddPasses(renderer->stats());
                } else {
                    all.AddFrame(spent);
                    parts[s].AddFrame(spent);
                    cpu += CpuSeconds() - cpu0;
                    wall += spent;
                    ++drawnTotal;
                }
            }
            if (s == Settlement && drawn[s] >= kStretchFrames) break;
        }
        renderer->SetPassTiming(false);
        state.SetIterationTime(wall);
        state.counters["fps"] = all.meanFps();
        state.counters["low_1pct_fps"] = all.lowFps();
        state.counters["worst_ms"] = all.worstFrameMs();
        state.counters["cpu_ms"] = drawnTotal > 0 ? cpu * 1e3 / drawnTotal : 0;
        std::string missing;
        for (int i = 0; i < kStretches; ++i) {
            if (drawn[i] == 0)
                missing += std::string(missing.empty() ? "missing: " : " ") + kStretchNames[i];
            state.counters[std::string("fps_") + kStretchNames[i]] = parts[i].meanFps();
        }
        if (!missing.empty()) state.SetLabel(missing);
        for (int p = 0; p < eng::gl::kRenderPassCount; ++p) {
            const std::string name = eng::gl::RenderPassName(static_cast<eng::gl::RenderPass>(p));
            state.counters[name + "_ms"] = all.passMs(p);
            if (all.passFragments(p) > 0)
                state.counters[name + "_Mfrag"] = all.passFragments(p) * 1e-6;
        }
        state.counters["draw_calls"] = all.drawCalls();
        state.counters["ui_quads"] = all.uiQuads();
    }
}
BENCHMARK(BM_MatchView)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
