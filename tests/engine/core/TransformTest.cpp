// World poses kept between changes: after every kind of change to a hierarchy (local moves,
// turns and scales at any depth, reparenting with and without the world pose kept, detaching,
// copying), every transform's world pose is exactly (bit for bit) what working it
// out afresh from the local poses gives.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

using namespace eng;

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The world pose from the local ones, as the sums have always been made.
Pose Afresh(const Transform& t) {
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    const Pose p = Afresh(*t.parent());
    return {p.position + p.rotation * Scale(p.scale, t.localPosition()),
            (p.rotation * t.localRotation()).Normalized(), Scale(p.scale, t.localScale())};
}

void ExpectFresh(const std::vector<GameObject*>& objects, const std::string& after) {
    for (GameObject* g : objects) {
        const Transform& t = g->transform();
        const Pose want = Afresh(t);
        const Vec3 p = t.position();
        const Quat r = t.rotation();
        const Vec3 s = t.lossyScale();
        const std::string where = after + ": " + g->name();
        EXPECT_EQ(p, want.position) << where;
        EXPECT_TRUE(r == want.rotation) << where;
        EXPECT_EQ(s, want.scale) << where;
        const Vec3 local{0.3f, -1.2f, 2.5f};
        EXPECT_EQ(t.TransformPoint(local), want.position + want.rotation * Scale(want.scale, local))
            << where;
    }
}

TEST(TransformTest, WorldPoseFollowsEveryChangeOfTheHierarchy) {
    Application app;
    GameObject* root = app.CreateObject("Root");
    GameObject* mid = app.CreateObject("Mid");
    GameObject* leaf = app.CreateObject("Leaf");
    GameObject* other = app.CreateObject("Other");
    mid->transform().SetParent(&root->transform(), false);
    leaf->transform().SetParent(&mid->transform(), false);
    root->transform().SetPosition({1, 2, 3});
    mid->transform().SetLocalPosition({0, 1, 0.5f});
    mid->transform().SetLocalRotation(Quat::Euler(10, 20, 0));
    leaf->transform().SetLocalPosition({0.25f, 0, 2});
    other->transform().SetPosition({-4, 0, 7});
    other->transform().SetLocalScale({2, 2, 2});
    const std::vector<GameObject*> all = {root, mid, leaf, other};
    ExpectFresh(all, "built");

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"the root moved",
         [&] {
             root->transform().SetPosition({5, 0, -2});
         }},
        {"the root turned", [&] { root->transform().SetRotation(Quat::Euler(0, 45, 0)); }},
        {"the root scaled",
         [&] {
             root->transform().SetLocalScale({1, 3, 0.5f});
         }},
        {"the middle moved in the world",
         [&] {
             mid->transform().SetPosition({2, 2, 2});
         }},
        {"the middle turned", [&] { mid->transform().SetLocalRotation(Quat::Euler(0, 0, 30)); }},
        {"the leaf turned in the world",
         [&] { leaf->transform().SetRotation(Quat::Euler(5, 5, 5)); }},
        {"the middle under the scaled other, world kept",
         [&] { mid->transform().SetParent(&other->transform(), true); }},
        {"the other moved",
         [&] {
             other->transform().SetPosition({0, 9, 0});
         }},
        {"the leaf to the root, local kept",
         [&] { leaf->transform().SetParent(&root->transform(), false); }},
        {"the leaf detached", [&] { leaf->transform().SetParent(nullptr, true); }},
        {"the middle back under the root",
         [&] { mid->transform().SetParent(&root->transform(), true); }},
        {"the leaf under the middle, then the root moved",
         [&] {
             leaf->transform().SetParent(&mid->transform(), false);
             ExpectFresh(all, "the leaf under the middle");
             root->transform().SetPosition({-1, -1, -1});
         }},
    };
    for (const Change& c : changes) {
        c.apply();
        // The deepest asked first works out the poses above it on the way.
        ExpectFresh({leaf}, std::string(c.name) + ", the leaf asked first");
        ExpectFresh(all, c.name);
        ExpectFresh(all, std::string(c.name) + ", asked again");
    }

    // A copy of the hierarchy under another parent starts from the copied local poses.
    GameObject* copy = app.Instantiate(root, &other->transform());
    ASSERT_NE(copy, nullptr);
    Transform* copiedMid = copy->transform().Find("Mid");
    ASSERT_NE(copiedMid, nullptr);
    ExpectFresh({copy, copiedMid->gameObject(), copiedMid->Find("Leaf")->gameObject()}, "a copy");
}

// A pose set to the one held, bit for bit, is no change (no stamp, not listed for a watcher);
// any other value is, the smallest step or a zero's sign included. Under a turned and scaled
// parent a world setter given the same world pose again works out the same local one.
TEST(TransformTest, SettingTheSamePoseIsNoChange) {
    Application app;
    Transform& parent = app.CreateObject("Parent")->transform();
    Transform& t = app.CreateObject("Child")->transform();
    t.SetParent(&parent, false);
    parent.SetPosition({1, 2, 3});
    parent.SetRotation(Quat::Euler(0, 30, 0));
    parent.SetLocalScale({2, 2, 2});
    t.SetLocalPosition({0.5f, 0, 0});
    t.SetLocalRotation(Quat::Euler(10, 0, 0));
    auto changes = std::make_shared<TransformChanges>();
    t.MarkWatched(changes);
    changes->Take();

    struct Set {
        const char* name;
        std::function<void()> same;
        std::function<void()> other;
    };
    const Vec3 p = t.localPosition();
    const Quat r = t.localRotation();
    const Vec3 s = t.localScale();
    const std::vector<Set> sets = {
        {"local position", [&] { t.SetLocalPosition(p); },
         [&] {
             t.SetLocalPosition({std::nextafter(p.x, 1.0f), p.y, p.z});
         }},
        {"local rotation", [&] { t.SetLocalRotation(r); },
         [&] { t.SetLocalRotation(Quat::Euler(10, 1, 0)); }},
        {"local scale", [&] { t.SetLocalScale(s); },
         [&] {
             t.SetLocalScale({1, 1, 2});
         }},
        {"world position",
         [&] {
             t.SetPosition({4, 1, 2});
         },
         [&] {
             t.SetPosition({4, 1.5f, 2});
         }},
        {"world rotation", [&] { t.SetRotation(Quat::Euler(0, 40, 5)); },
         [&] { t.SetRotation(Quat::Euler(0, 0, 20)); }},
        {"a zero's sign",
         [&] {
             t.SetLocalPosition({0, 0, 0});
         },
         [&] {
             t.SetLocalPosition({-0.0f, 0, 0});
         }},
    };
    using List = std::vector<const Transform*>;
    for (const Set& set : sets) {
        set.same();  // settles the pose the world setters work out
        changes->Take();
        const uint64_t stamp = t.changeStamp();
        const Vec3 world = t.position();
        set.same();
        EXPECT_EQ(t.changeStamp(), stamp) << set.name;
        EXPECT_EQ(changes->Take(), List{}) << set.name;
        ExpectFresh({t.gameObject()}, set.name);
        EXPECT_EQ(t.position().x, world.x) << set.name;
        set.other();
        EXPECT_GT(t.changeStamp(), stamp) << set.name;
        EXPECT_EQ(changes->Take(), List{&t}) << set.name;
        ExpectFresh({t.gameObject()}, set.name);
    }
}

}  // namespace
