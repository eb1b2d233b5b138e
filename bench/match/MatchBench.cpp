// Match throughput: whole headless matches, exactly as `hideandseek --headless --matches 1`
// plays them (boot into "Main", the menu's start, the intro, the guide, play, the settlement,
// back to "Main"), with the bot in the human's seat, at the headless frame time of 1/60 s.
// One benchmark per role; each iteration is one full match of the next seed of a fixed list,
// in a fresh application with a fresh data folder, so every run plays the same matches.
//
// Counters per role:
//   sim_per_wall  simulated (game) seconds per wall-clock second, over all its matches
//   sim_s         simulated seconds in total (boot frames, menus and settlement included)
//   peak_MB       peak resident memory while the role's matches ran (VmHWM, reset per role
//                 through /proc/self/clear_refs; where that is refused, the process peak)
//   unfinished    matches that did not reach the settlement in the runner's time limit
//   frame_p50_us, frame_p99_us, frame_max_us
//                 wall time of one frame in steady play (from the start of play to the
//                 settlement; the way back to the menu after it is not counted), over all the
//                 role's matches
//   allocs_per_frame
//                 heap allocations (malloc, calloc, realloc, operator new: every library's)
//                 per frame in steady play, counted by this binary's own allocator wrappers
//   alloc_frames_pct
//                 share of the steady-play frames that allocated at all (the rest allocate
//                 nothing; what remains are one-off events: an effect copied, a panel shown)
// A third benchmark, cold_start, runs the game's binary `--headless --matches 0` as a child
// process (boot to the hub and exit) and reports its CPU time (user + system), min and median.
// A fourth, machine_spread, times one fixed piece of arithmetic about a frame long 80,000 times:
// its p99 over its p50 is what the machine itself adds to a frame's p99.
// After the table, one line per role with the same figures and each match's outcome, so a
// change that speeds things up can be checked for changing what the matches do, and a line
// with the machine's spread.
//
// With HS_ALLOC_SITES=1 in the environment, the call stack of every steady-play allocation is
// kept (up to 8192 of them) and printed after the table, one "site" line each, as
// module+offset frames (innermost first, each offset inside its call instruction; `addr2line -f -C
// -e bench_match OFFSET` names this binary's). Unset, the allocator wrappers only count.
//
// Run it on one core for figures comparable between machines: taskset -c 2 ./bench_match
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/MatchRunner.h"
#include "content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessLoop.h"
#include "game/framework/GameManager.h"
#include "game/match/GameSys.h"
#include "game/match/SettlePanel.h"

namespace fs = std::filesystem;

// ---- allocation counting: every heap allocation of the process goes through these wrappers
// (operator new calls malloc), which forward to glibc's own allocator.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
}
namespace {
std::atomic<uint64_t> g_allocs{0};

// HS_ALLOC_SITES=1: the call stacks of the steady-play allocations, printed at the end. The
// recording flag is on only during frames of steady play; a frame found not to count drops the
// stacks it kept.
bool g_recordSites = false;
bool g_inPlayFrame = false;
thread_local bool t_recording = false;
struct Site {
    void* pc[18];
    int n;
};
constexpr int kMaxSites = 8192;
Site g_sites[kMaxSites];
int g_siteCount = 0;
int g_frameSites = 0;  // g_siteCount at the start of the frame
void RecordSite() {
    if (!g_inPlayFrame || t_recording) return;
    t_recording = true;
    if (g_siteCount < kMaxSites) {
        g_sites[g_siteCount].n = backtrace(g_sites[g_siteCount].pc, 18);
        ++g_siteCount;
    }
    t_recording = false;
}
}  // namespace
extern "C" void* malloc(size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    RecordSite();
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t m) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    RecordSite();
    return __libc_calloc(n, m);
}
extern "C" void* realloc(void* p, size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    RecordSite();
    return __libc_realloc(p, n);
}

