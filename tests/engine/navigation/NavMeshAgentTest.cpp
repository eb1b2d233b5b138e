#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "tests/engine/navigation/NavFixture.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct AgentTest : ::testing::Test {
    Application app;
    // A mesh must exist before the agents are made for them to join it at once. A failed bake
    // stops the test before its body runs.
    void SetUp() override { ASSERT_TRUE(NavMesh::BakeFromBoxes(app, navtest::WallLevel(true))); }

    NavMeshAgent* MakeAgent(Vec3 at, const char* name = "student") {
        GameObject* g = app.CreateObject(name);
        // The position is set before the component is added, because the agent joins the mesh at
        // the place where it stands.
        g->transform().SetPosition(at);
        return g->AddComponent<NavMeshAgent>();
    }
    // Steps until `done` or `seconds` pass; returns the seconds it took (or -1).
    double RunUntil(const std::function<bool()>& done, double seconds,
                    const std::function<void()>& eachFrame = {}) {
        // Each round steps, then calls eachFrame, then tests done, so eachFrame also sees the
        // final frame. A condition that is never true simply runs the given time, and any part of
        // a frame left over is dropped.
        for (int i = 1; i <= static_cast<int>(seconds / kFrame); ++i) {
            app.Step(kFrame);
            if (eachFrame) eachFrame();
            if (done()) return i * kFrame;
        }
        return -1;
    }
    // Ignores height, so a small offset between the mesh and the floor does not count as distance.
    static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(AgentTest, WalksAroundTheWallAndArrivalClearsThePath) {
    NavMeshAgent* agent = MakeAgent({-4, 0, 0});
    ASSERT_TRUE(agent->isOnNavMesh());
    const Vec3 goal{4, 0, 0};
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_TRUE(agent->pathPending()) << "planned in the frame's Navigation phase";
    // Nothing is planned yet, so the straight 8 m to the goal is the most that can be expected
    // here; the detour shows only after a Step.
    EXPECT_GT(agent->remainingDistance(), 7.5f);
    Transform& t = agent->gameObject()->transform();

    app.Step(kFrame);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    // Around the wall: about 2 x sqrt(4^2 + 6.6^2), well above the straight 8 m.
    EXPECT_GT(agent->remainingDistance(), 14.0f);

    float topSpeed = 0;
    double took = RunUntil([&] { return !agent->hasPath(); }, 20,
                           [&] {
                               Vec3 p = t.position();
                               // The wall reaches 0.2 m to either side of x = 0 and ends at z = 6
                               // and z = -6. Anyone inside this slightly wider band must therefore
                               // be beyond one of its ends.
                               if (std::fabs(p.x) < 0.55f) {
                                   EXPECT_GT(std::fabs(p.z), 6.0f) << "walked through the wall";
                               }
                               topSpeed = std::max(topSpeed, agent->velocity().Length());
                           });
    ASSERT_GT(took, 0) << "never arrived; stands at " << t.position().x << "," << t.position().z;
    // 15.4 m at 3.5 m/s is 4.4 s; allow for accelerating, turning and braking.
    EXPECT_LT(took, 7.0);
    EXPECT_LE(topSpeed, agent->speed + 0.05f);
    // The lower bound makes sure the agent really got up to speed, since one that only crept would
    // pass the upper bound as well.
    EXPECT_GT(topSpeed, agent->speed * 0.9f);
    EXPECT_LE(Flat(t.position(), goal), 0.1f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    // Auto-braking: it stays where it arrived.
    Vec3 at = t.position();
    RunUntil([] { return false; }, 1.0);
    EXPECT_LE(Flat(t.position(), at), 0.02f);
    EXPECT_LT(agent->velocity().Length(), 0.01f);
}

TEST_F(AgentTest, StopsWhenToldAndResumesTheSamePath) {
    NavMeshAgent* agent = MakeAgent({-4, 0, -3});
    Transform& t = agent->gameObject()->transform();
    ASSERT_TRUE(agent->SetDestination({-4, 0, 7}));
    RunUntil([] { return false; }, 1.0);
    agent->SetIsStopped(true);
    EXPECT_TRUE(agent->isStopped());
    // Braking from 3.5 m/s at 8 m/s² takes under half a second.
    RunUntil([] { return false; }, 0.6);
    Vec3 halted = t.position();
    EXPECT_LT(agent->velocity().Length(), 0.05f);
    RunUntil([] { return false; }, 1.0);
    EXPECT_LE(Flat(t.position(), halted), 0.02f) << "a stopped agent stays put";
    EXPECT_TRUE(agent->hasPath()) << "stopping keeps the path";
    // The goal is 10 m away. At most 3.5 m are covered in the first second and about 0.77 m while
    // braking (3.5² / 16), so well over 3 m must be left.
    EXPECT_GT(agent->remainingDistance(), 3.0f);

    // No new destination is given: clearing the flag has to be enough to carry on along the kept
    // path.
    agent->SetIsStopped(false);
    double took = RunUntil([&] { return !agent->hasPath(); }, 10);
    ASSERT_GT(took, 0);
    EXPECT_LE(Flat(t.position(), {-4, 0, 7}), 0.1f);
}

TEST_F(AgentTest, StoppingDistanceAndNoBrakingTable) {
    struct Case {
        float stoppingDistance;
        bool autoBraking;
        float minLeft, maxLeft;  // distance to the goal when the path clears
    } cases[] = {
        {0.0f, true, 0.0f, 0.06f},
        {1.5f, true, 1.3f, 1.55f},
        {0.0f, false, 0.0f, 0.1f},
    };
    for (const Case& c : cases) {
        NavMeshAgent* agent = MakeAgent({-8, 0, -8});
        agent->stoppingDistance = c.stoppingDistance;
        agent->autoBraking = c.autoBraking;
        const Vec3 goal{-8, 0, -1};
        ASSERT_TRUE(agent->SetDestination(goal));
        ASSERT_GT(RunUntil([&] { return !agent->hasPath(); }, 10), 0);
        float left = Flat(agent->gameObject()->transform().position(), goal);
        EXPECT_GE(left, c.minLeft) << c.stoppingDistance << " " << c.autoBraking;
        EXPECT_LE(left, c.maxLeft) << c.stoppingDistance << " " << c.autoBraking;
        if (!c.autoBraking) {
            EXPECT_GT(agent->velocity().Length(), 1.0f) << "coasts on";
        }
        app.Destroy(agent->gameObject());
        // Destruction happens at the end of a frame, so this Step removes the old agent before the
        // next one is placed on the same spot.
        app.Step(kFrame);
    }
}

TEST_F(AgentTest, TurnsTowardsItsTravelAtItsAngularSpeed) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -8});
    Transform& t = agent->gameObject()->transform();
    // Facing +z, walking towards +x: a 90 degree turn at 120 deg/s takes 0.75 s.
    ASSERT_TRUE(agent->SetDestination({-1, 0, -8}));
    // At 120 degrees per second, 0.3 s allows about 36 degrees, so the turn must be visibly under
    // way but not complete.
    RunUntil([] { return false; }, 0.3);
    float yaw = t.rotation().Yaw();
    EXPECT_GT(yaw, 5.0f);
    EXPECT_LT(yaw, 50.0f);
    // By now 1.1 s have passed, more than the 0.75 s the quarter turn needs.
    RunUntil([] { return false; }, 0.8);
    EXPECT_NEAR(t.rotation().Yaw(), 90.0f, 2.0f);

    NavMeshAgent* still = MakeAgent({5, 0, -8}, "hunter");
    // Only turning is switched off. The agent still walks towards +x while facing +z, so its yaw
    // stays 0.
    still->updateRotation = false;
    ASSERT_TRUE(still->SetDestination({9, 0, -8}));
    RunUntil([] { return false; }, 1.0);
    EXPECT_NEAR(still->gameObject()->transform().rotation().Yaw(), 0.0f, 0.01f);
}

