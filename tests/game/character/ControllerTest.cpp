// The human's character controller: speeds, facing, jump and gravity, the free-fall pose, the
// hurt sequence, the camera's yaw and pitch, the repair start; and the sprint gauge.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/character/Sprint.h"
#include "game/character/SprintButton.h"
#include "tests/game/character/CharacterScene.h"

using chartest::CharacterScene;

namespace {

float Yaw(const eng::GameObject* go) {
    return go->transform().eulerAngles().y;
}

}  // namespace

TEST(ThirdPersonController, ZeroInputKeepsFacingAndSlowsAtSpeedChangeRate) {
    CharacterScene s;
    s.input().move = {1.0f, 0.0f};  // walk to the right (+x) at 4
    s.Run(1.5);
    ASSERT_NEAR(s.tpc->speed(), 4.0f, 1e-4f);
    ASSERT_NEAR(Yaw(s.player), 90.0f, 1.0f);

    s.input().move = {0.0f, 0.0f};
    const float facing = Yaw(s.player);
    const float heading = s.tpc->targetRotation();
    const float x0 = s.player->transform().position().x;
    s.Step();
    // One frame of the lerp towards 0 at 10 per second: 4 * (1 - 10/60), to three decimals.
    EXPECT_NEAR(s.tpc->speed(), 3.333f, 0.01f);
    EXPECT_FLOAT_EQ(Yaw(s.player), facing);
    EXPECT_FLOAT_EQ(s.tpc->targetRotation(), heading);

    s.Run(1.0);
    EXPECT_FLOAT_EQ(s.tpc->speed(), 0.0f);
    EXPECT_FLOAT_EQ(Yaw(s.player), facing);
    // The slowing character kept sliding the last way it went: about 4 m/s over the 1/6 s
    // time constant of the slow-down.
    EXPECT_GT(s.player->transform().position().x, x0 + 0.25f);
    EXPECT_NEAR(s.player->transform().position().z, 0.0f, 0.05f);
}

TEST(ThirdPersonController, MoveDirectionFollowsTheCameraYaw) {
    CharacterScene s;
    s.camera->transform().SetRotation(eng::Quat::Euler(0.0f, 90.0f, 0.0f));
    s.input().move = {0.0f, 1.0f};  // "forward" is where the camera looks: +x
    s.Run(1.0);
    EXPECT_NEAR(s.tpc->targetRotation(), 90.0f, 1e-3f);
    EXPECT_GT(s.player->transform().position().x, 2.0f);
    EXPECT_NEAR(s.player->transform().position().z, 0.0f, 0.05f);
}

// Walking speed picked by the state of the character; measured once the speed has settled.
struct SpeedCase {
    const char* name;
    bool hurt, sprint, shoes, knockedDown;
    float expected;
};

class ControllerSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(ControllerSpeed, SettlesAtTheSpeedOfTheState) {
    const SpeedCase& c = GetParam();
    CharacterScene s;
    if (c.knockedDown) {
        s.tpc->Death();
        s.cm->death = true;
    }
    if (c.hurt) s.tpc->Hurt();
    s.tpc->sprintProp = c.shoes;
    s.input().sprint = c.sprint;
    s.input().move = {0.0f, 1.0f};
    s.Run(1.5);  // within the 2 s of a hurt
    EXPECT_NEAR(s.tpc->speed(), c.expected, 1e-4f) << c.name;
    // And the capsule really moves at it.
    const float z0 = s.player->transform().position().z;
    s.Run(0.25);
    EXPECT_NEAR((s.player->transform().position().z - z0) / 0.25f, c.expected, 0.1f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    States, ControllerSpeed,
    ::testing::Values(SpeedCase{"walk", false, false, false, false, 4.0f},
                      SpeedCase{"sprint", false, true, false, false, 7.0f},
                      SpeedCase{"speed shoes", false, false, true, false, 7.0f},
                      SpeedCase{"hurt sprinting", true, true, false, false, 2.0f},
                      SpeedCase{"hurt in speed shoes", true, false, true, false, 2.0f},
                      SpeedCase{"knocked down", false, false, false, true, 0.2f},
                      SpeedCase{"knocked down sprinting", false, true, false, true, 7.0f},
                      SpeedCase{"knocked down in shoes", false, false, true, true, 7.0f}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n) {
            if (ch == ' ') ch = '_';
        }
        return n;
    });

