#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

TEST(LayersTest, NamedLayersAndMasks) {
    struct Case {
        const char* name;
        int layer;
    };
    for (Case c :
         {Case{"Default", 0}, Case{"TransparentFX", 1}, Case{"Ignore Raycast", 2}, Case{"Water", 4},
          Case{"UI", 5}, Case{"Player", 8}, Case{"Machine", 9}, Case{"Prop", 10},
          Case{"Object", 11}, Case{"Enemy", 12}, Case{"Ground", 13}, Case{"Wall", 14}}) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
    }
    for (const char* unknown : {"", "player", "Nope"}) {
        EXPECT_EQ(LayerMask::NameToLayer(unknown), -1) << unknown;
    }
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::GetMask({"Player", "Prop"}).value, (1u << 8) | (1u << 10));
    EXPECT_EQ(LayerMask::GetMask({"Player", "bogus"}).value, 1u << 8);
    LayerMask m = LayerMask::GetMask({"Default", "Object"});
    EXPECT_TRUE(m.Contains(0));
    EXPECT_TRUE(m.Contains(11));
    EXPECT_FALSE(m.Contains(8));
    EXPECT_FALSE(LayerMask::All().Contains(32));
    EXPECT_FALSE(LayerMask::All().Contains(-1));
}

using QueryTest = PhysicsFixture;

TEST_F(QueryTest, RayHitsNearestWithPointNormalDistance) {
    Box("Near", {0, 0, 5}, {2, 2, 1});
    Box("Far", {0, 0, 10}, {2, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, hit, 100));
    EXPECT_EQ(hit.gameObject()->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // Too short, and pointing away.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit, 100));
    // Unbounded reach.
    EXPECT_TRUE(Physics::Raycast({0, 0, -500}, {0, 0, 1}));

    std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject()->name(), "Near");
    EXPECT_EQ(all[1].gameObject()->name(), "Far");
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);
}

TEST_F(QueryTest, RayStartingInsideAColliderDoesNotReportIt) {
    Box("Around", {0, 0, 0}, {2, 2, 2});
    Box("Ahead", {0, 0, 5}, {2, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Ahead");
}

TEST_F(QueryTest, LineBlockedByWallAndPassingOverLowWall) {
    Floor();
    Box("Wall", {0, 1.5f, 5}, {6, 3, 0.2f}, LayerMask::NameToLayer("Wall"));
    Box("LowWall", {10, 0.5f, 5}, {6, 1, 0.2f}, LayerMask::NameToLayer("Wall"));
    LayerMask walls = LayerMask::GetMask({"Wall"});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({0, 1, 0}, {0, 1, 10}, hit, walls));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);
    // Eye height 1.6 over a 1 m wall: free; at knee height it is blocked.
    EXPECT_FALSE(Physics::Linecast({10, 1.6f, 0}, {10, 1.6f, 10}, walls));
    EXPECT_TRUE(Physics::Linecast({10, 0.5f, 0}, {10, 0.5f, 10}, walls));
    // A zero-length line hits nothing.
    EXPECT_FALSE(Physics::Linecast({0, 1, 5}, {0, 1, 5}));
}

TEST_F(QueryTest, OverlapSphereFiltersByLayerAndKeepsCreationOrder) {
    int player = LayerMask::NameToLayer("Player"), prop = LayerMask::NameToLayer("Prop");
    Sphere("P2", {1, 0, 0}, 0.5f, player);
    Sphere("Prop", {0, 1, 0}, 0.5f, prop);
    Sphere("P1", {-0.5f, 0, 0}, 0.5f, player);
    Sphere("FarPlayer", {9, 0, 0}, 0.5f, player);
    Box("Trigger", {0, 0, 1}, {1, 1, 1}, player, true);

    std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 0}, 3, LayerMask::Of(player));
    std::vector<std::string> names;
    for (Collider* c : found) names.push_back(c->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"P2", "P1", "Trigger"}));

    found = Physics::OverlapSphere({0, 0, 0}, 3, LayerMask::Of(player), QueryTriggers::Ignore);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3, LayerMask::Of(prop)).size(), 1u);
    // Touching counts: the far sphere's surface is 8.5 m away.
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 8.5f, LayerMask::Of(player) & ~LayerMask::Of(0)));

    Collider* two[2] = {};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 3, two, 2), 2);
    EXPECT_EQ(two[0]->gameObject()->name(), "P2");
    EXPECT_EQ(two[1]->gameObject()->name(), "Prop");
}

