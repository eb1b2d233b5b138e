#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {
namespace {

constexpr double kDt = 1.0 / 60.0;

// Writes "<own object> enter/exit <other object>" for every trigger message it gets.
struct TriggerLog : Behaviour {
    std::vector<std::string>* out = nullptr;
    bool throwOnEnter = false;
    explicit TriggerLog(std::vector<std::string>* o) : out(o) {}
    void OnTriggerEnter(Collider* other) override {
        out->push_back(gameObject()->name() + " enter " + other->gameObject()->name());
        if (throwOnEnter) throw std::runtime_error("handler failed");
    }
    void OnTriggerExit(Collider* other) override {
        out->push_back(gameObject()->name() + " exit " + other->gameObject()->name());
    }
};

// Walks the character forward in the fixed step, as a script would.
struct Walker : Behaviour {
    CharacterController* cc = nullptr;
    float speed = 4;
    void FixedUpdate() override {
        cc->Move(Vec3::Forward() * (speed * eng::Time::deltaTime()) + Vec3(0, -0.04f, 0));
    }
};

struct TriggerTest : PhysicsFixture {
    std::vector<std::string> log;
    CharacterController* cc = nullptr;
    BoxCollider* zone = nullptr;

    // A floor, a trigger zone from z = 2 to z = 4, and a character at the origin walking at it.
    void BuildWalkThrough() {
        Floor();
        zone = Box("Zone", {0, 1, 3}, {4, 2, 2}, LayerMask::NameToLayer("Machine"), true);
        zone->gameObject()->AddComponent<TriggerLog>(&log);
        cc = Character("Hider", {0, 0.08f, 0});
        cc->gameObject()->AddComponent<TriggerLog>(&log);
        cc->gameObject()->AddComponent<Walker>()->cc = cc;
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) app.Step(kDt);
    }
};

TEST_F(TriggerTest, WalkingThroughGivesOneEnterAndOneExitToBothSides) {
    BuildWalkThrough();
    Run(0.9);  // front of the capsule at about 4 * 0.9 + 0.5 = 4.1: inside
    EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Hider", "Hider enter Zone"}));
    Run(1.0);  // 7.6 + 0.5 behind: past the zone
    EXPECT_GT(Feet(cc).z - cc->radius(), 4.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Hider", "Hider enter Zone",
                                             "Zone exit Hider", "Hider exit Zone"}));
    Run(1.0);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(TriggerTest, DisablingTheTriggerInsideEndsTheContactSilently) {
    BuildWalkThrough();
    cc->gameObject()->GetComponent<Walker>()->speed = 0.5f;  // stays inside a while
    Run(4.5);
    ASSERT_EQ(log.size(), 2u);
    zone->SetEnabled(false);
    Run(3.0);
    EXPECT_EQ(log.size(), 2u);
    // Enabled again while the capsule is still inside: a new contact.
    zone->SetEnabled(true);
    Run(0.05);
    EXPECT_EQ(log.size(), 4u);
    // Deactivating the character ends it silently as well.
    cc->gameObject()->SetActive(false);
    Run(1.0);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(TriggerTest, TheTriggerFlagOfALiveColliderCountsFromTheNextStep) {
    BuildWalkThrough();
    cc->gameObject()->GetComponent<Walker>()->speed = 0.5f;
    Run(4.5);
    ASSERT_EQ(log.size(), 2u);
    // It stands still inside the zone and a solid post around it: the post turns into a
    // trigger and the zone into a solid box.
    cc->gameObject()->GetComponent<Walker>()->SetEnabled(false);
    BoxCollider* post = Box("Post", Feet(cc) + Vec3(0, 1, 0), {1.5f, 2, 1.5f});
    post->gameObject()->AddComponent<TriggerLog>(&log);
    Run(0.05);
    ASSERT_EQ(log.size(), 2u);
    post->SetTrigger(true);
    zone->SetTrigger(false);
    Run(0.05);
    std::vector<std::string> news(log.begin() + 2, log.end());
    std::sort(news.begin(), news.end());
    EXPECT_EQ(news, (std::vector<std::string>{"Hider enter Post", "Hider exit Zone",
                                              "Post enter Hider", "Zone exit Hider"}));
}

TEST_F(TriggerTest, StaticPairsNeverTriggerButRigidbodiesDo) {
    Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true)->gameObject()->AddComponent<TriggerLog>(&log);
    BoxCollider* crate = Box("Crate", {0.5f, 0, 0}, {1, 1, 1});
    Run(0.1);
    EXPECT_TRUE(log.empty());
    // A script-moved body with a Rigidbody counts as moving.
    crate->gameObject()->AddComponent<Rigidbody>();
    Run(0.05);
    EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Crate"}));
    crate->transform().SetPosition({5, 0, 0});
    Run(0.05);
    EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Crate", "Zone exit Crate"}));
    // Its children move with it; removing the Rigidbody makes them static again.
    GameObject* part = GameObject::Create("Part", &crate->transform());
    part->AddComponent<SphereCollider>()->SetRadius(0.2f);
    part->transform().SetPosition({0, 0, 0});
    Run(0.05);
    EXPECT_EQ(log.back(), "Zone enter Part");
    app.Destroy(crate->gameObject()->GetComponent<Rigidbody>());
    Run(0.05);
    part->transform().SetPosition({0.1f, 0, 0});
    Run(0.05);
    EXPECT_EQ(log.back(), "Zone enter Part");
}