TEST(ThirdPersonController, ReviveLeavesTheCrawlAtSpeedSix) {
    CharacterScene s;
    s.tpc->Death();
    EXPECT_FLOAT_EQ(s.tpc->MoveSpeed, 0.2f);
    EXPECT_TRUE(s.tpc->death);
    s.tpc->Revive();
    EXPECT_FALSE(s.tpc->death);
    EXPECT_FLOAT_EQ(s.tpc->MoveSpeed, 6.0f);
}

TEST(ThirdPersonController, JumpsStandingButNeverWhileKnockedDown) {
    {
        CharacterScene s;
        s.Run(0.6);  // past the jump time-out after landing
        s.input().jump = true;
        s.Step();
        EXPECT_GT(s.tpc->verticalVelocity(), 5.0f);  // sqrt(1.2 * 2 * 15) = 6, less one frame
        s.Run(0.2);
        EXPECT_GT(s.player->transform().position().y, 0.5f);
    }
    CharacterScene s;
    s.Run(0.6);
    s.cm->death = true;
    float previous = s.tpc->verticalVelocity();
    for (int i = 0; i < 60; ++i) {
        s.input().jump = true;
        s.Step();
        EXPECT_FALSE(s.input().jump) << "frame " << i;
        // Gravity still pulls: no reset to -2 on the ground while down.
        EXPECT_LT(s.tpc->verticalVelocity(), previous) << "frame " << i;
        previous = s.tpc->verticalVelocity();
    }
    EXPECT_LT(s.tpc->verticalVelocity(), -10.0f);
    EXPECT_NEAR(s.player->transform().position().y, 0.0f, 0.05f);
}

TEST(ThirdPersonController, FreeFallWaitsForPlayToBegin) {
    CharacterScene s(true, {0.0f, 200.0f, 0.0f});
    eng::Animator* animator = s.AddPlayerAnimator();
    s.Run(1.0);  // long past the fall time-out, still high in the air
    ASSERT_FALSE(s.tpc->Grounded);
    EXPECT_FALSE(animator->GetBool("FreeFall"));
    s.sys->startGame = true;
    s.Step();
    EXPECT_TRUE(animator->GetBool("FreeFall"));
}

TEST(ThirdPersonController, HurtLastsTwoSecondsFromTheFirstHit) {
    CharacterScene s;
    eng::Animator* animator = s.AddPlayerAnimator();
    s.Step();
    s.tpc->Hurt();
    EXPECT_TRUE(s.tpc->isHurt);
    EXPECT_TRUE(animator->GetBool("Hurt"));
    s.Run(1.0);
    s.tpc->Hurt();  // a second sequence; the first to finish clears the flag
    s.Run(0.95);
    EXPECT_TRUE(s.tpc->isHurt);
    s.Run(0.1);
    EXPECT_FALSE(s.tpc->isHurt);
    EXPECT_FALSE(animator->GetBool("Hurt"));
}