TEST_F(QueryTest, GroundSphereAtFeetIgnoresTriggers) {
    // The character's ground test: radius 0.28, 0.14 above the feet, triggers ignored.
    LayerMask ground = LayerMask::GetMask({"Ground", "Default"});
    auto groundAt = [&](Vec3 feet) {
        return Physics::CheckSphere(feet + Vec3(0, 0.14f, 0), 0.28f, ground, QueryTriggers::Ignore);
    };
    Floor();
    Box("Hole", {0, 0, 0}, {1, 1, 1}, 0, true);
    EXPECT_TRUE(groundAt({0, 0.08f, 0}));    // standing on the floor, skin above it
    EXPECT_TRUE(groundAt({0, 0.13f, 0}));    // just over it
    EXPECT_FALSE(groundAt({0, 0.5f, 0}));    // in the air, inside a trigger
    EXPECT_FALSE(groundAt({25, 0.5f, 25}));  // off the floor
    Box("TriggerOnly", {30, -0.5f, 30}, {4, 1, 4}, 13, true);
    EXPECT_FALSE(groundAt({30, 0.05f, 30}));  // a trigger under the feet is no ground
    EXPECT_TRUE(Physics::CheckSphere({30, 0.19f, 30}, 0.28f, ground));  // unless asked to count it
}

TEST_F(QueryTest, SphereCastFromAPointThatDidNotMoveFindsWhatItOverlaps) {
    // A blade resting inside a hider: the swing sweeps a tiny distance forward.
    GameObject* hider = Sphere("Hider", {0, 1, 0}, 0.5f)->gameObject();
    Box("Wall", {0, 1, 3}, {4, 4, 0.5f});
    RaycastHit hits[32];
    Vec3 blade(0.2f, 1.1f, 0);
    int n = Physics::SphereCastNonAlloc(blade, 0.1f, Vec3::Forward(), hits, 32, 0.0001f);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(hits[0].gameObject(), hider);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-5f);

    // A longer sweep reports the overlap first, then the wall.
    n = Physics::SphereCastNonAlloc(blade, 0.1f, Vec3::Forward(), hits, 32, 10);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].gameObject(), hider);
    EXPECT_EQ(hits[1].gameObject()->name(), "Wall");
    EXPECT_NEAR(hits[1].distance, 2.75f - 0.1f, 0.01f);

    RaycastHit one;
    ASSERT_TRUE(Physics::SphereCast({0, 1, -5}, 0.25f, Vec3::Forward(), one, 20));
    EXPECT_EQ(one.gameObject(), hider);
    EXPECT_NEAR(one.distance, 5 - 0.5f - 0.25f, 0.01f);
    EXPECT_NEAR(one.point.z, -0.5f, 0.01f);
    EXPECT_NEAR(one.normal.z, -1.0f, 0.01f);
    // Triggers can be ignored; layers filter.
    hider->GetComponent<Collider>()->SetTrigger(true);
    ASSERT_TRUE(Physics::SphereCast({0, 1, -5}, 0.25f, Vec3::Forward(), one, 20, LayerMask::All(),
                                    QueryTriggers::Ignore));
    EXPECT_EQ(one.gameObject()->name(), "Wall");
    EXPECT_FALSE(Physics::SphereCast({0, 1, -5}, 0.25f, Vec3::Forward(), one, 20,
                                     LayerMask::GetMask({"Player"})));
}

