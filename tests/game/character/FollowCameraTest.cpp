// The follow camera: the framing over the shoulder (scaled with the body), pulled in front of a
// wall in between and back out once the way is free, swung up over a character or a tree crown
// in the way, a jump followed with a lag, and never out of the level's box.
#include <gtest/gtest.h>

#include "game/character/FollowCamera.h"
#include "tests/game/character/CharacterScene.h"

using chartest::CharacterScene;

namespace {

struct CameraScene : CharacterScene {
    eng::GameObject* holder = nullptr;  // the character the target hangs from
    eng::GameObject* target = nullptr;
    FollowCamera* rig = nullptr;
    CameraScene() {
        holder = app.CreateObject("Holder");
        holder->transform().SetPosition({0.0f, 0.0f, 20.0f});
        target = app.CreateObject("Target", &holder->transform());
        target->transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
        rig = camera->AddComponent<FollowCamera>();
        rig->target = &target->transform();
        rig->referencePivotHeight = 1.5f;
        Step();
    }
    eng::Vec3 CameraPos() const { return camera->transform().position(); }
    // The camera's view of a world point: x right, y up, z ahead.
    eng::Vec3 View(eng::Vec3 p) const {
        return camera->transform().rotation().Inverse() * (p - CameraPos());
    }
    // Whether a sphere at `centre` lies on the line from the camera to the target.
    bool Hides(eng::Vec3 centre, float radius) const {
        const eng::Vec3 a = CameraPos(), b = target->transform().position();
        const eng::Vec3 ab = b - a;
        const float t = std::clamp(eng::Dot(centre - a, ab) / eng::Dot(ab, ab), 0.0f, 1.0f);
        return eng::Distance(a + ab * t, centre) < radius;
    }
    eng::GameObject* Solid(const char* layer, eng::Vec3 at, eng::Vec3 size) {
        auto* go = app.CreateObject(layer);
        go->SetLayer(chartest::Layer(layer));
        go->transform().SetPosition(at);
        go->AddComponent<eng::BoxCollider>()->SetSize(size);
        return go;
    }
};

}  // namespace

TEST(FollowCamera, FramesTheCharacterLeftOfCentreAndLowScaledWithTheBody) {
    CameraScene s;
    const eng::Vec3 head = s.target->transform().position();
    eng::Vec3 v = s.View(head);
    EXPECT_GT(v.z, 3.5f) << "behind the character";
    EXPECT_LT(v.x, -0.3f) << "the character a little left of centre";
    EXPECT_LT(v.y, -0.2f) << "and low";
    EXPECT_GT(s.CameraPos().x, 0.0f) << "over the right shoulder";
    const float student = eng::Distance(s.CameraPos(), head);

    // A taller body carries its target higher: seen from further back, still in the same place.
    s.target->transform().SetLocalPosition({0.0f, 1.95f, 0.0f});
    s.rig->Snap();
    const float hunter = eng::Distance(s.CameraPos(), s.target->transform().position());
    EXPECT_NEAR(hunter / student, 1.3f, 0.05f);
    v = s.View(s.target->transform().position());
    EXPECT_LT(v.x, -0.3f);
    EXPECT_LT(v.y, -0.2f);

    // Turning the aim turns the whole framing with it.
    s.target->transform().SetRotation(eng::Quat::Euler(30.0f, 90.0f, 0.0f));
    s.Step();
    EXPECT_LT(s.CameraPos().x, -2.0f) << "behind, looking towards +x";
    EXPECT_GT(s.CameraPos().y, 2.5f) << "above, looking down";
}