namespace {

const std::vector<uint64_t> kSeeds = {1, 2, 3, 4, 5};

struct MatchRun {
    int rc = 0;
    double simSeconds = 0;
    double wallSeconds = 0;
    std::string line;  // the runner's line for the match
};

struct RoleSummary {
    bool ran = false;
    double sim = 0, wall = 0, peakMB = 0;
    int unfinished = 0;
    std::vector<std::string> outcomes;
    std::vector<double> frameUs;  // steady-play frames of all matches
    uint64_t playAllocs = 0;
    uint64_t allocFrames = 0;  // steady-play frames with at least one allocation
};
RoleSummary g_summary[2];  // hider, hunter

// Peak resident set of the process so far, MB (VmHWM; ru_maxrss where /proc is missing).
double PeakMB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        std::getline(status, key);
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

// Starts a new peak measurement (the kernel's "5" resets VmHWM to the current resident set).
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// Runs `fn` with the process's stdout going to a temporary file; returns what was written.
template <class Fn>
std::string CaptureStdout(Fn&& fn) {
    std::fflush(stdout);
    std::FILE* tmp = std::tmpfile();
    const int saved = dup(fileno(stdout));
    if (!tmp || saved < 0) {
        fn();
        return {};
    }
    dup2(fileno(tmp), fileno(stdout));
    fn();
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    std::string out;
    std::rewind(tmp);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, tmp)) > 0) out.append(buf, n);
    std::fclose(tmp);
    return out;
}

// "result=won reason=gate play_time=229.50s" out of the runner's match line.
std::string Outcome(const std::string& line) {
    auto field = [&](const std::string& key) {
        size_t at = line.find(" " + key + "=");
        if (at == std::string::npos) return std::string("?");
        at += key.size() + 2;
        return line.substr(at, line.find(' ', at) - at);
    };
    return field("result") + "/" + field("reason") + "/" + field("play_time");
}

// Times each frame of steady play: an Input hook runs once at the start of every frame, so the
// time and allocations between two of its calls are one whole frame.
struct FrameProbe {
    std::vector<double>* frameUs;
    uint64_t* allocs;
    uint64_t* allocFrames;
    bool lastInPlay = false;
    const GameSys* settled = nullptr;  // the match whose settlement has shown
    std::chrono::steady_clock::time_point last;
    uint64_t lastAllocs = 0;

    void operator()() {
        const auto now = std::chrono::steady_clock::now();
        const uint64_t a = g_allocs.load(std::memory_order_relaxed);
        const GameSys* gs = GameSys::Instance;
        const GameManager* gm = GameManager::Instance;
        const bool settling =
            gm && gm->settlePanel && gm->settlePanel->gameObject()->activeInHierarchy();
        // Play ends at the settlement: the frames after it (the way back to the menu, whose
        // scene load builds the hub while the match's objects still stand) are no steady play.
        if (settling) settled = gs;
        if (!gs) settled = nullptr;
        const bool inPlay = gs && gs->startGame && !settling && gs != settled;
        if (inPlay && lastInPlay) {
            frameUs->push_back(std::chrono::duration<double, std::micro>(now - last).count());
            *allocs += a - lastAllocs;
            if (a != lastAllocs) ++*allocFrames;
        } else {
            g_siteCount = g_frameSites;  // not a steady-play frame: its allocations do not count
        }
        g_frameSites = g_siteCount;
        g_inPlayFrame = g_recordSites && inPlay;
        lastInPlay = inPlay;
        // Read the clock and the count again so the probe's own work stays outside the frame.
        last = std::chrono::steady_clock::now();
        lastAllocs = g_allocs.load(std::memory_order_relaxed);
    }
};

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