TEST_F(QueryTest, MoreCandidatesThanTheBufferKeepTheNearest) {
    // 40 spheres in a row along the sweep; the 32-entry buffer gets the 32 nearest.
    for (int i = 0; i < 40; ++i) Sphere("S" + std::to_string(i), {0, 0, 2.0f + i}, 0.3f);
    RaycastHit hits[32];
    int n = Physics::SphereCastNonAlloc({0, 0, 0}, 0.2f, Vec3::Forward(), hits, 32, 100);
    ASSERT_EQ(n, 32);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(hits[i].gameObject()->name(), "S" + std::to_string(i));
        if (i > 0) {
            EXPECT_LT(hits[i - 1].distance, hits[i].distance);
        }
    }
    Collider* few[5];
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 20}, 30, few, 5), 5);
    EXPECT_EQ(few[4]->gameObject()->name(), "S4");
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.2f, Vec3::Forward(), hits, 0, 100), 0);
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.2f, Vec3::Forward(), nullptr, 32, 100), 0);
}

TEST_F(QueryTest, InactiveOrDisabledCollidersLeaveQueries) {
    BoxCollider* box = Box("Crate", {0, 0, 5}, {1, 1, 1});
    GameObject* parent = app.CreateObject("Room");
    box->transform().SetParent(&parent->transform());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward()));

    parent->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::Forward()));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 5}, 1));
    parent->SetActive(true);
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 5}, 1));

    box->SetEnabled(false);
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 5}, 1));
    box->SetEnabled(true);
    app.Destroy(box->gameObject());
    app.Step(1.0 / 60);
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 5}, 1));
}

// Colliders leaving (the last one takes a freed slot; one of two on the same object goes) keep
// the others followed: each, moved afterwards, is met where it went and nowhere else.
TEST_F(QueryTest, CollidersLeftBehindAreFollowedWhenTheyMove) {
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 5; ++i) {
        boxes.push_back(Box("Box" + std::to_string(i), {2.0f * i, 0, 5}, {1, 1, 1}));
    }
    BoxCollider* twin = boxes[2]->gameObject()->AddComponent<BoxCollider>();
    twin->SetCenter({0, 3, 0});
    ASSERT_TRUE(Physics::Raycast({4, 3, 0}, Vec3::Forward()));
    app.DestroyImmediate(boxes[0]->gameObject());
    boxes[2]->SetEnabled(false);  // its twin stays
    app.Step(1.0 / 60);
    for (int i : {1, 2, 3, 4}) {
        SCOPED_TRACE(i);
        GameObject* g = boxes[static_cast<size_t>(i)]->gameObject();
        g->transform().SetPosition({2.0f * i, 10, 5});
        RaycastHit hit;
        const float y = i == 2 ? 13.0f : 10.0f;  // the twin sits 3 m above its object
        ASSERT_TRUE(Physics::Raycast({2.0f * i, y, 0}, Vec3::Forward(), hit));
        EXPECT_EQ(hit.gameObject(), g);
        EXPECT_FALSE(Physics::Raycast({2.0f * i, i == 2 ? 3.0f : 0.0f, 0}, Vec3::Forward()));
    }
}

TEST_F(QueryTest, ACopiedObjectCollidesOnItsOwn) {
    BoxCollider* original = Box("Crate", {0, 0, 5}, {1, 1, 1});
    GameObject* copy = app.Instantiate(original->gameObject());
    ASSERT_NE(copy, nullptr);
    copy->transform().SetPosition({3, 0, 5});
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 5}, 1.6f).size(), 2u);
    app.Destroy(original->gameObject());
    app.Step(1.0 / 60);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, Vec3::Forward(), hit));
    EXPECT_EQ(hit.gameObject(), copy);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), hit));
}

