// Frames per second of the match view (hider, bot playing, 20 s into play) in a 1280 x 720
// window under Xvfb with Mesa's llvmpipe, and the CPU time of one frame's game logic headless.
#include <benchmark/benchmark.h>

#include <string>

#include "app/MatchRunner.h"
#include "bench/BenchWindow.h"
#include "content/Content.h"
#include "engine/core/Application.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/platform/SdlWindowLoop.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/match/GameSys.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Boots the game, starts a hider match with the bot and plays to 20 s after the start of play.
bool StartMatch(eng::Application& app, eng::HeadlessLoop& loop) {
    content::RegisterAll(app);
    app.LoadScene(content::kFirstScene);
    loop.RunFrames(10);
    app::MatchOptions o;
    app::AddBot(app, "play");
    if (!app::StartFromMenus(app, loop, o)) return false;
    if (!loop.RunUntil([] { return GameSys::Instance && GameSys::Instance->startGame; }, 120)) {
        return false;
    }
    loop.RunFrames(static_cast<int64_t>(20 / kFrame));
    return true;
}

void BM_MatchViewFrame(benchmark::State& state) {
    if (!bench_support::HaveDisplay(state)) return;
    eng::Application app({1, ""});
    eng::HeadlessLoop headless(app, kFrame);
    if (!StartMatch(app, headless)) {
        state.SkipWithError("the match did not start");
        return;
    }
    eng::SdlWindowLoop loop(app);
    if (!bench_support::OpenWindow(state, loop)) return;
    for (int i = 0; i < 10; ++i) loop.Frame(kFrame, true);  // uploads and glyphs
    for (auto _ : state) loop.Frame(kFrame, true);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const auto& s = loop.renderer()->stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
}
BENCHMARK(BM_MatchViewFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

void BM_MatchLogicFrame(benchmark::State& state) {
    eng::Application app({1, ""});
    eng::HeadlessLoop loop(app, kFrame);
    if (!StartMatch(app, loop)) {
        state.SkipWithError("the match did not start");
        return;
    }
    for (auto _ : state) app.Step(kFrame);
}
// 3000 frames: 50 s of play, all inside the match.
BENCHMARK(BM_MatchLogicFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