TEST_F(AgentTest, JoinsTheCrowdOnlyWhenAMeshExists) {
    // Removes the mesh the fixture baked, so the agent below is created with nothing to join.
    NavMesh::Clear(app);
    // Placed half a metre up so that joining later shows as a drop to the floor, whose top is at y
    // = 0.
    NavMeshAgent* agent = MakeAgent({-4, 0.5f, 0});
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({4, 0, 0})) << "no mesh yet";
    EXPECT_FALSE(agent->hasPath());
    app.Step(kFrame);
    EXPECT_FALSE(agent->isOnNavMesh());

    ASSERT_TRUE(NavMesh::BakeFromBoxes(app, navtest::WallLevel()));
    // No Step lies between the bake and this check, so the bake itself must bring in agents that
    // were waiting.
    EXPECT_TRUE(agent->isOnNavMesh()) << "an agent made before the bake joins right after it";
    EXPECT_NEAR(agent->gameObject()->transform().position().y, 0.0f, 0.15f) << "stands on it";
    EXPECT_TRUE(agent->SetDestination({4, 0, 0}));

    // Far from every walkable surface: stays off the mesh, refuses destinations.
    NavMeshAgent* lost = MakeAgent({0, 0, 60}, "lost");
    app.Step(kFrame);
    EXPECT_FALSE(lost->isOnNavMesh());
    EXPECT_FALSE(lost->SetDestination({4, 0, 0}));
    // A destination far off the mesh is refused and keeps the old one.
    Vec3 before = agent->destination();
    EXPECT_FALSE(agent->SetDestination({0, 0, 60}));
    EXPECT_EQ(agent->destination(), before);
    // Brought near the mesh, the lost one joins.
    lost->gameObject()->transform().SetPosition({2, 0, 9});
    // Joining after a move is noticed during a frame, not by SetPosition itself.
    app.Step(kFrame);
    EXPECT_TRUE(lost->isOnNavMesh());
}