TEST_F(QueryTest, QueriesSeeScriptedMovesAtOnce) {
    GameObject* room = app.CreateObject("Room");
    BoxCollider* door = Box("Door", {0, 0, 5}, {2, 2, 0.2f});
    door->transform().SetParent(&room->transform());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward()));
    // Moving the parent moves the child's collider.
    room->transform().SetPosition({10, 0, 0});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::Forward()));
    EXPECT_TRUE(Physics::Raycast({10, 0, 0}, Vec3::Forward()));
    // Rotation follows: turned 90 degrees the door is 2 m deep along z.
    door->transform().SetLocalRotation(Quat::Euler(0, 90, 0));
    EXPECT_TRUE(Physics::Raycast({10, 0.5f, 0}, Vec3::Forward(), 4.8f));
    door->transform().SetLocalRotation(Quat::Identity());
    EXPECT_FALSE(Physics::Raycast({10, 0.5f, 0}, Vec3::Forward(), 4.8f));
    // So does the parent's scale: three times as wide.
    room->transform().SetLocalScale({3, 1, 1});
    EXPECT_TRUE(Physics::CheckSphere({12.9f, 0, 5}, 0.05f));
    EXPECT_FALSE(Physics::CheckSphere({13.2f, 0, 5}, 0.05f));
    // A shape edit is seen after MarkShapeDirty, and at the next physics step without it.
    door->SetSize({2, 20, 0.2f});
    door->MarkShapeDirty();
    EXPECT_TRUE(Physics::CheckSphere({10, 9.5f, 5}, 0.05f));
    door->SetSize({2, 40, 0.2f});
    app.Step(0.03);
    EXPECT_TRUE(Physics::CheckSphere({10, 19.5f, 5}, 0.05f));
}

// What the few-collider test below asks of its level, as one value.
struct Answer {
    std::vector<std::string> cast, overlap;
    std::string ray;
    bool graze = false;
    bool operator==(const Answer&) const = default;
};
// Readable in a failure: "cast Near,Far | overlap Near | ray Near | graze 0".
void PrintTo(const Answer& a, std::ostream* os) {
    auto list = [](const std::vector<std::string>& v) {
        std::string out;
        for (const std::string& n : v) out += (out.empty() ? "" : ",") + n;
        return out;
    };
    *os << "cast " << list(a.cast) << " | overlap " << list(a.overlap) << " | ray " << a.ray
        << " | graze " << a.graze;
}

// A query on layers that hold few colliders tests them one by one; on crowded layers it walks the
// broadphase tree. Both ways give the same answers, down to a ray that grazes a box's face, and
// the few-collider list follows layer changes, removals and disabled colliders at once.
TEST_F(QueryTest, FewAndCrowdedLayersAnswerTheSame) {
    const int player = LayerMask::NameToLayer("Player");
    const LayerMask mask = LayerMask::Of(player);
    Sphere("Near", {0, 0, 4}, 0.5f, player);
    Box("Far", {0.3f, 0, 9}, {1, 1, 1}, player);
    Box("Beside", {3, 0, 6}, {1, 1, 1}, player);
    Box("OtherLayer", {0, 0, 2}, {1, 1, 1});
    Box("Ledge", {0, 0.4f, 15}, {4, 0.8f, 0.3f}, player);  // its bottom face at y = 0
    auto ask = [&] {
        Answer a;
        RaycastHit hits[32];
        const int n =
            Physics::SphereCastNonAlloc({0, 0, -1}, 0.4f, Vec3::Forward(), hits, 32, 20, mask);
        for (int i = 0; i < n; ++i) a.cast.push_back(hits[i].gameObject()->name());
        for (Collider* c : Physics::OverlapSphere({1.5f, 0, 6}, 2.5f, mask))
            a.overlap.push_back(c->gameObject()->name());
        RaycastHit hit;
        if (Physics::Raycast({0.3f, 0, -1}, Vec3::Forward(), hit, 20, mask))
            a.ray = hit.gameObject()->name();
        a.graze = Physics::Raycast({0, 0, 10}, Vec3::Forward(), 10, mask);  // along that face
        return a;
    };
    const Answer few = ask();
    EXPECT_EQ(few.cast, (std::vector<std::string>{"Near", "Far", "Ledge"}));
    EXPECT_EQ(few.overlap, (std::vector<std::string>{"Near", "Beside"}));
    EXPECT_EQ(few.ray, "Near");

    // Moved onto the layer: seen at once; moved off or disabled: gone at once.
    GameObject* other = app.Find("OtherLayer");
    other->SetLayer(player);
    EXPECT_EQ(ask().ray, "OtherLayer");
    other->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(ask(), few);
    other->GetComponent<Collider>()->SetEnabled(true);
    other->SetLayer(0);
    EXPECT_EQ(ask(), few);
    app.Destroy(app.Find("Beside"));
    app.Step(1.0 / 60);
    EXPECT_EQ(ask().overlap, (std::vector<std::string>{"Near"}));
    Box("Beside", {3, 0, 6}, {1, 1, 1}, player);

    // The same level with a crowd on the layer, far from every query: the tree's answers.
    for (int i = 0; i < 40; ++i)
        Sphere("Crowd" + std::to_string(i), {50.0f + i, 0, 0}, 0.3f, player);
    EXPECT_EQ(ask(), few);
}

