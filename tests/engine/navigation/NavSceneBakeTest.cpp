#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavBakeCache.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"

using namespace eng;

namespace {

// A classroom as a level designer sets it up: a scaled floor, a turned wall, a pillar (sphere)
// and a trigger volume and a decoration that the bake must ignore.
void BuildClassroom(Application& app) {
    GameObject* floor = app.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.1f, 0});
    floor->transform().SetLocalScale({2, 1, 2});
    auto* fc = floor->AddComponent<BoxCollider>();
    fc->SetSize({10, 0.2f, 10});  // 20 x 20 m once scaled
    fc->navArea = NavArea::Walkable;

    GameObject* wall = app.CreateObject("Wall");
    wall->transform().SetPosition({0, 1.5f, 0});
    wall->transform().SetRotation(Quat::AngleAxis(90, Vec3::Up()));  // runs along x
    auto* wc = wall->AddComponent<BoxCollider>();
    wc->SetSize({0.4f, 3, 12});  // 12 m along its local z
    wc->navArea = NavArea::Obstacle;

    GameObject* pillar = app.CreateObject("Pillar");
    pillar->transform().SetPosition({6, 1, 6});
    auto* pc = pillar->AddComponent<SphereCollider>();
    pc->SetRadius(1.0f);
    pc->navArea = NavArea::Obstacle;

    GameObject* zone = app.CreateObject("MachineZone");
    zone->transform().SetPosition({-6, 0.5f, -6});
    auto* zc = zone->AddComponent<SphereCollider>();
    zc->SetRadius(2.0f);
    zc->SetTrigger(true);  // navArea None: walked through

    GameObject* poster = app.CreateObject("Poster");
    poster->transform().SetPosition({-6, 1, 6});
    poster->AddComponent<BoxCollider>()->SetSize({3, 2, 3});  // None: ignored

    GameObject* student = app.CreateObject("Student");
    student->transform().SetPosition({0, 0, -5});
    student->AddComponent<NavMeshAgent>();
}

TEST(NavSceneBakeTest, SceneLoadBakesTheWalkableAndObstacleColliders) {
    Application app;
    app.RegisterScene("Game", BuildClassroom);
    app.LoadScene("Game");
    EXPECT_TRUE(NavMesh::IsBaked());
    auto* agent = app.FindObjectOfType<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh()) << "scene agents stand on the mesh baked at load";

    NavMeshHit hit;
    // The scaled floor reaches x = 9.6 (minus the agent radius), not just 4.6.
    EXPECT_TRUE(NavMesh::SamplePosition({8.5f, 0, -8.5f}, hit, 0.3f));
    // The turned wall along x blocks z = 0 between x = -6 and 6; the pillar blocks its spot;
    // the trigger and the poster do not block.
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 0}, hit, 0.3f));
    EXPECT_TRUE(NavMesh::SamplePosition({8, 0, 0}, hit, 0.3f));
    EXPECT_FALSE(NavMesh::SamplePosition({6, 0, 6}, hit, 0.8f));
    EXPECT_TRUE(NavMesh::SamplePosition({-6, 0, -6}, hit, 0.3f));
    EXPECT_TRUE(NavMesh::SamplePosition({-6, 0, 6}, hit, 0.3f));

    std::vector<Vec3> corners;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, corners));
    EXPECT_GE(corners.size(), 3u) << "around the wall's end";

    // Moving a wall and baking again follows the scene.
    app.Find("Wall")->SetActive(false);
    ASSERT_TRUE(NavMesh::Bake(app));
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0, 0}, hit, 0.3f));
    EXPECT_TRUE(agent->isOnNavMesh());

    // A scene without walkable colliders leaves no mesh.
    app.RegisterScene("Empty", [](Application& a) { a.CreateObject("Camera"); });
    app.LoadScene("Empty");
    EXPECT_FALSE(NavMesh::IsBaked());
}

TEST(NavSceneBakeTest, LoadingTheSameLevelAgainReusesItsBakeEvenAfterAnEmptyScene) {
    Application app;
    app.RegisterScene("Game", BuildClassroom);
    app.RegisterScene("Menu", [](Application& a) { a.CreateObject("Camera"); });
    app.LoadScene("Game");
    ASSERT_TRUE(NavMesh::IsBaked());
    const int polygons = NavMesh::PolygonCount(app);

    app.LoadScene("Menu");
    EXPECT_FALSE(NavMesh::IsBaked());
    app.LoadScene("Game");
    ASSERT_TRUE(NavMesh::IsBaked());
    EXPECT_TRUE(NavMesh::LastBakeReused(app)) << "the menu's empty bake must not drop the level's";
    EXPECT_EQ(NavMesh::PolygonCount(app), polygons);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 0}, hit, 0.3f)) << "the wall is still there";
}

// The bakes are kept for the process: a fresh application playing the same level reuses one,
// while other input (a wall moved) is baked anew and kept beside it.
TEST(NavSceneBakeTest, AFreshApplicationReusesABakeOfTheSameLevelButNotOfAnotherInput) {
    int polygons = 0;
    {
        Application app;
        app.RegisterScene("Game", BuildClassroom);
        app.LoadScene("Game");
        ASSERT_TRUE(NavMesh::IsBaked());
        polygons = NavMesh::PolygonCount(app);
    }
    auto movedWall = [](Application& a) {
        BuildClassroom(a);
        a.Find("Wall")->transform().SetPosition({0, 1.5f, 2.75f});  // this test's own layout
    };
    Application app;
    app.RegisterScene("Game", BuildClassroom);
    app.RegisterScene("Moved", movedWall);
    app.LoadScene("Game");
    ASSERT_TRUE(NavMesh::IsBaked());
    EXPECT_TRUE(NavMesh::LastBakeReused(app)) << "the first application's bake";
    EXPECT_EQ(NavMesh::PolygonCount(app), polygons);

    const int before = static_cast<int>(NavBakeCache::Shared().Size());
    app.LoadScene("Moved");
    ASSERT_TRUE(NavMesh::IsBaked());
    EXPECT_FALSE(NavMesh::LastBakeReused(app));
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0, 0}, hit, 0.3f)) << "the wall moved away";
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 2.75f}, hit, 0.3f)) << "to here";
    EXPECT_EQ(static_cast<int>(NavBakeCache::Shared().Size()),
              std::min(before + 1, static_cast<int>(NavBakeCache::kLevels)));

    // Both layouts are kept: going back to the first one reuses its bake.
    app.LoadScene("Game");
    EXPECT_TRUE(NavMesh::LastBakeReused(app));
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 0}, hit, 0.3f));
    app.LoadScene("Moved");
    EXPECT_TRUE(NavMesh::LastBakeReused(app));
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0, 0}, hit, 0.3f));

    // An explicit bake of changed input is not confused with a kept one.
    app.Find("Wall")->SetActive(false);
    ASSERT_TRUE(NavMesh::Bake(app));
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0, 2.75f}, hit, 0.3f));
}

}  // namespace
