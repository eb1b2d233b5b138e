#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct CharacterControllerTest : PhysicsFixture {
    void SetUp() override {
        app.Step(kDt);  // so that velocity() divides by a frame time
    }
    // Walks like the player: horizontal speed plus the -2 m/s press onto the ground.
    static void Walk(CharacterController* cc, Vec3 dir, float speed, int frames) {
        Vec3 step = dir.Normalized() * (speed * kDt) + Vec3(0, -2.0f * kDt, 0);
        for (int i = 0; i < frames; ++i) cc->Move(step);
    }
};

TEST_F(CharacterControllerTest, StandsSkinWidthAboveTheFloorAndIsAColliderForQueries) {
    Floor();
    CharacterController* cc = Character("Hider", {0, 1, 0});
    EXPECT_FALSE(cc->isGrounded());
    Settle(cc, 60);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(Any(cc->collisionFlags() & CollisionFlags::Below));
    EXPECT_NEAR(Feet(cc).y, cc->skinWidth, 0.01f);
    // The hunter's sphere search by layer finds the capsule.
    auto found = Physics::OverlapSphere({3, 1, 0}, 2.6f, LayerMask::GetMask({"Player"}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], cc);
    // Moves shorter than minMoveDistance are ignored.
    Vec3 before = Feet(cc);
    cc->Move({0.0005f, 0, 0});
    EXPECT_EQ(Feet(cc), before);
    EXPECT_EQ(cc->velocity(), Vec3());
}

TEST_F(CharacterControllerTest, VelocityIsActualDisplacementOverFrameTime) {
    Floor();
    Box("Wall", {0, 1.5f, 3}, {10, 3, 0.2f});
    CharacterController* cc = Character("Hider", {0, 0.08f, 0});
    Settle(cc);
    Walk(cc, Vec3::Right(), 4, 1);
    EXPECT_NEAR(cc->velocity().x, 4.0f, 0.05f);
    EXPECT_NEAR(cc->velocity().z, 0.0f, 1e-3f);
    // Pressed against the wall: no speed into it.
    Walk(cc, Vec3::Forward(), 4, 60);
    EXPECT_NEAR(cc->velocity().z, 0.0f, 1e-3f);
    EXPECT_TRUE(Any(cc->collisionFlags() & CollisionFlags::Sides));
}

TEST_F(CharacterControllerTest, SlidesAlongAWallAndNeverPassesThrough) {
    Floor();
    const float face = 3.0f - 0.1f;  // the wall's near face
    Box("Wall", {0, 1.5f, 3}, {40, 3, 0.2f});
    CharacterController* cc = Character("Hider", {0, 0.08f, 0});
    Settle(cc);
    // At an angle: it reaches the wall, then slides along it.
    Walk(cc, {1, 0, 1}, 4, 120);
    EXPECT_LE(Feet(cc).z + cc->radius(), face);
    EXPECT_GT(Feet(cc).z + cc->radius(), face - 0.2f);
    EXPECT_GT(Feet(cc).x, 4.5f);  // 2 s at 4 m/s: most of the x part kept, and more once along
    EXPECT_TRUE(cc->isGrounded());

    struct Case {
        float speed;      // metres per second
        float thickness;  // of the wall
    };
    for (Case c : {Case{40, 0.2f}, Case{150, 0.2f}, Case{150, 0.05f}}) {
        Application fresh;
        Box("Floor", {0, -0.5f, 0}, {200, 1, 200});
        GameObject* g = GameObject::Create("Runner");
        g->transform().SetPosition({0, 0.08f, 0});
        auto* runner = g->AddComponent<CharacterController>();
        Box("Thin", {0, 1.5f, 3}, {200, 3, c.thickness});
        for (int i = 0; i < 120; ++i) {
            runner->Move(Vec3(0.3f, 0, 1).Normalized() * (c.speed * kDt) + Vec3(0, -0.03f, 0));
            ASSERT_LE(g->transform().position().z + runner->radius(), 3 - c.thickness / 2 + 1e-3f)
                << "speed " << c.speed << " frame " << i;
        }
    }
}