// A collider follows every change of its hierarchy, made without a query in between.
TEST_F(QueryTest, AColliderFollowsNewParentsAndGrandparents) {
    BoxCollider* box = Box("Crate", {0, 0, 5}, {1, 1, 1});
    GameObject* parent = app.CreateObject("Parent");
    GameObject* grandparent = app.CreateObject("Grandparent");
    box->transform().SetParent(&parent->transform());
    parent->transform().SetPosition({10, 0, 0});  // no query saw the new parent yet
    EXPECT_TRUE(Physics::Raycast({10, 0, 0}, Vec3::Forward()));
    parent->transform().SetParent(&grandparent->transform());
    grandparent->transform().SetPosition({0, 20, 0});
    EXPECT_FALSE(Physics::Raycast({10, 0, 0}, Vec3::Forward()));
    EXPECT_TRUE(Physics::Raycast({10, 20, 0}, Vec3::Forward()));
    grandparent->transform().SetPosition({0, 40, 0});  // already watched: seen as well
    EXPECT_TRUE(Physics::Raycast({10, 40, 0}, Vec3::Forward()));
}

TEST_F(QueryTest, BadInputHitsNothing) {
    Box("Crate", {0, 0, 5}, {1, 1, 1});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    RaycastHit hit;
    RaycastHit buf[4];
    Collider* cols[4];
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, Vec3::Forward(), hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, inf, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), hit, -1));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), hit, nan));
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, -1, Vec3::Forward(), buf, 4, 10), 0);
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, nan, Vec3::Forward(), buf, 4, 10), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 5}, inf, cols, 4), 0);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, -1).empty());
    // A collider with a broken pose stays out of the world and breaks nothing else.
    BoxCollider* broken = Box("Broken", {0, 0, 0}, {1, 1, 1});
    broken->transform().SetPosition({nan, 0, 0});
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.4f));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 5}, 0.4f));
    broken->transform().SetPosition({0, 0, 0});
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.4f));
    // A zero-size box still answers (as a sliver) without upsetting Bullet.
    Box("Flat", {0, 0, -5}, {0, 0, 0});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Back(), hit));
    EXPECT_NEAR(hit.distance, 5.0f, 0.01f);
}

TEST(QueryWithoutWorldTest, NoApplicationOrNoColliderHitsNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), hit));
    Application app;
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 10));
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, Vec3::Forward()).empty());
}

}  // namespace
}  // namespace physics_test