TEST_F(AgentTest, InactiveAgentsLeaveTheCrowdAndComeBackWhereTheyStand) {
    NavMeshAgent* agent = MakeAgent({-4, 0, -3});
    NavMeshAgent* other = MakeAgent({-6, 0, -3}, "other");
    ASSERT_TRUE(agent->SetDestination({-4, 0, 7}));
    ASSERT_TRUE(other->SetDestination({-6, 0, 7}));
    RunUntil([] { return false; }, 0.5);
    GameObject* g = agent->gameObject();
    // Deactivation takes the agent out of the crowd and drops its path immediately, without
    // waiting for a frame.
    g->SetActive(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    // While away it neither moves nor blocks the others.
    g->transform().SetPosition({6, 0, 6});
    RunUntil([] { return false; }, 0.5);
    // Exact equality is intended: nothing may write to the transform while the agent is away.
    EXPECT_EQ(g->transform().position(), Vec3(6, 0, 6));
    EXPECT_TRUE(other->hasPath());

    g->SetActive(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_LE(Flat(g->transform().position(), {6, 0, 6}), 0.05f);
    // The old path is gone, so the agent needs a new destination. It starts from where the object
    // was moved to, not from where it left the crowd.
    ASSERT_TRUE(agent->SetDestination({6, 0, -6}));
    ASSERT_GT(RunUntil([&] { return !agent->hasPath(); }, 10), 0);
    EXPECT_LE(Flat(g->transform().position(), {6, 0, -6}), 0.1f);
}

TEST_F(AgentTest, VelocityWarpResetAndManualMoves) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -8});
    Transform& t = agent->gameObject()->transform();
    ASSERT_TRUE(agent->SetDestination({-8, 0, 8}));
    RunUntil([] { return false; }, 1.0);
    EXPECT_GT(agent->velocity().Length(), 3.0f);
    // Zeroing the velocity (the hunter's "look around") restarts it from rest.
    agent->SetVelocity({});
    EXPECT_EQ(agent->velocity(), Vec3{});
    app.Step(kFrame);
    // From rest, one frame at 8 m/s² adds about 0.13 m/s, so a higher value would mean the old
    // speed had come back.
    EXPECT_LT(agent->velocity().Length(), 8.0f * kFrame + 0.01f);
    EXPECT_TRUE(agent->hasPath());

    // A teleport by hand keeps the destination.
    t.SetPosition({-8, 0, 4});
    // The agent finds the changed transform in this Step and continues from there. The goal at z =
    // 8 is then 4 m away, which fits the 4.5 m bound below.
    app.Step(kFrame);
    EXPECT_LE(Flat(t.position(), {-8, 0, 4}), 0.2f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LT(agent->remainingDistance(), 4.5f);

    // Warp drops the path; off the mesh it refuses.
    EXPECT_TRUE(agent->Warp({5, 0, 5}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LE(Flat(t.position(), {5, 0, 5}), 0.05f);
    // A refused warp must leave the agent where it was, not move it part of the way.
    EXPECT_FALSE(agent->Warp({0, 0, 80}));
    EXPECT_LE(Flat(t.position(), {5, 0, 5}), 0.05f);

    ASSERT_TRUE(agent->SetDestination({5, 0, -5}));
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    // Resetting the path also means standing still: a second later the agent has not left the spot
    // it warped to.
    RunUntil([] { return false; }, 1.0);
    EXPECT_LE(Flat(t.position(), {5, 0, 5}), 0.05f);
}

TEST_F(AgentTest, NonsenseSettingsKeepTheAgentFiniteAndOnTheMesh) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    NavMeshAgent* agent = MakeAgent({-8, 0, -8});
    // Not-a-number, infinite, negative and zero values go straight into the public fields, so they
    // have to be dealt with where they are used. One that slipped through would spread into the
    // position and stay there.
    agent->speed = nan;
    agent->acceleration = inf;
    agent->angularSpeed = nan;
    agent->stoppingDistance = nan;
    agent->radius = -3;
    agent->height = 0;
    agent->baseOffset = nan;
    // A goal that is not finite is refused, and the agent must still accept the proper one that
    // follows.
    EXPECT_FALSE(agent->SetDestination({nan, 0, 0}));
    ASSERT_TRUE(agent->SetDestination({-8, 0, 8}));
    // An infinite push must not fling the agent away: after two seconds it still has to be within
    // 0.3 m of the mesh.
    agent->SetVelocity({inf, 0, 0});
    RunUntil([] { return false; }, 2.0);
    Vec3 p = agent->gameObject()->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(agent->velocity().x));
    EXPECT_TRUE(std::isfinite(agent->remainingDistance()));
    EXPECT_TRUE(agent->isOnNavMesh());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 0.3f)) << "still on the floor";
}

