// Cost of the frame loop: 1000 behaviours updating, 200 delayed calls and 200 sequences alive.
// Reported per behaviour per frame ("ns_per_behaviour").
#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/Component.h"

using namespace eng;

namespace {

struct Mover : Behaviour {
    float x = 0;
    void Update() override { x += Time::deltaTime(); }
};

struct Waiter : Behaviour {
    // Never finishes: each waiter keeps one sequence alive, resuming every 0.5 s of game time.
    Sequence Loop() {
        for (;;) co_await Wait(0.5f);
    }
    // The callback schedules the next call, so each waiter has one pending throughout the run.
    void Rearm() {
        Invoke("Rearm", 0.7f, [this] { Rearm(); });
    }
};

void BM_FrameLoop(benchmark::State& state) {
    Application app;
    const int behaviours = static_cast<int>(state.range(0));
    for (int i = 0; i < behaviours; ++i) app.CreateObject("m")->AddComponent<Mover>();
    for (int i = 0; i < 200; ++i) {
        auto* w = app.CreateObject("w")->AddComponent<Waiter>();
        w->StartSequence("Loop", w->Loop());
        w->Rearm();
    }
    // Five untimed frames first, so the cost of the first steps stays out of the result.
    for (int i = 0; i < 5; ++i) app.Step(1.0 / 60);
    for (auto _ : state) app.Step(1.0 / 60);
    // Inverting the rate gives time per behaviour. The 200 waiters count too: with 1000 movers, a
    // 120 µs frame over 1200 is 100 ns.
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (behaviours + 200),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
