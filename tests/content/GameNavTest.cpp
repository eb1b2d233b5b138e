// The match scene's navigation: the mesh baked at load, every point the match sends an agent
// to lies on it and is reachable from every other, and the hider's spawn lies away from every
// route the hunter patrols.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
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

// The walls of the school: tall solid boxes, thin on one side and long on the other.
struct WallBox {
    std::string name;
    eng::Vec3 center, half;  // half sizes along the wall's own x and z
    eng::Quat rotation;
};

std::vector<WallBox> SchoolWalls(eng::Application& app) {
    std::vector<WallBox> walls;
    for (eng::BoxCollider* box : app.FindObjectsOfType<eng::BoxCollider>()) {
        if (box->navArea != eng::NavArea::Obstacle || box->isTrigger()) continue;
        const eng::Transform& t = box->gameObject()->transform();
        const eng::Vec3 s = t.lossyScale();
        const eng::Vec3 size{std::fabs(box->size().x * s.x), std::fabs(box->size().y * s.y),
                             std::fabs(box->size().z * s.z)};
        const float thin = std::min(size.x, size.z), longSide = std::max(size.x, size.z);
        if (size.y < 2.0f || thin > 0.5f || longSide < 1.0f) continue;
        walls.push_back({box->gameObject()->name(), t.TransformPoint(box->center()), size * 0.5f,
                         t.rotation()});
    }
    return walls;
}

// Whether the flat segment a-b passes over the wall's footprint (slabs in the wall's frame).
bool CrossesWall(const WallBox& w, eng::Vec3 a, eng::Vec3 b) {
    const eng::Quat inv = w.rotation.Inverse();
    const eng::Vec3 la = inv * (a - w.center), lb = inv * (b - w.center);
    const float from[2] = {la.x, la.z}, d[2] = {lb.x - la.x, lb.z - la.z};
    const float half[2] = {w.half.x, w.half.z};
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(d[i]) < 1e-9f) {
            if (std::fabs(from[i]) > half[i]) return false;
            continue;
        }
        float ta = (-half[i] - from[i]) / d[i], tb = (half[i] - from[i]) / d[i];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

// Points a metre either side of every wall, every half metre along it: each path between the
// two goes round the wall (a door, an end), never through it; the thin partitions included.
TEST(GameNavTest, NoPathCrossesAWallOfTheSchool) {
    GameScene s;
    const std::vector<WallBox> walls = SchoolWalls(s.app);
    ASSERT_GE(walls.size(), 10u);
    std::vector<eng::Vec3> corners;
    int pairs = 0;
    for (const WallBox& w : walls) {
        // The wall's long axis and its sides in world space.
        const bool alongX = w.half.x > w.half.z;
        const eng::Vec3 along = w.rotation * (alongX ? eng::Vec3(1, 0, 0) : eng::Vec3(0, 0, 1));
        const eng::Vec3 side = w.rotation * (alongX ? eng::Vec3(0, 0, 1) : eng::Vec3(1, 0, 0));
        const float length = alongX ? w.half.x : w.half.z;
        const float thick = alongX ? w.half.z : w.half.x;
        for (float u = -length + 0.25f; u <= length - 0.25f; u += 0.5f) {
            eng::Vec3 base = w.center + along * u;
            base.y = 0.0f;
            const eng::Vec3 a = base + side * (thick + 1.0f), b = base - side * (thick + 1.0f);
            eng::NavMeshHit ha, hb;
            // Beyond the fence or inside furniture: no walk to test from there.
            if (!eng::NavMesh::SamplePosition(a, ha, 0.3f) ||
                !eng::NavMesh::SamplePosition(b, hb, 0.3f))
                continue;
            ++pairs;
            eng::NavMesh::CalculatePath(a, b, corners);
            for (size_t k = 1; k < corners.size(); ++k) {
                for (const WallBox& other : walls) {
                    if (CrossesWall(other, corners[k - 1], corners[k])) {
                        ADD_FAILURE() << "path beside " << w.name << " at " << u << " m crosses "
                                      << other.name << " from (" << corners[k - 1].x << ", "
                                      << corners[k - 1].z << ") to (" << corners[k].x << ", "
                                      << corners[k].z << ")";
                        k = corners.size();
                        break;
                    }
                }
            }
        }
    }
    EXPECT_GT(pairs, 200);
}
