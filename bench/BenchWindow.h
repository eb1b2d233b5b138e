// The window of the frame benchmarks: a private Xvfb display and a window without vsync, so
// that frames run as fast as Mesa draws them. When either is missing the run is marked skipped
// with the reason (a machine without Xvfb still runs the other benchmarks).
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/SdlWindowLoop.h"
#include "tests/support/window/Xvfb.h"

namespace bench_support {

// Whether the private Xvfb display runs; marks the run skipped when it does not.
inline bool HaveDisplay(benchmark::State& state) {
    auto& x = testing_support::Xvfb::Shared();
    if (x.available()) return true;
    state.SkipWithError(("no Xvfb: " + x.why()).c_str());
    return false;
}

// Opens `loop`'s window without vsync; marks the run skipped when it does not open.
inline bool OpenWindow(benchmark::State& state, eng::SdlWindowLoop& loop) {
    eng::WindowConfig cfg;
    cfg.vsync = false;
    std::string error;
    if (loop.Open(cfg, &error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

}  // namespace bench_support