TEST(FollowCamera, NeverLooksThroughAWallPullsInSmoothlyAndEasesBackOut) {
    CameraScene s;
    s.rig->shoulder = 0.0f;
    s.rig->lift = 0.0f;
    s.rig->Snap();
    // A wall moving in from behind: the camera stays on the character's side of it every frame
    // and comes in no faster than its pull-in speed while the wall is only near.
    eng::GameObject* wall = s.Solid("Wall", {0.0f, 1.5f, 12.0f}, {6.0f, 4.0f, 0.2f});
    float last = s.rig->currentDistance();
    for (int i = 0; i < 120; ++i) {
        const float z = 12.0f + 6.0f * static_cast<float>(i) / 120.0f;
        wall->transform().SetPosition({0.0f, 1.5f, z});
        s.Step();
        EXPECT_GT(s.CameraPos().z, z + 0.1f) << "frame " << i;
        const float hardLimit = 20.0f - (z + 0.1f + s.rig->collisionRadius);
        if (last - s.rig->currentDistance() > s.rig->pullInSpeed / 60.0f + 1e-3f) {
            EXPECT_LE(s.rig->currentDistance(), hardLimit) << "a jump only at the hard limit";
        }
        last = s.rig->currentDistance();
    }
    EXPECT_LT(s.rig->currentDistance(), 1.9f);

    wall->SetActive(false);
    const float pulledIn = s.rig->currentDistance();
    s.Step();
    EXPECT_GT(s.rig->currentDistance(), pulledIn);
    EXPECT_LE(s.rig->currentDistance(), pulledIn + 6.0f / 60.0f + 1e-4f);
    s.Run(1.0);
    EXPECT_FLOAT_EQ(s.rig->currentDistance(), 4.0f);
    EXPECT_NEAR(s.CameraPos().z, 16.0f, 1e-3f);
}

TEST(FollowCamera, SwingsUpOverACharacterOrATreeCrownInTheWay) {
    struct Case {
        const char* what;
        bool crown;
    };
    for (const Case c : {Case{"a hunter right behind", false}, Case{"a tree crown", true}}) {
        CameraScene s;
        const eng::Vec3 centre{0.3f, 1.0f, 18.6f};
        if (c.crown) {
            s.rig->occluders.push_back({{0.3f, 1.9f, 18.0f}, 0.7f});
        } else {
            s.Solid("Enemy", centre, {0.8f, 2.0f, 0.8f});
        }
        s.Run(1.0);
        EXPECT_GT(s.rig->currentRaise(), 0.0f) << c.what;
        EXPECT_GT(s.rig->currentDistance(), 3.5f) << c.what << ": not pulled in to its back";
        EXPECT_FALSE(
            s.Hides(c.crown ? eng::Vec3{0.3f, 1.9f, 18.0f} : centre, c.crown ? 0.7f : 0.5f))
            << c.what;
    }
    // The character's own body never counts.
    CameraScene own;
    auto* body = own.app.CreateObject("Body", &own.holder->transform());
    body->SetLayer(chartest::Layer("Player"));
    body->transform().SetLocalPosition({0.0f, 1.0f, -1.0f});
    body->AddComponent<eng::BoxCollider>()->SetSize({0.8f, 2.0f, 0.8f});
    own.Run(0.5);
    EXPECT_FLOAT_EQ(own.rig->currentRaise(), 0.0f);
}

TEST(FollowCamera, FollowsAJumpWithALagAndStaysInTheLevel) {
    CameraScene s;
    const float rest = s.CameraPos().y;
    s.holder->transform().SetPosition({0.0f, 1.2f, 20.0f});  // the top of a jump
    s.Step();
    EXPECT_LT(s.CameraPos().y - rest, 0.6f) << "the camera rises less than the body at once";
    s.Run(1.0);
    EXPECT_NEAR(s.CameraPos().y - rest, 1.2f, 0.01f) << "and catches up";

    // Looking down from high up, the camera would rise over the box's top and its side.
    s.rig->levelMin = {-5.0f, 0.2f, 17.0f};
    s.rig->levelMax = {5.0f, 3.5f, 30.0f};
    s.target->transform().SetRotation(eng::Quat::Euler(30.0f, 0.0f, 0.0f));
    for (int i = 0; i < 30; ++i) {
        s.Step();
        EXPECT_LE(s.CameraPos().y, 3.5f + 1e-3f) << "never over the box's top";
        EXPECT_GE(s.CameraPos().z, 17.0f - 1e-3f) << "nor out of its side";
    }
}
