#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/render/PoseRig.h"

using namespace eng;

namespace {

// How far a part hanging down -Y is swung forward (+Z) by a rotation, in metres per metre.
float Forward(Quat q) {
    return (q * Vec3::Down()).z;
}
float Up(Quat q) {
    return (q * Vec3::Down()).y;
}

TEST(PoseTest, StatesAndParametersGiveTheirPoses) {
    PoseInput walk;
    walk.speed = 1.5f;
    walk.cycle = 0.25f;  // mid stride
    Pose w = EvaluatePose(walk);
    EXPECT_GT(Forward(w.leftLeg) * Forward(w.rightLeg), -1.0f);
    EXPECT_LT(Forward(w.leftLeg) * Forward(w.rightLeg), 0.0f);  // legs apart
    EXPECT_LT(Forward(w.leftArm) * Forward(w.leftLeg), 0.0f);   // arm opposite to its leg
    PoseInput run = walk;
    run.speed = 6;
    Pose r = EvaluatePose(run);
    EXPECT_GT(std::fabs(Forward(r.leftLeg)), std::fabs(Forward(w.leftLeg)));

    PoseInput down;
    down.down = true;
    Pose d = EvaluatePose(down);
    EXPECT_LT((d.rootRotation * Vec3::Up()).y, 0.3f);  // lying, not standing
    PoseInput downByState;
    downByState.state = "Death";
    EXPECT_EQ(EvaluatePose(downByState).rootRotation, d.rootRotation);

    PoseInput attack;
    attack.state = "Attack";
    attack.stateTime = 0.35f;                            // top of the swing
    EXPECT_GT(Up(EvaluatePose(attack).rightArm), 0.5f);  // weapon arm raised above the shoulder

    PoseInput repair;
    repair.repairing = true;
    EXPECT_LT(EvaluatePose(repair).rootOffset.y, -0.1f);  // kneeling

    // Idle and garbage input stay upright and finite.
    PoseInput junk;
    junk.speed = NAN;
    junk.cycle = INFINITY;
    junk.stateTime = NAN;
    Pose j = EvaluatePose(junk);
    EXPECT_TRUE(std::isfinite(j.leftArm.w) && std::isfinite(j.rootOffset.y));
    EXPECT_EQ(j.rootRotation, Quat{});
}

TEST(PoseTest, CopiedRigPointsAtTheCopiedParts) {
    Application app;
    auto* root = GameObject::Create("Student");
    auto* arm = GameObject::Create("LeftArm", &root->transform());
    auto* rig = root->AddComponent<PoseRig>();
    rig->leftArm = &arm->transform();
    GameObject* copy = app.Instantiate(root);
    ASSERT_NE(copy, nullptr);
    auto* copyRig = copy->GetComponent<PoseRig>();
    ASSERT_NE(copyRig->leftArm, nullptr);
    EXPECT_EQ(copyRig->leftArm->gameObject(), copy->transform().GetChild(0)->gameObject());
}

}  // namespace