TEST_F(AgentTest, UnreachableGoalEndsAtTheNearestReachablePoint) {
    NavMeshAgent* agent = MakeAgent({6, 0, 0});
    // The island is walkable, so the goal is accepted although no route leads there. A point far
    // from any surface would be refused instead.
    ASSERT_TRUE(agent->SetDestination({40, 0, 0}));  // the island
    ASSERT_GT(RunUntil([&] { return !agent->hasPath(); }, 10), 0);
    // The floor ends at x = 10, so this shows the agent walked to the edge nearest the island
    // instead of giving up where it stood.
    EXPECT_GT(agent->gameObject()->transform().position().x, 9.0f);
}

TEST_F(AgentTest, CopiesTakeTheSettingsNotTheCrowdSlot) {
    NavMeshAgent* agent = MakeAgent({-4, 0, 0});
    agent->speed = 5.0f;
    agent->stoppingDistance = 1.0f;
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    GameObject* copy = app.Instantiate(agent->gameObject());
    ASSERT_NE(copy, nullptr);
    auto* twin = copy->GetComponent<NavMeshAgent>();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->speed, 5.0f);
    EXPECT_EQ(twin->stoppingDistance, 1.0f);
    // Speed and stopping distance are copied, but the errand is not: the twin starts without a
    // path and joins the mesh on its own.
    EXPECT_FALSE(twin->hasPath());
    EXPECT_TRUE(twin->isOnNavMesh());
    ASSERT_TRUE(twin->SetDestination({-4, 0, 8}));
    app.Step(kFrame);
    // Giving the twin its own goal must not replace the original's, as it would if both shared one
    // place in the crowd.
    EXPECT_TRUE(agent->hasPath());
    EXPECT_TRUE(twin->hasPath());
}