TEST_F(CharacterControllerTest, StepsUpLowLedgesOnly) {
    struct Case {
        float ledge;  // height of the ledge top
        float speed;
        bool climbs;
    };
    for (Case c : {Case{0.2f, 4, true}, Case{0.2f, 0.5f, true}, Case{0.29f, 7, true},
                   Case{0.5f, 4, false}, Case{0.5f, 7, false}, Case{0.35f, 4, false}}) {
        Application fresh;
        Floor();
        Box("Ledge", {0, c.ledge / 2, 7}, {10, c.ledge, 10});  // its front face at z = 2
        CharacterController* cc = Character("Hider", {0, 0.08f, 0});
        Settle(cc);
        Walk(cc, Vec3::Forward(), c.speed, static_cast<int>(60 * 4.0f / c.speed) + 60);
        if (c.climbs) {
            EXPECT_GT(Feet(cc).z, 3.0f) << "ledge " << c.ledge << " speed " << c.speed;
            EXPECT_NEAR(Feet(cc).y, c.ledge + cc->skinWidth, 0.02f) << "ledge " << c.ledge;
            EXPECT_TRUE(cc->isGrounded());
        } else {
            EXPECT_LE(Feet(cc).z + cc->radius(), 2.0f) << "ledge " << c.ledge;
            EXPECT_NEAR(Feet(cc).y, cc->skinWidth, 0.02f) << "ledge " << c.ledge;
        }
    }
}

TEST_F(CharacterControllerTest, ClimbsSlopesUpToTheLimit) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{20, true}, Case{40, true}, Case{60, false}}) {
        Application fresh;
        Floor();
        // A long plank rising towards +z, its lower end buried in the floor.
        GameObject* ramp = GameObject::Create("Ramp");
        ramp->transform().SetPosition({0, 0, 4});
        ramp->transform().SetRotation(Quat::Euler(-c.degrees, 0, 0));
        ramp->AddComponent<BoxCollider>()->SetSize({6, 0.2f, 20});
        CharacterController* cc = Character("Hider", {0, 0.08f, 0});
        Settle(cc);
        Walk(cc, Vec3::Forward(), 4, 150);
        if (c.climbs) {
            EXPECT_GT(Feet(cc).y, 1.5f) << c.degrees;
            EXPECT_TRUE(cc->isGrounded()) << c.degrees;
        } else {
            EXPECT_LT(Feet(cc).y, 0.2f) << c.degrees;
        }
        // Walking back down stays on the slope (snapped), not hopping off it.
        if (c.climbs) {
            int airborne = 0;
            for (int i = 0; i < 30; ++i) {
                Walk(cc, Vec3::Back(), 4, 1);
                airborne += cc->isGrounded() ? 0 : 1;
            }
            EXPECT_EQ(airborne, 0) << c.degrees;
        }
    }
}

TEST_F(CharacterControllerTest, JumpPeaksAtJumpHeightAndLandsGrounded) {
    Floor();
    CharacterController* cc = Character("Hider", {0, 0.08f, 0});
    Settle(cc);
    const float jumpHeight = 1.2f, gravity = -15.0f;
    const float start = Feet(cc).y;
    float v = std::sqrt(jumpHeight * -2.0f * gravity);
    float peak = start;
    bool left = false;
    int frames = 0;
    for (; frames < 300; ++frames) {
        v += gravity * kDt;
        cc->Move({0, v * kDt, 0});
        peak = std::max(peak, Feet(cc).y);
        left |= !cc->isGrounded();
        if (left && cc->isGrounded()) break;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_LT(frames, 60);
    EXPECT_NEAR(peak - start, jumpHeight, jumpHeight * 0.05f);
    EXPECT_NEAR(Feet(cc).y, start, 0.01f);
}

TEST_F(CharacterControllerTest, CeilingStopsAJumpAndReportsAbove) {
    Floor();
    Box("Ceiling", {0, 2.6f, 0}, {10, 0.2f, 10});  // underside at 2.5
    CharacterController* cc = Character("Hider", {0, 0.08f, 0});
    Settle(cc);
    CollisionFlags flags = cc->Move({0, 1.0f, 0});
    EXPECT_TRUE(Any(flags & CollisionFlags::Above));
    EXPECT_LE(Feet(cc).y + cc->height(), 2.5f);
    EXPECT_GT(Feet(cc).y + cc->height(), 2.5f - 0.1f);
}

TEST_F(CharacterControllerTest, IgnoresTriggersAndItsOwnPartsAndLeavesOverlaps) {
    Floor();
    Box("MachineZone", {0, 1, 3}, {4, 2, 2}, 9, true);
    CharacterController* cc = Character("Hunter", {0, 0.08f, 0});
    // A weapon box on a child of the character does not block its own moves.
    GameObject* weapon = GameObject::Create("Weapon", &cc->transform());
    weapon->transform().SetLocalPosition({0, 1, 0.7f});
    weapon->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 1.0f});
    Settle(cc);
    Walk(cc, Vec3::Forward(), 4, 60);
    EXPECT_GT(Feet(cc).z, 3.5f);

    // Dropped half into a crate, the next move pushes it out first.
    BoxCollider* crate = Box("Crate", {10, 0.5f, 0}, {1, 1, 1});
    cc->transform().SetPosition({10.8f, 0.08f, 0});
    cc->Move({0, -0.01f, 0});
    EXPECT_GE(Feet(cc).x - cc->radius(), crate->transform().position().x + 0.5f - 1e-3f);
    EXPECT_LT(Feet(cc).x - cc->radius(), 10.5f + cc->skinWidth);
}

