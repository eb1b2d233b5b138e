// The queries' own tree of still colliders against Bullet's tree walk: the same hits, in the same
// order, at the same distances, bit for bit, over a table of rays, sphere casts and overlaps
// (grazing faces, starting inside, ties of colliders in the same place), and after colliders are
// moved, resized, added and removed; and a cast for the nearest hit only, which stops looking
// early, finds the first hit of the full cast.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"

namespace physics_test {
namespace {

struct StillTreeTest : PhysicsFixture {
    std::vector<Collider*> level;

    // A school-like block: a floor, a grid of boxes (some turned, some touching), spheres,
    // capsules, two boxes in the very same place and a character among them.
    void Build() {
        level.push_back(Floor());
        for (int i = 0; i < 12; ++i) {
            for (int j = 0; j < 10; ++j) {
                const float yaw = (i + j) % 3 == 0 ? 30.0f : 0.0f;
                BoxCollider* b = Box("Box" + std::to_string(i) + "_" + std::to_string(j),
                                     {-15.0f + 2.5f * i, 0.5f + 0.1f * j, -12.0f + 2.5f * j},
                                     {1, 1 + 0.2f * i, 1});
                b->transform().SetRotation(Quat::Euler(0, yaw, 0));
                level.push_back(b);
            }
        }
        // Touching faces: a row of boxes side by side at x = 20.
        for (int k = 0; k < 4; ++k)
            level.push_back(Box("Row" + std::to_string(k), {20, 1, k * 1.0f}, {1, 2, 1}));
        level.push_back(Box("TwinA", {0, 1, 14}, {2, 2, 2}));
        level.push_back(Box("TwinB", {0, 1, 14}, {2, 2, 2}));
        for (int k = 0; k < 6; ++k) {
            level.push_back(Sphere("Ball" + std::to_string(k), {-10.0f + 4 * k, 3, 16}, 0.6f));
            auto* c = Shape<CapsuleCollider>("Pole" + std::to_string(k), {-10.0f + 4 * k, 1, 18}, 0,
                                             false);
            c->SetRadius(0.3f);
            c->SetHeight(2.0f);
            level.push_back(c);
        }
        Character("Walker", {1.25f, 0, 1.25f});
    }

    static std::string Hits(const RaycastHit* hits, int n) {
        std::ostringstream s;
        s << std::hexfloat;
        for (int i = 0; i < n; ++i) {
            const RaycastHit& h = hits[i];
            s << h.gameObject()->name() << ' ' << h.distance << ' ' << h.point.x << ' ' << h.point.y
              << ' ' << h.point.z << ' ' << h.normal.x << ' ' << h.normal.y << ' ' << h.normal.z
              << ';';
        }
        return s.str();
    }

    // Every answer of the table, written out exactly.
    std::vector<std::string> Ask() {
        std::vector<std::string> out;
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        struct Ray {
            Vec3 from, dir;
        };
        std::vector<Ray> rays = {
            {{-20, 0.5f, -12}, {1, 0, 0}},   // along a row of boxes
            {{20.5f, 1, -5}, {0, 0, 1}},     // along the touching row's face: a graze
            {{19.5f, 1, -5}, {0, 0, 1}},     // along its other face
            {{20, 1, -5}, {0, 0, 1}},        // through the row, face to face
            {{0, 1, 14}, {0, 0, 1}},         // from inside the twins
            {{0, 1, 12.5f}, {0, 0, 1}},      // into the twins: a tie
            {{0, 5, 14}, {0, -1, 0}},        // down onto the twins
            {{-10, 3, 10}, {0, 0, 1}},       // into a ball
            {{-10, 1, 25}, {0, 0, -1}},      // into a pole, then the ball row behind
            {{1.25f, 1, -5}, {0, 0, 1}},     // through the character
            {{-30, 10, -30}, {1, -0.3f, 1}}  // a long diagonal from outside the block
        };
        for (int i = 0; i < 150; ++i) {
            const Vec3 from{-20 + 45 * next(), 0.2f + 4 * next(), -15 + 35 * next()};
            Vec3 dir{next() - 0.5f, 0.4f * (next() - 0.5f), next() - 0.5f};
            if (i % 5 == 0) dir = {dir.x, 0, 0};  // axis-aligned: zero components
            rays.push_back({from, dir});
        }
        for (const Ray& r : rays) {
            RaycastHit hit;
            const bool any = Physics::Raycast(r.from, r.dir, hit, 40);
            out.push_back("ray " + (any ? Hits(&hit, 1) : std::string("-")));
            std::vector<RaycastHit> all = Physics::RaycastAll(r.from, r.dir, 40);
            out.push_back("all " + Hits(all.data(), static_cast<int>(all.size())));
            for (float radius : {0.0f, 0.2f, 0.45f, 1.5f}) {
                RaycastHit hits[16];
                const int n = Physics::SphereCastNonAlloc(r.from, radius, r.dir, hits, 16, 12);
                out.push_back("cast " + Hits(hits, n));
                // Asked for the nearest only, the cast stops looking early: the same first hit.
                RaycastHit first;
                const bool any = Physics::SphereCast(r.from, radius, r.dir, first, 12);
                EXPECT_EQ(any ? Hits(&first, 1) : "", Hits(hits, std::min(n, 1)));
                ExpectSamePast(r.from, radius, r.dir);
            }
            std::ostringstream s;
            for (Collider* c : Physics::OverlapSphere(r.from, 1.2f))
                s << c->gameObject()->name() << ',';
            out.push_back("overlap " + s.str());
        }
        return out;
    }