TEST_F(AgentTest, NothingMovesWhileTimeIsPaused) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -8});
    ASSERT_TRUE(agent->SetDestination({-8, 0, 8}));
    RunUntil([] { return false; }, 0.5);
    Vec3 p = agent->gameObject()->transform().position();
    app.SetTimeScale(0);
    RunUntil([] { return false; }, 0.5);
    // The agent was walking when time stopped, and its position must not change at all over the
    // next 30 frames.
    EXPECT_EQ(agent->gameObject()->transform().position(), p);
    app.SetTimeScale(1);
    RunUntil([] { return false; }, 0.2);
    // It picks up again by itself: 0.2 s at up to 3.5 m/s is about 0.7 m, comfortably more than
    // the bound.
    EXPECT_GT(Flat(agent->gameObject()->transform().position(), p), 0.3f);
}

TEST(AgentRampTest, WalksUpARampOntoAPlatformAtTheSurfaceHeight) {
    // Level floor, a 12 degree ramp and a level platform at its top: on the level polygons the
    // agent stands at their height, on the ramp it climbs with the surface, frame by frame.
    Application app;
    using navtest::Box;
    NavBox ramp = Box({3.9f, 0.55f, 0}, {3.0f, 0.1f, 2.0f}, NavArea::Walkable);
    ramp.rotation = Quat::AngleAxis(12.0f, Vec3::Forward());
    const float top = 1.27f;  // the ramp's upper end, 6.8 m along
    ASSERT_TRUE(
        NavMesh::BakeFromBoxes(app, {Box({-4, -0.1f, 0}, {5, 0.1f, 3}, NavArea::Walkable), ramp,
                                     Box({9.8f, top - 0.1f, 0}, {3, 0.1f, 2}, NavArea::Walkable)}));
    GameObject* g = app.CreateObject("student");
    g->transform().SetPosition({-6, 0, 0});
    NavMeshAgent* agent = g->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({11, top, 0}));
    int checked = 0, onRamp = 0;
    for (int i = 0; i < 60 * 10 && agent->hasPath(); ++i) {
        app.Step(kFrame);
        const Vec3 at = g->transform().position();
        // Standing on the surface: the nearest mesh point is where it stands.
        NavMeshHit under;
        ASSERT_TRUE(NavMesh::SamplePosition(at, under, 0.5f)) << "frame " << i;
        EXPECT_LT(under.distance, 0.01f) << "frame " << i << " at x " << at.x << " y " << at.y;
        if (at.y > 0.2f && at.y < 1.0f) ++onRamp;
        ++checked;
    }
    EXPECT_FALSE(agent->hasPath()) << "arrived on the platform";
    EXPECT_GT(checked, 100);
    EXPECT_NEAR(g->transform().position().y, top, 0.1f);
    EXPECT_GT(onRamp, 30) << "the climb is spread over the frames on the ramp";
}

}  // namespace