TEST(ThirdPersonController, CameraPitchIsClampedAndYawWrapped) {
    CharacterScene s;
    struct Case {
        float yaw, pitch, lookX, lookY;
        bool locked;
        float wantYaw, wantPitch;
    };
    const Case cases[] = {
        {370.0f, 100.0f, 0.0f, 0.0f, false, 10.0f, 70.0f},     // wrapped, clamped at the top
        {-370.0f, -50.0f, 0.0f, 0.0f, false, -10.0f, -30.0f},  // and at the bottom
        {0.0f, 0.0f, 500.0f, 250.0f, false, 10.0f, 5.0f},      // a drag: 0.02 degrees per unit
        {0.0f, 0.0f, 500.0f, 250.0f, true, 0.0f, 0.0f},        // locked camera ignores it
        {0.0f, 0.0f, 0.05f, 0.05f, false, 0.0f, 0.0f},         // below the look threshold
    };
    for (const Case& c : cases) {
        s.tpc->LockCameraPosition = c.locked;
        s.tpc->SetCameraAngles(c.yaw, c.pitch);
        s.input().look = {c.lookX, c.lookY};
        s.Step();
        s.input().look = {};
        EXPECT_NEAR(s.tpc->cameraYaw(), c.wantYaw, 1e-3f) << c.yaw << "," << c.pitch;
        EXPECT_NEAR(s.tpc->cameraPitch(), c.wantPitch, 1e-3f) << c.yaw << "," << c.pitch;
        const eng::Vec3 want =
            eng::Quat::Euler(c.wantPitch, c.wantYaw, 0.0f) * eng::Vec3::Forward();
        const eng::Vec3 got = s.tpc->cameraTarget->transform().forward();
        EXPECT_NEAR(eng::Distance(want, got), 0.0f, 1e-3f);
    }
}

TEST(ThirdPersonController, ADisguisedPlayerTurnsHumanBeforeRepairing) {
    CharacterScene s;
    s.cm->isProp = true;
    s.body->SetActive(false);
    s.form->SetActive(true);
    s.tpc->RepairMachine();
    EXPECT_TRUE(s.cm->repair);
    EXPECT_FALSE(s.cm->isProp);
    EXPECT_TRUE(s.body->activeSelf());
    EXPECT_FALSE(s.form->activeSelf());
    EXPECT_TRUE(chartest::TraceHas("\"event\":\"disguise\",\"form\":-1"));
}

// The sprint gauge on the sprint button, routed to the input state's sprint flag.
struct SprintRig {
    CharacterScene s;
    SprintButton* button = nullptr;
    Sprint* gauge = nullptr;
    eng::ui::Image* image = nullptr;
    SprintRig() {
        auto* go = s.app.CreateObject("SprintButton");
        image = go->AddComponent<eng::ui::Image>();
        button = go->AddComponent<SprintButton>();
        button->buttonStateOutputEvent = [this](bool on) { s.input().sprint = on; };
        gauge = go->AddComponent<Sprint>();
        gauge->image = image;
        gauge->sprintButton = button;
        s.Step();
    }
};

TEST(Sprint, AFullGaugeLastsSevenSecondsAndRefillsInSeven) {
    SprintRig r;
    r.button->OnPointerDown();
    ASSERT_TRUE(r.button->isSprint);
    ASSERT_TRUE(r.s.input().sprint);
    int frames = 0;
    while (r.s.input().sprint && frames < 1000) {
        r.s.Step();
        ++frames;
    }
    // Empty after 7 s (420 frames, give or take one for rounding): sprinting is off, through
    // the button, at exactly 0.
    EXPECT_NEAR(frames, 420, 1);
    EXPECT_FLOAT_EQ(r.image->fillAmount(), 0.0f);
    EXPECT_FALSE(r.button->isSprint);

    r.s.Run(3.5);
    EXPECT_NEAR(r.image->fillAmount(), 0.5f, 0.005f);
    r.button->OnPointerDown();  // sprinting again drains instead
    r.s.Run(1.0);
    EXPECT_NEAR(r.image->fillAmount(), 0.5f - 1.0f / 7.0f, 0.005f);
    r.button->OnPointerDown();
    r.s.Run(8.0);
    EXPECT_FLOAT_EQ(r.image->fillAmount(), 1.0f);
}

TEST(Sprint, SpeedShoesSprintWithoutDrainingTheGauge) {
    SprintRig r;
    r.s.tpc->sprintProp = true;
    r.s.input().move = {0.0f, 1.0f};
    r.s.Run(2.0);
    EXPECT_NEAR(r.s.tpc->speed(), 7.0f, 1e-4f);
    EXPECT_FLOAT_EQ(r.image->fillAmount(), 1.0f);
}
