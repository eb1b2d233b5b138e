// The follow camera: behind and above the camera target, pulled in front of a wall in between,
// and back out once the way is free.
#include <gtest/gtest.h>

#include "game/character/FollowCamera.h"
#include "tests/game/character/CharacterScene.h"

using chartest::CharacterScene;

namespace {

struct CameraScene : CharacterScene {
    eng::GameObject* target = nullptr;
    FollowCamera* rig = nullptr;
    CameraScene() {
        target = app.CreateObject("Target");
        target->transform().SetPosition({0.0f, 1.5f, 20.0f});
        rig = camera->AddComponent<FollowCamera>();
        rig->target = &target->transform();
        Step();
    }
    eng::Vec3 CameraPos() const { return camera->transform().position(); }
};

}  // namespace

TEST(FollowCamera, SitsBehindAndAboveTheTargetAlongItsAim) {
    CameraScene s;
    EXPECT_NEAR(eng::Distance(s.CameraPos(), {0.0f, 1.5f, 16.0f}), 0.0f, 1e-3f);
    s.target->transform().SetRotation(eng::Quat::Euler(30.0f, 90.0f, 0.0f));
    s.Step();
    // Looking down 30 degrees towards +x: the camera is 4 m back along -x and 2 m higher.
    EXPECT_NEAR(s.CameraPos().y, 1.5f + 4.0f * 0.5f, 1e-3f);
    EXPECT_NEAR(s.CameraPos().x, -4.0f * std::cos(30.0f * eng::kDeg2Rad), 1e-3f);
    EXPECT_NEAR(eng::Distance(s.camera->transform().forward(), s.target->transform().forward()),
                0.0f, 1e-4f);
}

TEST(FollowCamera, NeverLooksThroughAWallAndEasesBackOut) {
    CameraScene s;
    auto* wall = s.app.CreateObject("Wall");
    wall->SetLayer(chartest::Layer("Wall"));
    wall->transform().SetPosition({0.0f, 1.5f, 18.0f});
    wall->AddComponent<eng::BoxCollider>()->size = {6.0f, 4.0f, 0.2f};
    s.Step();
    // The wall's near face is at z = 18.1: the camera stays on the target's side of it.
    EXPECT_GT(s.CameraPos().z, 18.1f);
    EXPECT_LT(s.CameraPos().z, 20.0f);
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