namespace {

TEST(AgentChaseTest, FollowsATargetThatMovesEveryFrameAcrossABusyHall) {
    // The hunter's chase: a new destination every frame, a few centimetres from the last.
    Application app;
    ASSERT_TRUE(NavMesh::BakeFromBoxes(app, navtest::PillarHall()));
    GameObject* g = app.CreateObject("Enemy");
    g->transform().SetPosition({-18.5f, 0, -18.5f});
    auto* hunter = g->AddComponent<NavMeshAgent>();
    hunter->speed = 5.0f;
    Vec3 target{18.5f, 0, 18.5f};
    double caught = -1;
    int planningFrames = 0;
    // Gives up after 30 s of game time, leaving caught at -1 so that the check below reports where
    // the hunter got stuck.
    for (int frame = 1; frame <= 60 * 30; ++frame) {
        target.x -= 0.01f;  // the hider shuffles along the far wall
        // Replaces the goal in each frame, including those in which the first plan is still being
        // worked out.
        ASSERT_TRUE(hunter->SetDestination(target));
        app.Step(1.0 / 60.0);
        // Read after the Step, so it counts the frames that ended with the plan unfinished.
        // Restarting the search for each new goal would keep this number growing.
        planningFrames += hunter->pathPending() ? 1 : 0;
        if (Distance(g->transform().position(), target) < 1.5f) {
            caught = frame / 60.0;
            break;
        }
    }
    ASSERT_GT(caught, 0) << "stuck at " << g->transform().position().x << ","
                         << g->transform().position().z;
    // About 55 m of weaving at 5 m/s.
    EXPECT_LT(caught, 16.0);
    // The long first plan finishes: new nearby destinations slide its end, not restart it.
    EXPECT_LE(planningFrames, 10);
}

}  // namespace