MatchRun PlayMatch(bool hider, uint64_t seed, RoleSummary& summary) {
    MatchRun run;
    const fs::path dir = fs::temp_directory_path() / ("hs-bench-match-" + std::to_string(getpid()) +
                                                      "-" + std::to_string(seed));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto t0 = std::chrono::steady_clock::now();
    const std::string out = CaptureStdout([&] {
        eng::AppConfig config;
        config.seed = seed;
        config.dataDir = dir.string();
        eng::Application app(config);
        content::RegisterAll(app);
        app.LoadScene(content::kFirstScene);
        summary.frameUs.reserve(summary.frameUs.size() + 40000);
        FrameProbe probe{
            &summary.frameUs, &summary.playAllocs, &summary.allocFrames, false, nullptr, {}, 0};
        app.AddHook(eng::Phase::Input, [&probe] { probe(); });
        eng::HeadlessLoop loop(app);
        loop.RunFrames(10);  // as the command line boots
        app::MatchOptions o;
        o.hider = hider;
        o.character = hider ? 0 : 4;
        o.matches = 1;
        o.seed = seed;
        run.rc = app::RunMatches(app, o);
        run.simSeconds = static_cast<double>(app.unscaledTimeMicros()) * 1e-6;
    });
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.line = out.substr(0, out.find('\n'));
    fs::remove_all(dir);
    return run;
}

void BM_Match(benchmark::State& state, bool hider) {
    eng::Log::SetLevel(eng::LogLevel::Warning);  // as the command line runs by default
    RoleSummary& s = g_summary[hider ? 0 : 1];
    s = RoleSummary{};
    const bool peakReset = ResetPeak();
    size_t next = 0;
    for (auto _ : state) {
        const MatchRun run = PlayMatch(hider, kSeeds[next % kSeeds.size()], s);
        ++next;
        s.sim += run.simSeconds;
        s.wall += run.wallSeconds;
        if (run.rc != 0) ++s.unfinished;
        s.outcomes.push_back(Outcome(run.line));
        state.SetIterationTime(run.wallSeconds);
    }
    s.peakMB = PeakMB();
    s.ran = true;
    state.counters["sim_per_wall"] = s.wall > 0 ? s.sim / s.wall : 0;
    state.counters["sim_s"] = s.sim;
    state.counters["peak_MB"] = s.peakMB;
    state.counters["unfinished"] = s.unfinished;
    state.counters["frame_p50_us"] = Percentile(s.frameUs, 0.50);
    state.counters["frame_p99_us"] = Percentile(s.frameUs, 0.99);
    state.counters["frame_max_us"] = Percentile(s.frameUs, 1.0);
    state.counters["allocs_per_frame"] =
        s.frameUs.empty()
            ? 0
            : static_cast<double>(s.playAllocs) / static_cast<double>(s.frameUs.size());
    state.counters["alloc_frames_pct"] =
        s.frameUs.empty()
            ? 0
            : 100.0 * static_cast<double>(s.allocFrames) / static_cast<double>(s.frameUs.size());
    if (!peakReset) state.SetLabel("peak is the process's");
}

BENCHMARK_CAPTURE(BM_Match, hider, true)
    ->Iterations(static_cast<int64_t>(kSeeds.size()))
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Match, hunter, false)
    ->Iterations(static_cast<int64_t>(kSeeds.size()))
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// CPU time (user + system) of one run of the game's binary booting to the hub and exiting.
double ColdStartCpuMs() {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        const std::string data =
            fs::temp_directory_path() / ("hs-bench-cold-" + std::to_string(getpid()));
        execl(HS_GAME_BINARY, HS_GAME_BINARY, "--headless", "--matches", "0", "--data-dir",
              data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return -1;
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3;
    };
    return ms(ru.ru_utime) + ms(ru.ru_stime);
}

void BM_ColdStart(benchmark::State& state) {
    std::vector<double> cpu;
    for (auto _ : state) {
        const double ms = ColdStartCpuMs();
        if (ms < 0) {
            state.SkipWithError("the game's binary did not boot to the hub");
            return;
        }
        cpu.push_back(ms);
        state.SetIterationTime(ms * 1e-3);
    }
    std::sort(cpu.begin(), cpu.end());
    state.counters["cpu_min_ms"] = cpu.front();
    state.counters["cpu_median_ms"] = cpu[cpu.size() / 2];
}
BENCHMARK(BM_ColdStart)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

