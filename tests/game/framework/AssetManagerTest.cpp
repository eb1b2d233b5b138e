/*
 * Covers the asset manager's icon cache and its pools of effects and thrown props. A request first
 * looks for an idle object recycled under the same name and builds one from the registered
 * template only if there is none. Recycling moves the object to a holding place in the scene, so a
 * pooled object can be destroyed along with that place, and the pool has to cope. Effects and
 * thrown props are parked differently: effects are switched off, props stay active.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Sprite.h"
#include "game/framework/AssetManager.h"

namespace {

struct PoolFixture {
    eng::Application app;
    AssetManager* assets = nullptr;
    eng::GameObject* effectPoint = nullptr;
    // Counts runs of the Smoke template only, which is how the tests tell a reused object from a
    // newly built one.
    int built = 0;
    PoolFixture() {
        // The lambdas capture this, so the fixture must stay where it was constructed; a copy or
        // move would leave them pointing at the old one.
        app.RegisterTemplate("Effect/Smoke", [this](eng::Transform* parent) {
            ++built;
            return app.CreateObject("Smoke(template)", parent);
        });
        app.RegisterTemplate("ThrowProp/stars", [this](eng::Transform* parent) {
            eng::GameObject* g = app.CreateObject("stars(template)", parent);
            // Starts as a moving body, so the later check that recycling made it kinematic proves
            // a real change.
            g->AddComponent<eng::Rigidbody>()->isKinematic = false;
            return g;
        });
        app.RegisterTemplate("ThrowProp/ball", [this](eng::Transform* parent) {
            return app.CreateObject("ball(template)", parent);
        });
        assets = app.CreateObject("Managers")->AddComponent<AssetManager>();
        effectPoint = app.CreateObject("EffectPoint");
        // The height of 10 makes the parking place recognisable: a recycled prop has to end up at
        // (0, 10, 0).
        app.CreateObject("ThrowPropList")->transform().SetPosition({0, 10, 0});
    }
};

TEST(AssetManagerTest, AnIconIsLoadedOnceAndCached) {
    PoolFixture f;
    EXPECT_EQ(AssetManager::instance, f.assets);
    auto first = eng::ui::Sprite::Create("a", 2, 2);
    f.app.RegisterAsset<eng::ui::Sprite>("PeekIcon/a", first);
    EXPECT_EQ(f.assets->GetIconSprite2D("PeekIcon/a"), first);
    // Registering under the same path replaces the asset, so getting the first sprite again proves
    // that no second load took place.
    f.app.RegisterAsset<eng::ui::Sprite>("PeekIcon/a", eng::ui::Sprite::Create("b", 2, 2));
    EXPECT_EQ(f.assets->GetIconSprite2D("PeekIcon/a"), first)
        << "the second request hits the cache";
    EXPECT_EQ(f.assets->GetIconSprite2D("PeekIcon/none"), nullptr);
    f.app.RegisterAsset<eng::ui::Sprite>("PeekIcon/none", first);
    EXPECT_EQ(f.assets->GetIconSprite2D("PeekIcon/none"), nullptr) << "a failed load is cached too";

    // A second manager stays unpublished.
    auto* second = f.app.CreateObject("more")->AddComponent<AssetManager>();
    EXPECT_EQ(AssetManager::instance, f.assets);
    // The extra manager keeps its object, unlike the data managers, which destroy theirs when one
    // already exists.
    EXPECT_FALSE(second->gameObject()->isDestroying());
}

TEST(AssetManagerTest, EffectsAreReusedOnlyOnceRecycled) {
    PoolFixture f;
    eng::GameObject* a = f.assets->GetEffect("Smoke", nullptr, {1, 2, 3});
    eng::GameObject* b = f.assets->GetEffect("Smoke", nullptr, {4, 5, 6});
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b) << "without recycling every request makes a new one";
    EXPECT_EQ(f.built, 2);
    // The template names its object "Smoke(template)"; the manager renames it to the requested
    // name.
    EXPECT_EQ(a->name(), "Smoke");
    EXPECT_EQ(a->transform().position(), eng::Vec3(1, 2, 3));

    f.assets->RecycleEffect("Smoke", a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform().parent(), &f.effectPoint->transform());
    eng::GameObject* again = f.assets->GetEffect("Smoke", nullptr, {7, 8, 9});
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform().position(), eng::Vec3(7, 8, 9));
    EXPECT_EQ(f.built, 2);

    eng::GameObject* holder = f.app.CreateObject("holder");
    holder->transform().SetPosition({10, 0, 0});
    f.assets->RecycleEffect("Smoke", again);
    // With a parent the position is taken as local to it: the holder at x = 10 plus 1 gives a
    // world x of 11.
    EXPECT_EQ(f.assets->GetEffect("Smoke", &holder->transform(), {1, 0, 0})->transform().position(),
              eng::Vec3(11, 0, 0));
    EXPECT_EQ(f.assets->GetEffect("NoSuchEffect", nullptr, {}), nullptr);
}

TEST(AssetManagerTest, PooledObjectsGoneWithTheirSceneDropOut) {
    PoolFixture f;
    eng::GameObject* a = f.assets->GetEffect("Smoke", nullptr, {});
    f.assets->RecycleEffect("Smoke", a);
    // The recycled smoke is a child of this object and is destroyed with it. The next request has
    // to skip the dead entry and build anew, which brings the count to 2.
    f.app.DestroyImmediate(f.effectPoint);  // the scene went, and the idle smoke with it
    eng::GameObject* fresh = f.assets->GetEffect("Smoke", nullptr, {});
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(f.built, 2);
    EXPECT_TRUE(fresh->activeSelf());
}

TEST(AssetManagerTest, ThrownProps) {
    PoolFixture f;
    eng::GameObject* stars = f.assets->GetThrowProp("stars", {5, 5, 5}, nullptr);
    eng::GameObject* ball = f.assets->GetThrowProp("ball", {5, 5, 5}, nullptr);
    ASSERT_TRUE(stars && ball);
    // The stars ignore the requested position and get a fixed local offset and a 90 degree turn,
    // while the ball is placed exactly where asked.
    EXPECT_EQ(stars->transform().localPosition(), eng::Vec3(0.2f, 0, 0));
    EXPECT_EQ(ball->transform().localPosition(), eng::Vec3(5, 5, 5));
    EXPECT_NEAR(stars->transform().localEulerAngles().x, 90.0f, 1e-3f);

    f.assets->RecycleThrowProp("stars", stars, true);
    EXPECT_TRUE(stars->activeSelf()) << "a recycled thrown prop stays active";
    EXPECT_EQ(stars->transform().position(), eng::Vec3(0, 10, 0));
    auto* body = stars->GetComponent<eng::Rigidbody>();
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    // Being active doesn't keep a recycled prop from being handed out again; what counts is that
    // it was recycled under this name.
    EXPECT_EQ(f.assets->GetThrowProp("stars", {1, 1, 1}, nullptr), stars);
}

}  // namespace