namespace {

TEST_F(AgentTest, AnAgentStandingAtTheGoalDoesNotHoldTheOtherOffForGood) {
    // The hunter walking to a patrol point while a hider lingers right beside it: the crowd keeps
    // them apart, and the walker must still count as arrived.
    NavMeshAgent* walker = MakeAgent({2, 0, 5});
    // Has no destination and stands 0.5 m from the walker's goal, since the offsets are 0.4 m and
    // 0.3 m.
    NavMeshAgent* stander = MakeAgent({8.0f, 0, 5.3f});
    ASSERT_TRUE(walker->isOnNavMesh());
    ASSERT_TRUE(stander->isOnNavMesh());
    ASSERT_TRUE(walker->SetDestination({7.6f, 0, 5}));
    double took = RunUntil([&] { return !walker->hasPath(); }, 20);
    ASSERT_GT(took, 0) << "stalled at " << walker->transform().position().x;
    // The walker may stop short because the other is in its way, so arrival is allowed up to 1 m
    // from the goal.
    EXPECT_LE(Flat(walker->transform().position(), {7.6f, 0, 5}), 1.0f);
}

// The player's capsule is no agent, and agents cannot push it: one sent right through where the
// player stands goes round or stops at its surface, and never stands inside it.
TEST(AgentCapsuleTest, AgentsKeepOutOfThePlayersCapsule) {
    struct Case {
        const char* what;
        Vec3 player;  // where the player stands
        Vec3 goal;
        bool reaches;  // the goal lies clear of the capsule
    } cases[] = {
        {"in the way in the open", {0, 0, -8}, {4, 0, -8}, true},
        {"on the goal", {4, 0, -8}, {4, 0, -8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Application app;
        GameObject* player = app.CreateObject("PlayerArmature");
        player->transform().SetPosition(c.player);
        auto* capsule = player->AddComponent<CharacterController>();
        capsule->SetRadius(0.35f);
        ASSERT_TRUE(NavMesh::BakeFromBoxes(app, navtest::WallLevel()));
        GameObject* g = app.CreateObject("Enemy");
        g->transform().SetPosition({-4, 0, -8});
        auto* hunter = g->AddComponent<NavMeshAgent>();
        hunter->radius = 0.4f;
        ASSERT_TRUE(hunter->SetDestination(c.goal));
        float closest = 1e9f;
        for (int i = 0; i < 6 * 60 && hunter->hasPath(); ++i) {
            app.Step(kFrame);
            Vec3 d = g->transform().position() - c.player;
            closest = std::min(closest, std::hypot(d.x, d.z));
        }
        EXPECT_GE(closest, 0.75f - 0.02f) << "stood inside the player";
        EXPECT_FALSE(hunter->hasPath()) << "never let go of the errand";
        const Vec3 at = g->transform().position();
        if (c.reaches) {
            EXPECT_LE(std::hypot(at.x - c.goal.x, at.z - c.goal.z), 0.1f);
        }
    }
}

// A corridor too narrow for two agents side by side (a desk aisle): agents that meet in it, or
// find one standing, stopped or crawling there, get past instead of jamming, and never leave it.
TEST(AgentSqueezeTest, AgentsMeetingInANarrowAisleGetPast) {
    struct Case {
        const char* what;
        float speedA, speedB;  // B with speed 0 stands without a path
        bool bStopped;         // B has a path but is held stopped
    } cases[] = {
        {"both walking", 3.5f, 3.5f, false},
        {"both crawling", 0.2f, 0.2f, false},
        {"walking into a crawler", 3.5f, 0.2f, false},
        {"walking into one standing", 3.5f, 0.0f, false},
        {"walking into one stopped", 3.5f, 3.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Application app;
        // Inner width 1.4 m: 0.6 m of walkable strip for 0.4 m of clearance from each wall.
        ASSERT_TRUE(NavMesh::BakeFromBoxes(
            app, {navtest::Box({0, -0.1f, 0}, {8, 0.1f, 3}, NavArea::Walkable),
                  navtest::Box({0, 1.5f, 1.0f}, {8, 1.5f, 0.3f}, NavArea::Obstacle),
                  navtest::Box({0, 1.5f, -1.0f}, {8, 1.5f, 0.3f}, NavArea::Obstacle)}));
        auto make = [&](Vec3 at, float speed) {
            GameObject* g = app.CreateObject("student");
            g->transform().SetPosition(at);
            auto* agent = g->AddComponent<NavMeshAgent>();
            agent->speed = speed;
            return agent;
        };
        // Speed A alone decides this, so a fast A facing a crawling B still starts 6 m from the
        // middle.
        const float far = c.speedA < 1.0f ? 2.0f : 6.0f;  // crawlers start closer
        NavMeshAgent* a = make({-far, 0, 0}, c.speedA);
        NavMeshAgent* b = make(c.speedB > 0 ? Vec3{far, 0, 0} : Vec3{0, 0, 0}, c.speedB);
        app.Step(kFrame);
        ASSERT_TRUE(a->SetDestination({far, 0, 0}));
        if (c.speedB > 0) {
            ASSERT_TRUE(b->SetDestination({-far, 0, 0}));
            // Stopped only after it has a destination, so B keeps its path while it stands. That
            // differs from the case with speed 0, where it has none.
            b->SetIsStopped(c.bStopped);
        }
        // Moves B to the middle of the aisle, where A is bound to run into it.
        if (c.bStopped) b->transform().SetPosition({0, 0, 0});
        const float slowest = c.speedB > 0 ? std::min(c.speedA, c.speedB) : c.speedA;
        // The time both would need at the slower speed, plus half of that and 10 s. Two crawlers
        // get 4 / 0.2 x 1.5 + 10 = 40 s; a walker meeting a crawler gets 12 / 0.2 x 1.5 + 10 = 100
        // s.
        const double limit = 2.0 * far / slowest * 1.5 + 10.0;
        float widest = 0.0f;
        bool done = false;
        for (int i = 0; i < static_cast<int>(limit / kFrame) && !done; ++i) {
            app.Step(kFrame);
            for (NavMeshAgent* n : {a, b}) {
                widest = std::max(widest, std::fabs(n->transform().position().z));
            }
            // A always has to arrive. B counts only if it is on its way, since a standing or
            // stopped B would never finish.
            done = !a->hasPath() && (c.speedB <= 0 || c.bStopped || !b->hasPath());
        }
        EXPECT_TRUE(done) << "a at x " << a->transform().position().x << ", b at x "
                          << b->transform().position().x;
        // The walls are centred 1 m from the middle and are 0.3 m thick to each side, so their
        // inner faces lie at 0.7 m.
        EXPECT_LT(widest, 0.7f) << "an agent was pushed into a wall";
    }
}

}  // namespace
