/*
 * Covers the ways a single shared instance is provided: created on first use as a component or as
 * a plain object, or published by a service component when it is created. It also checks how
 * systems pick those services up in their start step, and how the resource service delivers a
 * template. Destroying objects directly shows when a published pointer is kept, cleared or made
 * anew.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/framework/AudioSvc.h"
#include "game/framework/BaseManager.h"
#include "game/framework/ResSvc.h"
#include "game/framework/SingletonAutoMono.h"
#include "game/framework/SystemManager.h"
#include "game/framework/TimerSvc.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct AutoThing : SingletonAutoMono<AutoThing> {};

struct PlainThing : BaseManager<PlainThing> {
    int value = 7;
};

TEST(SingletonTest, AnAutoSingletonIsMadeOnFirstUseAndAgainOnceDestroyed) {
    eng::Application app;
    AutoThing* first = AutoThing::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AutoThing::GetInstance(), first);
    EXPECT_EQ(first->gameObject()->name(), "(anonymous namespace)::AutoThing");
    EXPECT_TRUE(first->gameObject()->survivesSceneLoad());
    // The auto-created instance must not be handed out after its object is gone. The test counts
    // live objects instead of comparing the two pointers, because a new object may be given the
    // address of the old one.
    app.DestroyImmediate(first->gameObject());
    AutoThing* second = AutoThing::GetInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(app.FindObjectsOfType<AutoThing>().size(), 1u);
    EXPECT_EQ(PlainThing::GetInstance(), PlainThing::GetInstance());
    EXPECT_EQ(PlainThing::GetInstance()->value, 7);
}

TEST(SingletonTest, ALaterServiceReplacesTheInstanceAndBothSurvive) {
    eng::Application app;
    auto* a = app.CreateObject("a")->AddComponent<ResSvc>();
    auto* b = app.CreateObject("b")->AddComponent<ResSvc>();
    // The service created last is the published one. Destroying a must leave the pointer alone
    // because it refers to b, and destroying b must clear it. An unconditional reset on
    // destruction would break the first case.
    EXPECT_EQ(ResSvc::Instance, b) << "no duplicate check";
    EXPECT_TRUE(a->gameObject()->survivesSceneLoad());
    app.DestroyImmediate(a->gameObject());
    EXPECT_EQ(ResSvc::Instance, b) << "destroying the unpublished one leaves the published";
    app.DestroyImmediate(b->gameObject());
    EXPECT_EQ(ResSvc::Instance, nullptr);
}

TEST(SingletonTest, ASystemTakesTheServicesWhenItStarts) {
    eng::Application app;
    eng::GameObject* services = app.CreateObject("services");
    auto* res = services->AddComponent<ResSvc>();
    auto* timer = services->AddComponent<TimerSvc>();
    auto* audio = services->AddComponent<AudioSvc>();
    auto* system = app.CreateObject("system")->AddComponent<SystemManager>();
    app.Step(kFrame);
    EXPECT_EQ(system->resSvc, res);
    EXPECT_EQ(system->timerSvc, timer);
    EXPECT_EQ(system->audioSvc, audio);
    // The reference is taken before the destroy call and turns false once the object is gone. A
    // raw pointer could not be tested at that point.
    eng::Ref<eng::GameObject> object = system->gameObject();
    system->DestroySystemManager();
    app.Step(kFrame);
    EXPECT_FALSE(object);
}

TEST(SingletonTest, ATemplateLoadArrivesOnTheNextFrameAndOnlyTheLastCounts) {
    eng::Application app;
    app.RegisterTemplate("Effect/Smoke", [&app](eng::Transform* parent) {
        return app.CreateObject("Smoke", parent);
    });
    auto* res = app.CreateObject("services")->AddComponent<ResSvc>();
    eng::GameObject* holder = app.CreateObject("holder");
    int firstCalls = 0;
    eng::GameObject* got = nullptr;
    // Both calls are made before a frame passes, and the service has one callback slot, so the
    // second overwrites the first. The single child under holder shows that the replaced load
    // builds no object either.
    res->LoadRes("Effect/Smoke", &holder->transform(), [&](eng::GameObject*) { ++firstCalls; });
    res->LoadRes("Effect/Smoke", &holder->transform(), [&](eng::GameObject* g) { got = g; });
    EXPECT_EQ(got, nullptr);
    app.Step(kFrame);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(firstCalls, 0) << "a second load replaces the first";
    EXPECT_EQ(got->transform().parent(), &holder->transform());
    EXPECT_EQ(holder->transform().childCount(), 1);
    EXPECT_FALSE(res->loadResPCB);
    bool called = false;
    // A name without a template drops the request without calling back, so callers cannot rely on
    // the callback to learn that a load failed.
    res->LoadRes("NoSuchTemplate", nullptr, [&](eng::GameObject*) { called = true; });
    app.Step(kFrame);
    EXPECT_FALSE(called) << "nothing to hand over";
}

}  // namespace
