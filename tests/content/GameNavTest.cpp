// The match scene's navigation: the mesh baked at load, every point the match sends an agent
// to lies on it and is reachable from every other, and the hider's spawn lies away from every
// route the hunter patrols.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/character/Machine.h"
#include "game/match/GameSys.h"
#include "tests/content/GameSceneFixture.h"

namespace {

using scenetest::GameScene;

// The points agents are sent to, and the spawns, by name.
std::vector<std::pair<std::string, eng::Vec3>> MatchPoints() {
    GameSys* sys = GameSys::Instance;
    std::vector<std::pair<std::string, eng::Vec3>> points;
    for (size_t i = 0; i < sys->machinesTransList.size(); ++i)
        points.emplace_back("arrival " + std::to_string(i), sys->machinesTransList[i]->position());
    for (size_t i = 0; i < sys->pathList.size(); ++i)
        points.emplace_back("patrol " + std::to_string(i), sys->pathList[i]->position());
    points.emplace_back("startPosition", sys->startPosition->transform().position());
    points.emplace_back("hunterPosition", sys->hunterPosition->transform().position());
    points.emplace_back("hunter AI", EnemyAI::Instance->transform().position());
    for (eng::Transform* t : sys->aiPlayers)
        points.emplace_back(t->gameObject()->name(), t->position());
    eng::Vec3 gate = sys->endPoint->transform().position();
    gate.y = 0.0f;
    points.emplace_back("gate", gate);
    return points;
}

// Horizontal distance from `p` to the segment a-b.
float FlatDistance(eng::Vec3 p, eng::Vec3 a, eng::Vec3 b) {
    const eng::Vec3 ab{b.x - a.x, 0.0f, b.z - a.z};
    const eng::Vec3 ap{p.x - a.x, 0.0f, p.z - a.z};
    const float len2 = ab.SqrLength();
    const float t = len2 > 1e-9f ? std::clamp(eng::Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (ap - ab * t).Length();
}

TEST(GameNavTest, EveryPointOfTheMatchIsOnTheMeshAndReachableFromEveryOther) {
    GameScene s;
    ASSERT_TRUE(eng::NavMesh::IsBaked());
    const auto points = MatchPoints();
    ASSERT_EQ(points.size(), 5u + 5u + 3u + 4u + 1u);
    for (const auto& [name, p] : points) {
        eng::NavMeshHit hit;
        EXPECT_TRUE(eng::NavMesh::SamplePosition(p, hit, 0.5f)) << name;
    }
    std::vector<eng::Vec3> corners;
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t j = i + 1; j < points.size(); ++j) {
            EXPECT_TRUE(eng::NavMesh::CalculatePath(points[i].second, points[j].second, corners))
                << points[i].first << " -> " << points[j].first;
        }
    }
}

TEST(GameNavTest, TheHiderSpawnLiesAwayFromEveryPatrolRoute) {
    GameScene s;
    GameSys* sys = GameSys::Instance;
    const eng::Vec3 spawn = sys->startPosition->transform().position();
    // Beyond the hunter's sight radius with room to spare.
    const float clearance = EnemyAI::Instance->trackDis + 4.0f;

    // Decoded machines drop their patrol points, so any two points may follow each other; the
    // hunter's first leg starts from where it waits.
    std::vector<eng::Vec3> stops;
    for (eng::Transform* t : sys->pathList) stops.push_back(t->position());
    stops.push_back(EnemyAI::Instance->transform().position());
    std::vector<eng::Vec3> corners;
    float nearest = 1e9f;
    for (size_t i = 0; i < stops.size(); ++i) {
        for (size_t j = i + 1; j < stops.size(); ++j) {
            ASSERT_TRUE(eng::NavMesh::CalculatePath(stops[i], stops[j], corners)) << i << " " << j;
            for (size_t k = 1; k < corners.size(); ++k)
                nearest = std::min(nearest, FlatDistance(spawn, corners[k - 1], corners[k]));
        }
    }
    EXPECT_GT(nearest, clearance);
    // Nor does a repair alarm bring the hunter close: the machines are far from it too.
    for (Machine* m : sys->machines) {
        EXPECT_GT(FlatDistance(spawn, m->transform().position(), m->transform().position()),
                  clearance);
    }
}

}  // namespace