TEST_F(TriggerTest, AThrowingHandlerIsLoggedAndTheOtherSideStillHears) {
    BuildWalkThrough();
    zone->gameObject()->GetComponent<TriggerLog>()->throwOnEnter = true;
    LogCapture capture(LogLevel::Error);
    Run(0.9);
    EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Hider", "Hider enter Zone"}));
    EXPECT_TRUE(capture.Contains("handler failed"));
}

TEST_F(TriggerTest, DestroyingTheTriggerObjectInsideSendsNoExit) {
    BuildWalkThrough();
    Run(0.9);
    ASSERT_EQ(log.size(), 2u);
    app.Destroy(zone->gameObject());
    Run(2.0);
    EXPECT_EQ(log.size(), 2u);
}

// A moving trigger (a student's reach) swept along a row of still boxes (enough of them for
// the still tree) meets each in turn: the boxes around it are gathered ahead of it and
// gathered anew as it goes.
TEST_F(TriggerTest, AMovingTriggerMeetsEachStillBoxAlongItsWay) {
    GameObject* reach = Sphere("Reach", {0, 1, 0}, 0.5f, 0, true)->gameObject();
    reach->AddComponent<Rigidbody>();
    reach->AddComponent<TriggerLog>(&log);
    for (int x = 2; x <= 20; x += 2) Box("Box" + std::to_string(x), {float(x), 1, 0}, {0.5f, 2, 2});
    for (int i = 0; i <= 440; ++i) {
        reach->transform().SetPosition({0.05f * static_cast<float>(i), 1, 0});
        app.Step(kDt);
    }
    std::vector<std::string> want;
    for (int x = 2; x <= 20; x += 2) {
        want.push_back("Reach enter Box" + std::to_string(x));
        want.push_back("Reach exit Box" + std::to_string(x));
    }
    EXPECT_EQ(log, want);
}

// Colliders that join after others left take over what the world kept of them: nothing of the
// moving character or of the trigger carries over to the plain boxes that come next.
TEST_F(TriggerTest, CollidersJoiningAfterOthersLeftStartAfresh) {
    Floor();
    Box("Zone", {10, 1, 0}, {2, 2, 2}, 0, true)->gameObject()->AddComponent<TriggerLog>(&log);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CharacterController* mover = Character("Hider", {10, 0.08f, 0});
        Collider* other = Box("Spare", {10, 1, 0.5f}, {0.5f, 0.5f, 0.5f}, 0, true);
        Run(0.05);
        ASSERT_EQ(log, (std::vector<std::string>{"Zone enter Hider"}));
        app.DestroyImmediate(mover->gameObject());
        app.DestroyImmediate(other->gameObject());
        log.clear();
        // Two still boxes in the zone, one where the character stood: no contact, and rays
        // meet them where they are now.
        Box("CrateA", {10, 1, 0}, {0.5f, 0.5f, 0.5f});
        Box("CrateB", {10, 1, -20}, {0.5f, 0.5f, 0.5f});
        Run(0.05);
        EXPECT_TRUE(log.empty()) << log.front();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({10, 1, -15}, {0, 0, -1}, hit, 10));
        EXPECT_EQ(hit.collider->gameObject()->name(), "CrateB");
        EXPECT_FALSE(hit.collider->isTrigger());
    }
}

// Contacts are decided on the real shapes, not on padded ones: a machine's trigger sphere of
// radius 1 reaches one metre. A capsule walks up to the trigger sideways and stops with its
// surface this far from the sphere's centre (or from the box's face).
TEST_F(TriggerTest, TriggersFireAtTheirRealShapes) {
    struct Case {
        const char* what;
        bool sphere;  // else a box of half size 1
        float gap;    // capsule surface to the sphere's centre / the box's face, metres
        bool fires;
        float yaw = 0;  // the box turned (a quarter turn leaves its faces where they were)
    } cases[] = {
        {"sphere, 0.95 m from its centre", true, 0.95f, true},
        {"sphere, 1.2 m from its centre", true, 1.2f, false},
        {"box, 0.05 m into it", false, -0.05f, true},
        {"box, 0.2 m short of it", false, 0.2f, false},
        {"box turned a quarter, 0.05 m into it", false, -0.05f, true, 90},
        {"box turned a quarter, 0.2 m short of it", false, 0.2f, false, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        Collider* zone =
            c.sphere ? static_cast<Collider*>(
                           Sphere("Zone", {0, 1, 0}, 1.0f, LayerMask::NameToLayer("Machine"), true))
                     : Box("Zone", {0, 1, 0}, {2, 2, 2}, LayerMask::NameToLayer("Machine"), true);
        zone->transform().SetRotation(Quat::Euler(0, c.yaw, 0));
        zone->gameObject()->AddComponent<TriggerLog>(&log);
        CharacterController* mover = Character("Hider", {4, 0, 0});
        mover->gameObject()->AddComponent<TriggerLog>(&log);
        // The capsule's axis stops this far from the trigger's centre, at the height of its
        // middle (the capsule's side is nearest).
        const float stopAt = (c.sphere ? 0.0f : 1.0f) + c.gap + mover->radius();
        for (int i = 0; i < 600; ++i) {
            const float x = Feet(mover).x;
            if (x > stopAt + 1e-4f) mover->Move({std::max(stopAt - x, -0.05f), 0, 0});
            app.Step(kDt);
        }
        ASSERT_NEAR(Feet(mover).x, stopAt, 1e-3f);
        if (c.fires) {
            EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Hider", "Hider enter Zone"}));
        } else {
            EXPECT_TRUE(log.empty()) << log.front();
        }
        app.DestroyImmediate(zone->gameObject());
        app.DestroyImmediate(mover->gameObject());
    }
}

}  // namespace
}  // namespace physics_test
