// Cost of the physics queries the game runs every frame, in microseconds per query:
//   - a ray across a field of 200 boxes (missing them all, and stopping at the nearest);
//   - a 2 m sphere sweep among those boxes into the 32-hit buffer;
//   - the hunter's and hiders' sight work in a school-like level of 60 x 40 m with rooms of
//     boxes: 10 sphere overlaps and 20 line tests between characters;
//   - one capsule move of the walking player, and a ray right after a character moved (what
//     the lazy collider sync costs);
//   - one physics step of the school with its 5 characters walking among 17 trigger volumes
//     (the frame around it holds nothing else).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace eng;

namespace {

BoxCollider* AddBox(Vec3 center, Vec3 size, int layer = 0, float yaw = 0) {
    GameObject* g = GameObject::Create("Box");
    g->SetLayer(layer);
    g->transform().SetPosition(center);
    g->transform().SetRotation(Quat::Euler(0, yaw, 0));
    auto* b = g->AddComponent<BoxCollider>();
    b->SetSize(size);
    return b;
}

// 200 boxes of 0.5 to 1.5 m on a 20 x 10 grid over 60 x 40 m, heights up to 1.5 m.
void BoxField(Random& r) {
    AddBox({30, -0.5f, 20}, {60, 1, 40});
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 10; ++j) {
            float h = r.Range(0.5f, 1.5f);
            AddBox({1.5f + i * 3.0f + r.Range(-0.5f, 0.5f), h / 2, 2 + j * 4.0f},
                   {r.Range(0.5f, 1.5f), h, r.Range(0.5f, 1.5f)}, 0, r.Range(0.0f, 90.0f));
        }
    }
    Physics::SyncTransforms();
}

struct School {
    std::vector<Transform*> characters;
};

// Floor, outer walls, a corridor, 6 classrooms of 4 walls with doors and 12 desks each, and 5
// characters (one hunter, four hiders) on the layer "Player".
School BuildSchool(Application& app, Random& r) {
    const int wall = LayerMask::NameToLayer("Wall");
    AddBox({30, -0.5f, 20}, {60, 1, 40}, LayerMask::NameToLayer("Ground"));
    AddBox({30, 1.5f, 0}, {60, 3, 0.3f}, wall);
    AddBox({30, 1.5f, 40}, {60, 3, 0.3f}, wall);
    AddBox({0, 1.5f, 20}, {0.3f, 3, 40}, wall);
    AddBox({60, 1.5f, 20}, {0.3f, 3, 40}, wall);
    for (int room = 0; room < 6; ++room) {
        float x0 = 2 + (room % 3) * 19.0f, z0 = room < 3 ? 2.0f : 24.0f;
        const float w = 16, d = 14;
        // Walls, the one on the corridor side with a 2 m door.
        float doorZ = room < 3 ? z0 + d : z0;
        float backZ = room < 3 ? z0 : z0 + d;
        AddBox({x0 + w / 2, 1.5f, backZ}, {w, 3, 0.2f}, wall);
        AddBox({x0 + 3.5f, 1.5f, doorZ}, {7, 3, 0.2f}, wall);
        AddBox({x0 + 12.5f, 1.5f, doorZ}, {7, 3, 0.2f}, wall);
        AddBox({x0, 1.5f, z0 + d / 2}, {0.2f, 3, d}, wall);
        AddBox({x0 + w, 1.5f, z0 + d / 2}, {0.2f, 3, d}, wall);
        for (int k = 0; k < 12; ++k) {
            AddBox({x0 + 3 + (k % 4) * 3.3f, 0.4f, z0 + 3 + (k / 4) * 3.5f}, {1.2f, 0.8f, 0.6f});
        }
    }
    School s;
    const int player = LayerMask::NameToLayer("Player");
    for (int i = 0; i < 5; ++i) {
        GameObject* g = app.CreateObject(i == 0 ? "Hunter" : "Hider" + std::to_string(i));
        g->SetLayer(player);
        g->transform().SetPosition({r.Range(3.0f, 57.0f), 0.08f, r.Range(17.0f, 23.0f)});
        g->AddComponent<CharacterController>();
        s.characters.push_back(&g->transform());
    }
    Physics::SyncTransforms();
    return s;
}

