// Picking the object to copy (the aim ray and the nearby selector) and the AI's sight test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/character/DetectObject.h"
#include "game/character/TargetScanner.h"
#include "tests/content/disguise/DisguiseScene.h"

using disguisetest::DisguiseScene;

namespace {

// Counts the aim's events by collider.
struct RayLog {
    std::vector<std::string> events;
    // The handlers capture this, so the log must stay where it was built and outlive the last
    // frame that can raise an event.
    explicit RayLog(RaySelectObject* ray) {
        ray->OnRayEnter.Subscribe([this](eng::Collider* c) { Add("enter", c); });
        ray->OnRayStay.Subscribe([this](eng::Collider* c) { Add("stay", c); });
        ray->OnRayExit.Subscribe([this](eng::Collider* c) { Add("exit", c); });
    }
    void Add(const char* what, eng::Collider* c) {
        events.push_back(std::string(what) + " " + c->gameObject()->name());
    }
    // Swapping empties the log, so each check sees only the events since the previous Take.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
};

using Events = std::vector<std::string>;

bool OutlineOn(eng::GameObject* go) {
    return go->GetComponent<eng::Outline>()->enabled();
}

}  // namespace

TEST(RaySelectObject, TheAimOutlinesSelectsAndClearsObjects) {
    DisguiseScene s;
    CharacterManager* cm = s.cm;
    RaySelectObject* ray = cm->rayselectObject;
    ASSERT_NE(ray, nullptr);
    eng::GameObject* cone = s.AddCopyable({0, 0, 5}, 0, 0);
    eng::GameObject* bag = s.AddCopyable({3, 0, 5}, 0, 2, "SchoolObject");
    eng::GameObject* plain = s.AddCopyable({6, 0, 5}, 0, 4, "Crate");  // tag without "Object"
    s.AddWall("Wall", {-3, 1, 5}, {1, 2, 1});
    s.Step();
    // Subscribed after the first step, so whatever the aim met in that frame is not recorded.
    RayLog log(ray);
    const eng::Vec3 eye{0, 1, -5};

    // First frame on an "Object": outline, selection, interact button; then only stays.
    s.Aim(eye, {0, 0.3f, 5});
    s.Step();
    EXPECT_EQ(log.Take(), (Events{"enter TrafficCone_0"}));
    EXPECT_TRUE(OutlineOn(cone));
    EXPECT_EQ(cm->selectedObj.get(), cone->GetComponent<eng::Collider>());
    EXPECT_TRUE(cm->ui_Interact->activeSelf());
    s.Step(2);
    EXPECT_EQ(log.Take(), (Events{"stay TrafficCone_0", "stay TrafficCone_0"}));

    // To another object: the outline moves over.
    s.Aim(eye, {3, 0.2f, 5});
    s.Step();
    // The order matters: the old object is left before the new one is entered, so clearing the
    // cone cannot undo the bag's selection.
    EXPECT_EQ(log.Take(), (Events{"exit TrafficCone_0", "enter SchoolBag_0"}));
    EXPECT_FALSE(OutlineOn(cone));
    EXPECT_TRUE(OutlineOn(bag));
    EXPECT_EQ(cm->selectedObj.get(), bag->GetComponent<eng::Collider>());

    // The sky keeps the selection.
    s.Aim(eye, {3, 60, 5});
    s.Step();
    // A miss raises no event at all, not even a stay, and the bag remains the previous collider.
    // That is why the wall below still produces an exit for it.
    EXPECT_TRUE(log.Take().empty());
    EXPECT_TRUE(OutlineOn(bag));
    EXPECT_EQ(cm->selectedObj.get(), bag->GetComponent<eng::Collider>());
    EXPECT_TRUE(cm->ui_Interact->activeSelf());

    // A wall ("Default") clears it.
    s.Aim(eye, {-3, 1, 5});
    s.Step();
    EXPECT_EQ(log.Take(), (Events{"exit SchoolBag_0", "enter Wall"}));
    EXPECT_FALSE(OutlineOn(bag));
    EXPECT_EQ(cm->selectedObj.get(), nullptr);
    EXPECT_FALSE(cm->ui_Interact->activeSelf());

    // An object whose tag lacks "Object" is never outlined, yet it is the previous collider.
    s.Aim(eye, {6, 0.3f, 5});
    s.Step();
    EXPECT_EQ(log.Take(), (Events{"exit Wall", "enter CrateStack_0"}));
    EXPECT_FALSE(OutlineOn(plain));
    EXPECT_EQ(cm->selectedObj.get(), nullptr);
    EXPECT_EQ(ray->previousCollider.get(), plain->GetComponent<eng::Collider>());

    // A previous collider that left the level gets no exit.
    s.app.Destroy(plain);
    s.Step();
    // Drops whatever the aim hit in the frame after the removal, so the next check covers only the
    // move to the cone.
    log.Take();
    s.Aim(eye, {0, 0.3f, 5});
    s.Step(2);
    EXPECT_EQ(log.Take(), (Events{"enter TrafficCone_0", "stay TrafficCone_0"}));
}

