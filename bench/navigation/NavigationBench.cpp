// Navigation costs: baking the nav mesh of a 60 x 40 m school (a corridor, six classrooms with
// doors and desks, a courtyard with machines and trees: 80-odd boxes) at the default 0.2 m
// cells; and one frame of five agents walking it (a path search for each new goal, each
// agent's step along the mesh, keeping apart), each picking a new random goal whenever it
// arrives.
//
// The agents once were steered by DetourCrowd (avoidance sampling, corner finding every frame,
// a local wall boundary, a path corridor). Our own follower replaced it as both better and
// cheaper, measured on the same workload (release, one core, the same machine, back to back):
// this frame 12-15 us with the crowd, 1.7-2.6 us with the follower; over seeds 1..100 per role
// and AI generation the follower kept every result figure (wins by ending, stuck time, rescues)
// as good or better, with no wall crossed by anyone.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"

using namespace eng;

namespace {

NavBox Box(float cx, float cy, float cz, float hx, float hy, float hz, NavArea area) {
    NavBox b;
    b.center = {cx, cy, cz};
    b.halfExtents = {hx, hy, hz};
    b.area = area;
    return b;
}

NavBox Wall(float x0, float z0, float x1, float z1) {
    // Axis-aligned wall segment 0.3 m thick, 3 m high.
    float cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
    float hx = x0 == x1 ? 0.15f : (x1 - x0) / 2, hz = z0 == z1 ? 0.15f : (z1 - z0) / 2;
    return Box(cx, 1.5f, cz, hx, 1.5f, hz, NavArea::Obstacle);
}

// The courtyard's five cipher machines (x, z).
constexpr float kMachines[5][2] = {{-22, -12}, {-10, -6}, {0, -14}, {12, -8}, {22, -14}};

std::vector<NavBox> School() {
    std::vector<NavBox> b;
    b.push_back(Box(0, -0.1f, 0, 30, 0.1f, 20, NavArea::Walkable));  // ground
    // Outer walls with the school gate in the south wall.
    b.push_back(Wall(-30, -20, -2, -20));
    b.push_back(Wall(2, -20, 30, -20));
    b.push_back(Wall(-30, 20, 30, 20));
    b.push_back(Wall(-30, -20, -30, 20));
    b.push_back(Wall(30, -20, 30, 20));
    // Building: corridor z 0..4, six classrooms z 4..20 between x = -30..30.
    b.push_back(Wall(-30, 0, -4, 0));  // front wall with the main entrance
    b.push_back(Wall(4, 0, 30, 0));
    for (int room = 0; room < 6; ++room) {
        float x0 = -30.0f + room * 10.0f, x1 = x0 + 10.0f, door = x0 + 5.0f;
        b.push_back(Wall(x0, 4, door - 0.8f, 4));  // corridor wall, 1.6 m door
        b.push_back(Wall(door + 0.8f, 4, x1, 4));
        if (room > 0) b.push_back(Wall(x0, 4, x0, 20));  // between classrooms
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 2; ++col) {
                float dx = x0 + 3.0f + col * 4.0f, dz = 8.0f + row * 3.5f;
                b.push_back(Box(dx, 0.4f, dz, 0.8f, 0.4f, 0.4f, NavArea::Obstacle));  // desks
            }
        }
    }
    // Courtyard: five cipher machines and a few trees.
    for (auto& m : kMachines)
        b.push_back(Box(m[0], 0.6f, m[1], 0.5f, 0.6f, 0.5f, NavArea::Obstacle));
    for (int i = 0; i < 6; ++i) {
        b.push_back(Box(-25.0f + i * 10.0f, 1.0f, -3.0f, 0.4f, 1.0f, 0.4f, NavArea::Obstacle));
    }
    return b;
}

void BM_BakeSchool(benchmark::State& state) {
    Application app;
    const std::vector<NavBox> level = School();
    for (auto _ : state) {
        bool ok = NavMesh::BakeFromBoxes(app, level);
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("bake failed");
    }
    state.counters["polygons"] = NavMesh::PolygonCount(app);
    state.counters["boxes"] = static_cast<double>(level.size());
}
BENCHMARK(BM_BakeSchool)->Unit(benchmark::kMillisecond);