// Adds "per_op": wall time of one query (the iteration time divided by the queries in it).
void PerOp(benchmark::State& state, int opsPerIteration) {
    state.counters["per_op"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * opsPerIteration,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RayAcross200BoxesMiss(benchmark::State& state) {
    Application app;
    Random r(7);
    BoxField(r);
    RaycastHit hit;
    for (auto _ : state) {
        // Diagonally over the whole field, above the boxes.
        benchmark::DoNotOptimize(Physics::Raycast({0, 1.6f, 0}, {60, 0, 40}, hit, 80));
    }
    PerOp(state, 1);
}
BENCHMARK(BM_RayAcross200BoxesMiss);

void BM_RayAcross200BoxesHit(benchmark::State& state) {
    Application app;
    Random r(7);
    BoxField(r);
    RaycastHit hit;
    int n = 0;
    for (auto _ : state) {
        float z = 2 + (n++ % 10) * 4.0f;
        benchmark::DoNotOptimize(Physics::Raycast({60, 0.3f, z}, {-1, 0, 0}, hit, 80));
    }
    PerOp(state, 1);
}
BENCHMARK(BM_RayAcross200BoxesHit);

void BM_SphereSweep2m(benchmark::State& state) {
    Application app;
    Random r(7);
    BoxField(r);
    RaycastHit hits[32];
    int n = 0;
    for (auto _ : state) {
        float x = 1.5f + (n++ % 20) * 3.0f;
        benchmark::DoNotOptimize(Physics::SphereCastNonAlloc({x, 1.0f, 0.5f}, 0.3f, {0, 0, 1}, hits,
                                                             32, 2.0f, LayerMask::All(),
                                                             QueryTriggers::Ignore));
    }
    PerOp(state, 1);
}
BENCHMARK(BM_SphereSweep2m);

void BM_SchoolSightQueries(benchmark::State& state) {
    Application app;
    Random r(11);
    School s = BuildSchool(app, r);
    const LayerMask players = LayerMask::GetMask({"Player"});
    Collider* found[16];
    for (auto _ : state) {
        // 10 sphere overlaps (the hunter's target search and the hiders' machine search)...
        for (int i = 0; i < 10; ++i) {
            Vec3 c = s.characters[static_cast<size_t>(i % 5)]->position();
            benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc(c, 6, found, 16, players));
        }
        // ...and 20 sight lines between characters at eye height.
        for (int i = 0; i < 20; ++i) {
            Vec3 a = s.characters[static_cast<size_t>(i % 5)]->position() + Vec3(0, 1.5f, 0);
            Vec3 b =
                s.characters[static_cast<size_t>((i + 1 + i / 5) % 5)]->position() + Vec3(0, 1, 0);
            benchmark::DoNotOptimize(Physics::Linecast(a, b));
        }
    }
    PerOp(state, 30);
}
BENCHMARK(BM_SchoolSightQueries);

void BM_CharacterMoveWalking(benchmark::State& state) {
    Application app;
    Random r(11);
    School s = BuildSchool(app, r);
    auto* cc = s.characters[1]->gameObject()->GetComponent<CharacterController>();
    int n = 0;
    for (auto _ : state) {
        // Back and forth along the corridor at 4 m/s, pressed to the ground.
        float dir = (n++ / 300) % 2 ? -1.0f : 1.0f;
        cc->Move({dir * 4.0f / 60.0f, -2.0f / 60.0f, 0});
    }
    PerOp(state, 1);
}
BENCHMARK(BM_CharacterMoveWalking);

void BM_RayAfterACharacterMoved(benchmark::State& state) {
    Application app;
    Random r(11);
    School s = BuildSchool(app, r);
    Transform* mover = s.characters[2];
    RaycastHit hit;
    float t = 0;
    for (auto _ : state) {
        t += 0.01f;
        mover->SetPosition({30 + std::sin(t) * 20, 0.08f, 20});
        benchmark::DoNotOptimize(Physics::Raycast({1, 1, 20}, {1, 0, 0}, hit, 58));
    }
    PerOp(state, 1);
}
BENCHMARK(BM_RayAfterACharacterMoved);

void BM_PhysicsStepWithTriggers(benchmark::State& state) {
    Application app;
    Random r(11);
    School s = BuildSchool(app, r);
    // Five machine spheres and twelve prop boxes along the corridor, all triggers.
    for (int i = 0; i < 5; ++i) {
        GameObject* g = app.CreateObject("Machine");
        g->transform().SetPosition({6.0f + i * 12, 1, 20});
        auto* c = g->AddComponent<SphereCollider>();
        c->SetRadius(1);
        c->SetTrigger(true);
    }
    for (int i = 0; i < 12; ++i) {
        AddBox({4.0f + i * 4.5f, 0.5f, 18.5f}, {1, 1, 1})->SetTrigger(true);
    }
    app.Step(0.02);
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        for (size_t i = 0; i < s.characters.size(); ++i) {
            s.characters[i]->SetPosition(
                {30 + std::sin(t + i) * 25, 0.08f, 19 + std::cos(t) * 1.5f});
        }
        app.Step(0.02);  // one fixed step: sync, 5 contact tests, enter/exit bookkeeping
    }
    PerOp(state, 1);
}
BENCHMARK(BM_PhysicsStepWithTriggers);

}  // namespace

BENCHMARK_MAIN();