// The machine's own spread: one fixed piece of arithmetic, about as long as a frame of match
// logic, timed as the frames are, so that a frame p99 can be read against what the machine adds
// by itself (interrupts, a busy neighbour core, the hypervisor) to work that never changes.
struct Spread {
    bool ran = false;
    double p50 = 0, p99 = 0;
};
Spread g_spread;

void BM_MachineSpread(benchmark::State& state) {
    std::vector<float> data(4096, 1.0f);
    std::vector<double> us;
    us.reserve(80000);
    volatile float sink = 0;
    for (auto _ : state) {
        us.clear();
        for (int f = 0; f < 82000; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            float acc = 0;
            for (int r = 0; r < 2; ++r) {
                for (float v : data) acc += v * 1.0001f + static_cast<float>(r);
            }
            sink = acc;
            const auto t1 = std::chrono::steady_clock::now();
            if (f >= 2000) us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
    }
    g_spread = {true, Percentile(us, 0.50), Percentile(us, 0.99)};
    state.counters["p50_us"] = g_spread.p50;
    state.counters["p99_us"] = g_spread.p99;
    (void)sink;
}
BENCHMARK(BM_MachineSpread)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    if (const char* e = std::getenv("HS_ALLOC_SITES"); e && *e == '1') {
        void* warm[4];
        backtrace(warm, 4);  // loads the unwinder before any frame is counted
        g_recordSites = true;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_inPlayFrame = false;
    for (int i = 0; i < g_siteCount; ++i) {
        std::printf("site");
        for (int k = 1; k < g_sites[i].n; ++k) {
            Dl_info info{};
            if (dladdr(g_sites[i].pc[k], &info) && info.dli_fname) {
                const char* base = std::strrchr(info.dli_fname, '/');
                std::printf(" %s+0x%lx", base ? base + 1 : info.dli_fname,
                            static_cast<unsigned long>(static_cast<char*>(g_sites[i].pc[k]) -
                                                       static_cast<char*>(info.dli_fbase)) -
                                1);
            } else {
                std::printf(" ?");
            }
        }
        std::printf("\n");
    }
    for (int role = 0; role < 2; ++role) {
        const RoleSummary& s = g_summary[role];
        if (!s.ran) continue;
        std::string outcomes;
        for (const std::string& o : s.outcomes) outcomes += (outcomes.empty() ? "" : " ") + o;
        std::printf(
            "%s: %zu matches, %.1f s simulated in %.2f s wall = %.0f simulated s per wall s, "
            "peak memory %.1f MB, unfinished %d; frame p50 %.1f us p99 %.1f us max %.0f us, "
            "%.2f allocations a frame (%.2f %% of the frames allocate); results %s\n",
            role == 0 ? "hider" : "hunter", s.outcomes.size(), s.sim, s.wall,
            s.wall > 0 ? s.sim / s.wall : 0.0, s.peakMB, s.unfinished, Percentile(s.frameUs, 0.5),
            Percentile(s.frameUs, 0.99), Percentile(s.frameUs, 1.0),
            s.frameUs.empty()
                ? 0.0
                : static_cast<double>(s.playAllocs) / static_cast<double>(s.frameUs.size()),
            s.frameUs.empty() ? 0.0
                              : 100.0 * static_cast<double>(s.allocFrames) /
                                    static_cast<double>(s.frameUs.size()),
            outcomes.c_str());
    }
    if (g_spread.ran) {
        std::printf(
            "machine: a fixed piece of work of a frame's length took p50 %.1f us p99 %.1f us\n",
            g_spread.p50, g_spread.p99);
    }
    return 0;
}