void BM_FiveAgentsFrame(benchmark::State& state) {
    Application app;
    if (!NavMesh::BakeFromBoxes(app, School())) {
        state.SkipWithError("bake failed");
        return;
    }
    std::vector<NavMeshAgent*> agents;
    const Vec3 starts[5] = {{-20, 0, -16}, {-5, 0, -10}, {5, 0, 2}, {15, 0, 12}, {25, 0, -5}};
    for (const Vec3& s : starts) {
        GameObject* g = app.CreateObject("agent");
        g->transform().SetPosition(s);
        agents.push_back(g->AddComponent<NavMeshAgent>());
    }
    auto retarget = [&] {
        for (NavMeshAgent* a : agents) {
            if (a->hasPath()) continue;
            Vec3 goal(app.random().Range(-28.0f, 28.0f), 0, app.random().Range(-18.0f, 18.0f));
            a->SetDestination(goal);
        }
    };
    for (int i = 0; i < 120; ++i) {  // warm up: everyone under way
        retarget();
        app.Step(1.0 / 60.0);
    }
    for (auto _ : state) {
        retarget();
        app.Step(1.0 / 60.0);
    }
    state.SetLabel("one frame, 5 walking agents");
}
BENCHMARK(BM_FiveAgentsFrame)->Unit(benchmark::kMicrosecond);

// The school baked into `app`; false (the benchmark skipped) when the bake fails.
bool BakeSchool(Application& app, benchmark::State& state) {
    if (NavMesh::BakeFromBoxes(app, School())) return true;
    state.SkipWithError("bake failed");
    return false;
}

// Feet on the school's floor, `count` of them, from the application's seeded generator.
std::vector<Vec3> FloorPoints(Application& app, int count) {
    std::vector<Vec3> points;
    for (int i = 0; i < count; ++i) {
        points.push_back(
            {app.random().Range(-28.0f, 28.0f), 0.0f, app.random().Range(-18.0f, 18.0f)});
    }
    return points;
}

// The plan the bot in the human's seat makes a few times a second: from where the player
// stands (feet on the floor) to a cipher machine's centre (inside its box), over a fixed table
// of starts across the courtyard, the corridor and the classrooms.
void BM_PlanToAMachine(benchmark::State& state) {
    Application app;
    if (!BakeSchool(app, state)) return;
    const std::vector<Vec3> starts = FloorPoints(app, 64);
    std::vector<Vec3> corners;
    corners.reserve(NavMesh::kMaxPathCorners);
    size_t n = 0;
    for (auto _ : state) {
        const float* m = kMachines[n % 5];
        const bool ok = NavMesh::CalculatePath(starts[n % starts.size()], {m[0], 0, m[1]}, corners);
        benchmark::DoNotOptimize(ok);
        ++n;
    }
    state.SetLabel("one plan: two nearest-point queries, a search and its corners");
}
BENCHMARK(BM_PlanToAMachine)->Unit(benchmark::kMicrosecond);

// Nearest-point queries as play asks them: feet on the floor (a player or an agent) and, one in
// four, a machine's centre inside its box (a plan's goal).
void BM_NearestPoint(benchmark::State& state) {
    Application app;
    if (!BakeSchool(app, state)) return;
    std::vector<Vec3> points = FloorPoints(app, 64);
    for (size_t i = 3; i < points.size(); i += 4) {
        const float* m = kMachines[i % 5];
        points[i] = {m[0], 0.6f, m[1]};
    }
    size_t n = 0;
    NavMeshHit hit;
    for (auto _ : state) {
        const bool ok = NavMesh::SamplePosition(points[n % points.size()], hit, 5.0f);
        benchmark::DoNotOptimize(ok);
        ++n;
    }
}
BENCHMARK(BM_NearestPoint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