TEST(RaySelectObject, TheHunterDoesNotAim) {
    DisguiseScene s({.hider = false});
    eng::GameObject* cone = s.AddCopyable({0, 0, 5});
    // The same aim at the same spot selects the cone for a hider, so the silence here comes from
    // the player's side and not from a missed ray.
    s.Aim({0, 1, -5}, {0, 0.3f, 5});
    s.Step(2);
    EXPECT_FALSE(OutlineOn(cone));
    EXPECT_EQ(s.cm->rayselectObject->previousCollider.get(), nullptr);
    EXPECT_FALSE(s.cm->ui_Interact->activeSelf());
}

TEST(DetectObject, ChoosesAnObjectWithinThreeMetres) {
    DisguiseScene s;
    CharacterManager* cm = s.cm;
    auto* detect = s.player->AddComponent<DetectObject>();
    eng::GameObject* near = s.AddCopyable({2, 0, 0});
    s.AddCopyable({8, 0, 0});
    s.Step();
    // Only the object 2 m away is listed; the one at 8 m is beyond reach.
    EXPECT_EQ(detect->currentColliderObj.size(), 1u);
    EXPECT_EQ(cm->selectedObj.get(), near->GetComponent<eng::Collider>());
    EXPECT_TRUE(cm->ui_Interact->activeSelf());

    // Wearing a copy: chosen, but the button is not offered again.
    cm->ui_Interact->SetActive(false);
    // Set by hand instead of wearing a real copy, which isolates the flag's effect on the button.
    cm->isObject = true;
    s.Step();
    EXPECT_EQ(detect->colliderChoice, near->GetComponent<eng::Collider>());
    EXPECT_FALSE(cm->ui_Interact->activeSelf());

    // The nearer object is now 12 m away, so the list, the choice and the shared selection must
    // all be emptied.
    s.Teleport({-10, 0, 0});
    EXPECT_TRUE(detect->currentColliderObj.empty());
    EXPECT_EQ(detect->colliderChoice, nullptr);
    EXPECT_EQ(cm->selectedObj.get(), nullptr);
}

TEST(TargetScanner, SeesTheHunterInRangeInTheConeAndOverLowWalls) {
    struct Row {
        const char* what;
        eng::Vec3 hunter;
        bool heightTest;
        float wallHeight;  // a wall across z = 3 (0: none)
        bool seen;
    };
    // The rows pin each limit from both sides. Range lies between 9.5 and 10.5 m, also on the
    // diagonal, where 7.43 m on both axes gives about 10.5 m. The cone is very wide: 129 degrees
    // off is still seen, straight behind is not. With the height test on, 0.8 m passes and 2 m
    // fails.
    const Row rows[] = {
        {"9.5 m ahead", {0, 0, 9.5f}, false, 0, true},
        {"10.5 m ahead", {0, 0, 10.5f}, false, 0, false},
        {"10.5 m at 45 degrees", {7.43f, 0, 7.43f}, false, 0, false},
        {"10.5 m to the side", {10.5f, 0, 0}, false, 0, false},
        {"straight behind", {0, 0, -5}, false, 0, false},
        {"129 degrees off", {-5, 0, -4}, false, 0, true},
        {"2 m up, height test on", {0, 2, 5}, true, 0, false},
        {"2 m up, height test off", {0, 2, 5}, false, 0, true},
        {"0.8 m up, height test on", {0, 0.8f, 5}, true, 0, true},
        {"feet behind a low wall", {0, 0, 6}, false, 0.8f, true},
        {"behind a tall wall", {0, 0, 6}, false, 3.0f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new scene for each row, so no hunter or wall is carried over from the row before.
        DisguiseScene s;
        eng::Transform* detector = &s.app.CreateObject("Detector")->transform();
        TargetScanner scanner;
        EXPECT_EQ(scanner.Detect(detector, false), nullptr) << "no hunter in the match";
        EnemyAI* hunter = s.AddHunterAI(row.hunter);
        if (row.wallHeight > 0) {
            // Centred at half its height, the wall stands on y = 0: 0.8 m spans 0 to 0.8 and hides
            // only the feet, while 3 m hides the whole hunter.
            s.AddWall("Wall", {0, row.wallHeight / 2, 3}, {4, row.wallHeight, 0.3f});
        }
        s.Step();
        eng::Transform* got = scanner.Detect(detector, row.heightTest);
        // The result is the transform of the hunter's body object, not that of the EnemyAI's own
        // object.
        EXPECT_EQ(got, row.seen ? &hunter->enemyBody->transform() : nullptr);
        // A null detector gives null even in the rows where the hunter is in plain view.
        EXPECT_EQ(scanner.Detect(nullptr, row.heightTest), nullptr);
    }
}
