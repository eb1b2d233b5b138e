// Whole windowed frames (input, game step, drawing, present) at 1280 x 720 under Xvfb with
// Mesa's llvmpipe: the 400 lit cubes of our reference figure, and the renderer's test scene
// (meshes, outline, translucency, particles, UI with Chinese text); and a floor with each of the
// surface patterns (0: none) filling the window, for what each pattern costs the pixels; and
// that floor under 0 to 4 local lights.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchWindow.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/SdlWindowLoop.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Patterns.h"
#include "engine/render/gl/GlRenderer.h"
#include "tests/support/window/RenderTestScene.h"

namespace {

template <typename Build>
void RunFrames(benchmark::State& state, Build build) {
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

// A floor with `pattern` filling the window from a standing eye.
void BuildFloorView(eng::Application& app, float pattern) {
    using namespace eng;
    render_test::BeginGroundView(app, {0, 3, -6}, {0, 0, 0});
    auto* floor = GameObject::Create("Floor");
    floor->AddComponent<MeshRenderer>()->Set(Mesh::Plane(60, 60), {0.6f, 0.5f, 0.4f, 1});
    Material* paint = floor->GetComponent<MeshRenderer>()->material();
    paint->SetFloat(Material::kPatternScale, 0.5f);
    paint->SetFloat(Material::kPattern, pattern);
}

void BM_FramePatternedFloor(benchmark::State& state) {
    const float pattern = static_cast<float>(state.range(0));
    RunFrames(state, [pattern](eng::Application& app) {
        BuildFloorView(app, pattern);
        app.EndBuild();
    });
}
BENCHMARK(BM_FramePatternedFloor)
    ->DenseRange(0, 6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// The speckled floor under 0 to 4 point lights that reach all of it (as flashes and puffs light
// the floor around them): what each local light costs the pixels.
void BM_FrameFloorUnderLights(benchmark::State& state) {
    const int lights = static_cast<int>(state.range(0));
    RunFrames(state, [lights](eng::Application& app) {
        using namespace eng;
        BuildFloorView(app, static_cast<float>(Pattern::Concrete));
        for (int i = 0; i < lights; ++i) {
            auto* lamp = GameObject::Create("Lamp");
            lamp->transform().SetPosition({static_cast<float>(i) - 1.5f, 1.0f, 2.0f});
            auto* l = lamp->AddComponent<Light>();
            l->type = LightType::Point;
            l->range = 80.0f;
            l->intensity = 0.3f;
        }
        app.EndBuild();
    });
}
BENCHMARK(BM_FrameFloorUnderLights)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