    // A cast passing over the character's own hierarchy and whatever lies no further than
    // `past` finds the first such hit of the full cast, and says how many it passed at least.
    void ExpectSamePast(Vec3 from, float radius, Vec3 dir) {
        const Transform* walker = &app.Find("Walker")->transform();
        RaycastHit all[256];
        const int n = Physics::SphereCastNonAlloc(from, radius, dir, all, 256, 12);
        ASSERT_LT(n, 256);
        for (float past : {0.0f, 1e-4f, 0.7f}) {
            int before = 0;
            const RaycastHit* want = nullptr;
            for (int i = 0; i < n && !want; ++i) {
                if (all[i].distance > past && !all[i].collider->transform().IsChildOf(walker))
                    want = &all[i];
                else
                    ++before;
            }
            RaycastHit got;
            int passed = -1;
            const bool any =
                Physics::SphereCastPast(from, radius, dir, past, walker, got, passed, 12);
            EXPECT_EQ(any ? Hits(&got, 1) : "", want ? Hits(want, 1) : "") << "past " << past;
            EXPECT_GE(passed, before) << "past " << past;
        }
    }

    // The table's answers with our tree, with Bullet's walk, and answered from the colliders
    // gathered around the block (every cast inside) or around its middle (some inside, the
    // rest walking the tree): all the same.
    void ExpectSameAnswers(const char* when) {
        PhysicsWorld& world = PhysicsWorld::Of(app);
        world.SetStillTree(false);
        const std::vector<std::string> bullet = Ask();
        world.SetStillTree(true);
        const std::vector<std::string> ours = Ask();
        struct Around {
            const char* name;
            Vec3 lo, hi;
        };
        for (const Around& a :
             {Around{"ours", {}, {}}, Around{"around all", {-80, -80, -80}, {80, 80, 80}},
              Around{"around the middle", {-12, -3, -10}, {14, 8, 16}}}) {
            std::vector<std::string> asked = ours;
            if (a.lo != a.hi) {
                const Physics::Nearby nearby(a.lo, a.hi, LayerMask::All());
                asked = Ask();
            }
            ASSERT_EQ(asked.size(), bullet.size());
            int differ = 0;
            for (size_t i = 0; i < asked.size() && differ < 5; ++i) {
                if (asked[i] != bullet[i]) ++differ;
                EXPECT_EQ(asked[i], bullet[i]) << when << ", " << a.name << ", answer " << i;
            }
        }
    }
};

// Inside a pile of boxes the cast passes over every one of them to the wall behind, and counts
// them: a caller keeping only the nearest few hits would have seen none of the wall.
TEST_F(StillTreeTest, CastPastAPileCountsWhatItPassed) {
    for (int k = 0; k < 40; ++k) Box("Pile" + std::to_string(k), {0, 1, 0}, {1, 1, 1});
    Box("Wall", {0, 1, 6}, {4, 4, 1});
    Character("Walker", {0, 0, 3});
    const Transform* walker = &app.Find("Walker")->transform();
    RaycastHit hit;
    int passed = 0;
    ASSERT_TRUE(
        Physics::SphereCastPast({0, 1, 0}, 0.2f, Vec3::Forward(), 0.0f, walker, hit, passed, 20));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    EXPECT_GE(passed, 41);  // the pile and the character on the way
    // Not passing over the character, the cast stops at it.
    ASSERT_TRUE(
        Physics::SphereCastPast({0, 1, 0}, 0.2f, Vec3::Forward(), 0.0f, nullptr, hit, passed, 20));
    EXPECT_EQ(hit.gameObject()->name(), "Walker");
    EXPECT_GE(passed, 40);
    // A bad `past` passes over nothing: the pile itself, at distance 0, is the nearest.
    ASSERT_TRUE(Physics::SphereCastPast({0, 1, 0}, 0.2f, Vec3::Forward(), std::nanf(""), walker,
                                        hit, passed, 20));
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST_F(StillTreeTest, SameAnswersAsBulletsWalkThroughChanges) {
    Build();
    ExpectSameAnswers("as built");
    // The table does meet the level: ties of the twins come in creation order.
    RaycastHit hits[4];
    ASSERT_EQ(Physics::SphereCastNonAlloc({0, 1, 12.5f}, 0.2f, Vec3::Forward(), hits, 4, 10), 2);
    EXPECT_EQ(hits[0].gameObject()->name(), "TwinA");
    EXPECT_EQ(hits[1].gameObject()->name(), "TwinB");
    EXPECT_EQ(hits[0].distance, hits[1].distance);

    // A scripted move of a still box: it leaves the tree at once.
    level[5]->transform().SetPosition({0, 1, 13.5f});
    ExpectSameAnswers("a box moved into the twins' way");
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 1, 12.5f}, 0.2f, Vec3::Forward(), hits, 4, 10), 3);

