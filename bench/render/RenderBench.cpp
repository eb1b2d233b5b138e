// Whole windowed frames (input, game step, drawing, present) at 1280 x 720 under Xvfb with
// Mesa's llvmpipe: the 400 lit cubes of our reference figure, and the renderer's test scene
// (meshes, outline, translucency, particles, UI with Chinese text).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchWindow.h"
#include "engine/core/Application.h"
#include "engine/platform/SdlWindowLoop.h"
#include "engine/render/gl/GlRenderer.h"
#include "tests/support/window/RenderTestScene.h"

namespace {

void RunFrames(benchmark::State& state, void (*build)(eng::Application&)) {
    if (!bench_support::HaveDisplay(state)) return;
    eng::Application app;
    build(app);
    eng::SdlWindowLoop loop(app);
    if (!bench_support::OpenWindow(state, loop)) return;
    for (int i = 0; i < 5; ++i) loop.Frame(1.0 / 60, true);  // uploads and glyphs
    for (auto _ : state) loop.Frame(1.0 / 60, true);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const auto& s = loop.renderer()->stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.SetLabel(loop.glDescription());
}

void BM_Frame400LitCubes(benchmark::State& state) {
    RunFrames(state, [](eng::Application& app) { render_test::BuildCubes(app, 400); });
}
BENCHMARK(BM_Frame400LitCubes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_FrameTestScene(benchmark::State& state) {
    RunFrames(state, [](eng::Application& app) { render_test::BuildScene(app); });
}
BENCHMARK(BM_FrameTestScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