// The hunter's capsule walks on into a hider lying against a thin wall or in a corner (its agent
// steers on the nav mesh and does not see the hider): pushed out of the hunter frame after
// frame, the hider stays on its own side of the walls and out of the floor.
TEST_F(CharacterControllerTest, ACharacterWalkingIntoOneAtAWallNeverPushesItThrough) {
    Floor();
    const float face = 3.0f - 0.1f;      // near face of the wall along x
    const float sideFace = 0.4f - 0.1f;  // near face of the wall along z (the corner's cases)
    Box("Wall", {0, 1.5f, 3}, {40, 3, 0.2f});
    struct Case {
        const char* what;
        bool corner;  // a second wall along z at x = 0.4
        Vec3 from;    // where the hunter's capsule comes from, relative to the hider's feet
        float lift;   // its centre above the hider's
    } cases[] = {
        {"head-on", false, {0, 0, -1}, 0.0f},
        {"at an angle", false, {-0.6f, 0, -0.8f}, 0.0f},
        {"from above the waist", false, {0, 0, -1}, 0.5f},
        {"into a corner", true, {-0.7f, 0, -0.7f}, 0.0f},
        {"into a corner, along the side wall", true, {-1, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider* side = c.corner ? Box("Side", {0.4f, 1.5f, 0}, {0.2f, 3, 5.8f}) : nullptr;
        const float x = c.corner ? sideFace - 0.35f - 0.05f : 0.0f;
        CharacterController* cc = Character("Hider", {x, 0.05f, face - 0.35f - 0.05f});
        cc->SetRadius(0.35f);
        cc->SetHeight(1.7f);
        cc->SetCenter({0, 0.85f, 0});
        cc->skinWidth = 0.05f;
        Settle(cc);
        const Vec3 feet = Feet(cc);
        GameObject* hunter = GameObject::Create("Enemy");
        auto* body = hunter->AddComponent<CapsuleCollider>();
        body->SetRadius(0.4f);
        body->SetHeight(2.0f);
        body->SetCenter({0, 0.98f + c.lift, 0});
        const Vec3 dir = c.from.Normalized() * -1.0f;
        for (int i = 0; i < 90; ++i) {
            // 2 m/s straight through where the hider lies, and beyond.
            hunter->transform().SetPosition(feet + c.from + dir * (2.0f * kDt * i));
            cc->Move({0, -2.0f * kDt, 0});
            ASSERT_LE(Feet(cc).z + cc->radius(), face + 1e-3f) << "frame " << i;
            if (side) {
                ASSERT_LE(Feet(cc).x + cc->radius(), sideFace + 1e-3f) << "frame " << i;
            }
            ASSERT_GE(Feet(cc).y, -1e-3f) << "frame " << i;
        }
        app.Destroy(cc->gameObject());
        app.Destroy(hunter);
        if (side) app.Destroy(side->gameObject());
        app.Step(kDt);
    }
}

// The hunter stands right on a hider in a corner: the hider walks out along either wall, through
// the hunter's capsule if need be, and never through a wall.
TEST_F(CharacterControllerTest, AHunterStandingOnAHiderInACornerDoesNotPinIt) {
    Floor();
    Box("Fence", {0, 1.2f, -0.2f}, {20, 2.4f, 0.4f});  // inner face z = 0
    Box("Shed", {-0.1f, 1.3f, 5}, {0.2f, 2.6f, 10});   // inner face x = 0
    for (Vec3 out : {Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 1)}) {
        CharacterController* cc = Character("Hider", {0.4f, 0.05f, 0.4f});
        cc->SetRadius(0.35f);
        cc->skinWidth = 0.05f;
        Settle(cc);
        GameObject* hunter = GameObject::Create("Enemy");
        hunter->transform().SetPosition({0.53f, 0, 0.54f});
        hunter->AddComponent<Rigidbody>();
        auto* body = hunter->AddComponent<CapsuleCollider>();
        body->SetRadius(0.4f);
        body->SetHeight(2.0f);
        body->SetCenter({0, 0.98f, 0});
        app.Step(kDt);
        Walk(cc, out, 2.0f, 60);
        const Vec3 p = Feet(cc);
        EXPECT_GT(Distance(p, {0.4f, 0.05f, 0.4f}), 1.0f) << out.x << "," << out.z;
        EXPECT_GE(p.x - cc->radius(), -1e-3f);
        EXPECT_GE(p.z - cc->radius(), -1e-3f);
        app.Destroy(cc->gameObject());
        app.Destroy(hunter);
        app.Step(kDt);
    }
}

}  // namespace
}  // namespace physics_test