    // Resized without MarkShapeDirty: seen at the next physics step.
    static_cast<BoxCollider*>(level[7])->SetSize({6, 3, 6});
    app.Step(1.0 / 60);
    ExpectSameAnswers("a box resized");
    // Resized, then disabled before the step looks at it, then back with its new size.
    static_cast<BoxCollider*>(level[8])->SetSize({3, 3, 3});
    level[8]->SetEnabled(false);
    app.Step(1.0 / 60);
    ExpectSameAnswers("a resized box disabled");
    level[8]->SetEnabled(true);
    app.Step(1.0 / 60);
    ExpectSameAnswers("the resized box back");

    // Removed, then many added (a rebuild of the tree), then one moved again and again.
    app.Destroy(level[1]->gameObject());
    app.Destroy(app.Find("TwinA"));
    app.Step(1.0 / 60);
    ExpectSameAnswers("boxes removed");
    for (int k = 0; k < 20; ++k)
        Box("New" + std::to_string(k), {-14.0f + k, 2.5f, 3}, {0.5f, 0.5f, 3});
    ExpectSameAnswers("boxes added");
    // Past a number of moves it leaves Bullet's tree for good and is found by its own box.
    for (int k = 0; k < 20; ++k) {
        level[20]->transform().SetPosition({-5.0f + k, 1, 8});
        ExpectSameAnswers("a box moved each frame");
        app.Step(1.0 / 60);
    }
    RaycastHit down;
    ASSERT_TRUE(Physics::Raycast({14, 10, 8}, Vec3::Down(), down, 20));
    EXPECT_EQ(down.collider, level[20]);
    // A collider left out (bad size) and back in.
    static_cast<BoxCollider*>(level[30])->SetSize({-1, 1, 1});
    app.Step(1.0 / 60);
    ExpectSameAnswers("a box left out");
    static_cast<BoxCollider*>(level[30])->SetSize({1, 1, 1});
    app.Step(1.0 / 60);
    ExpectSameAnswers("the box back");
}

// Casts answered from the colliders gathered around a place see every change made since: a
// box moved into the way, one added, one put on a layer the casts do not look at, and one
// moved out of the way; casts on other layers are answered as usual.
TEST_F(StillTreeTest, NearbyCastsSeeChangesMadeSince) {
    Build();
    const LayerMask walls = LayerMask::GetMask({"Default"});
    const Vec3 from{0, 1, 12.5f};
    auto nearest = [&](LayerMask mask, float reach) {
        RaycastHit hit;
        return Physics::SphereCast(from, 0.2f, Vec3::Back(), hit, reach, mask)
                   ? hit.gameObject()->name()
                   : std::string("-");
    };
    const std::string before = nearest(walls, 6);
    const Physics::Nearby nearby(from - Vec3(8, 8, 8), from + Vec3(8, 8, 8), walls);
    EXPECT_EQ(nearest(walls, 6), before);
    level[3]->transform().SetPosition({0, 1, 11});
    EXPECT_EQ(nearest(walls, 6), level[3]->gameObject()->name());
    Box("Added", {0, 1, 11.8f}, {1, 1, 0.2f});
    EXPECT_EQ(nearest(walls, 6), "Added");
    app.Find("Added")->SetLayer(LayerMask::NameToLayer("Wall"));
    EXPECT_EQ(nearest(walls, 6), level[3]->gameObject()->name());
    EXPECT_EQ(nearest(LayerMask::All(), 6), "Added");
    level[3]->transform().SetPosition({30, 1, 12});
    EXPECT_EQ(nearest(walls, 6), before);
}

}  // namespace
}  // namespace physics_test
