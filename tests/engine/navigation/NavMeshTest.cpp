#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Application.h"
#include "engine/navigation/NavMesh.h"
#include "tests/engine/navigation/NavFixture.h"

using namespace eng;
using navtest::Box;

namespace {

struct NavMeshTest : ::testing::Test {
    Application app;
    void SetUp() override { ASSERT_TRUE(NavMesh::BakeFromBoxes(app, navtest::WallLevel(true))); }
};

TEST_F(NavMeshTest, BakeMakesAMeshAndBadInputMakesNone) {
    EXPECT_TRUE(NavMesh::IsBaked());
    EXPECT_GT(NavMesh::PolygonCount(app), 0);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<NavBox> boxes;
    } cases[] = {
        {"no boxes", {}},
        {"only obstacles", {Box({0, 1, 0}, {5, 1, 5}, NavArea::Obstacle)}},
        {"only None", {Box({0, 0, 0}, {5, 0.1f, 5}, NavArea::None)}},
        {"non-finite", {Box({nan, 0, 0}, {5, 0.1f, 5}, NavArea::Walkable)}},
        {"floor too small for the agent", {Box({0, 0, 0}, {0.3f, 0.1f, 0.3f}, NavArea::Walkable)}},
        {"far too large", {Box({0, 0, 0}, {1e6f, 0.1f, 1e6f}, NavArea::Walkable)}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(NavMesh::BakeFromBoxes(app, c.boxes)) << c.what;
        EXPECT_FALSE(NavMesh::IsBaked()) << c.what;
        NavMeshHit hit;
        EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 5)) << c.what;
    }
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointOnlyWithinTheRadius) {
    struct Case {
        Vec3 p;
        float radius;
        bool found;
        float maxError;  // how far the answer may be from `expect`
        Vec3 expect;
    } cases[] = {
        {{3, 0, 3}, 1.0f, true, 0.15f, {3, 0, 3}},         // on the floor
        {{3, 1.5f, 3}, 2.0f, true, 0.15f, {3, 0, 3}},      // above it: straight down
        {{3, 1.5f, 3}, 1.0f, false, 0, {}},                // above, radius too short
        {{11.5f, 0, 3}, 2.5f, true, 0.35f, {9.6f, 0, 3}},  // beyond the edge, in reach
        {{11.5f, 0, 3}, 1.0f, false, 0, {}},               // beyond the edge, out of reach
        {{0, 0, 0}, 1.0f, true, 0.2f, {-0.6f, 0, 0}},      // inside the wall: either side
        {{3, 0, 3}, 0.0f, false, 0, {}},                   // no radius
        {{3, 0, 3}, -1.0f, false, 0, {}},
        {{3, 0, 3}, std::numeric_limits<float>::infinity(), true, 0.15f, {3, 0, 3}},
        {{std::numeric_limits<float>::quiet_NaN(), 0, 0}, 5.0f, false, 0, {}},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        bool found = NavMesh::SamplePosition(c.p, hit, c.radius);
        ASSERT_EQ(found, c.found) << c.p.x << "," << c.p.y << "," << c.p.z << " r " << c.radius;
        EXPECT_EQ(hit.hit, c.found);
        if (!found) continue;
        EXPECT_LE(hit.distance, c.radius);
        EXPECT_NEAR(hit.distance, Distance(c.p, hit.position), 1e-4f);
        if (c.p.x == 0) {
            // Inside the wall: the nearest point lies on one side, a radius off the wall.
            EXPECT_NEAR(std::fabs(hit.position.x), 0.6f, c.maxError);
        } else {
            EXPECT_LE(Distance(hit.position, c.expect), c.maxError);
        }
    }
}

// Points off the mesh take the wider searches, whose answers are kept: asked again they answer
// the same, and a new mesh answers for itself, not with what the old one said.
TEST_F(NavMeshTest, FarPointsAskedAgainAnswerForTheMeshBakedNow) {
    const Vec3 beyond{11.5f, 0, 3};  // off the floor's edge at x = 10
    NavMeshHit first, again;
    ASSERT_TRUE(NavMesh::SamplePosition(beyond, first, 2.5f));
    ASSERT_TRUE(NavMesh::SamplePosition(beyond, again, 2.5f));
    EXPECT_EQ(again.position, first.position);
    EXPECT_EQ(again.distance, first.distance);
    NavMeshHit none;
    EXPECT_FALSE(NavMesh::SamplePosition({30, 0, 3}, none, 5.0f));

    // The floor now reaches further: the point lies on it, and the empty spot has floor nearby.
    ASSERT_TRUE(
        NavMesh::BakeFromBoxes(app, {Box({10, -0.1f, 0}, {20, 0.1f, 10}, NavArea::Walkable)}));
    NavMeshHit after;
    ASSERT_TRUE(NavMesh::SamplePosition(beyond, after, 2.5f));
    EXPECT_LT(after.distance, 0.15f);
    EXPECT_TRUE(NavMesh::SamplePosition({30, 0, 3}, none, 5.0f));
}

TEST_F(NavMeshTest, PathAroundTheWallTurnsAtItsEnd) {
    std::vector<Vec3> corners;
    ASSERT_TRUE(NavMesh::CalculatePath({-4, 0, 0}, {4, 0, 0}, corners));
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LE(Distance(corners.front(), {-4, 0, 0}), 0.2f);
    EXPECT_LE(Distance(corners.back(), {4, 0, 0}), 0.2f);
    bool roundTheEnd = false;
    for (const Vec3& c : corners) roundTheEnd = roundTheEnd || std::fabs(c.z) > 6.0f;
    EXPECT_TRUE(roundTheEnd);
    // No leg of the path crosses the wall.
    for (size_t i = 1; i < corners.size(); ++i) {
        Vec3 a = corners[i - 1], b = corners[i];
        if ((a.x < 0) != (b.x < 0)) {
            float t = a.x / (a.x - b.x);
            EXPECT_GT(std::fabs(a.z + (b.z - a.z) * t), 6.0f);
        }
    }

    // Same side of the wall: one straight leg.
    ASSERT_TRUE(NavMesh::CalculatePath({-4, 0, -3}, {-4, 0, 3}, corners));
    EXPECT_EQ(corners.size(), 2u);

    // The island cannot be reached: a partial path, reported as such.
    EXPECT_FALSE(NavMesh::CalculatePath({-4, 0, 0}, {40, 0, 0}, corners));
    EXPECT_FALSE(corners.empty());
    // Nowhere near the mesh at all.
    EXPECT_FALSE(NavMesh::CalculatePath({-4, 0, 0}, {0, 0, 100}, corners));
    EXPECT_TRUE(corners.empty());
}

TEST_F(NavMeshTest, RotatedAndThickObstaclesAreSolid) {
    // A 4 m thick block: its inside must not be walkable (no hollow between its faces), nor its
    // top (it is not a floor). A box turned by 45 degrees blocks along its diagonal.
    ASSERT_TRUE(NavMesh::BakeFromBoxes(
        app,
        {Box({0, -0.1f, 0}, {10, 0.1f, 10}, NavArea::Walkable),
         Box({-5, 1, -5}, {2, 1, 2}, NavArea::Obstacle),
         NavBox{{5, 1, 5}, {2, 1, 0.2f}, Quat::AngleAxis(45, Vec3::Up()), NavArea::Obstacle}}));
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({-5, 0, -5}, hit, 3.0f));
    EXPECT_GE(Distance(hit.position, {-5, 0, -5}), 2.3f) << "snapped into the block";
    ASSERT_TRUE(NavMesh::SamplePosition({-5, 2.2f, -5}, hit, 4.0f));
    EXPECT_LT(hit.position.y, 0.3f) << "the block's top is not walkable";
    // The turned wall runs from (3.6, 3.6) to (6.4, 6.4); its middle is blocked, its ends free.
    ASSERT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, 2.0f));
    EXPECT_GE(Distance(hit.position, {5, 0, 5}), 0.5f);
    ASSERT_TRUE(NavMesh::SamplePosition({5, 0, 3}, hit, 0.5f));
}

TEST_F(NavMeshTest, WallsAsThinAsACellStillSplitTheFloor) {
    // A 0.2 m partition on 0.2 m cells, its faces on cell edges (no cell centre inside it),
    // straight and turned: each seals the floor into two halves.
    struct Case {
        const char* what;
        NavBox wall;
    } cases[] = {
        {"straight", Box({0, 1.5f, 0}, {0.1f, 1.5f, 5}, NavArea::Obstacle)},
        {"thinner than a cell", Box({0.05f, 1.5f, 0}, {0.04f, 1.5f, 5}, NavArea::Obstacle)},
        {"turned",
         NavBox{
             {0, 1.5f, 0}, {0.1f, 1.5f, 5.2f}, Quat::AngleAxis(30, Vec3::Up()), NavArea::Obstacle}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(NavMesh::BakeFromBoxes(
            app, {Box({0, -0.1f, 0}, {10.2f, 0.1f, 4}, NavArea::Walkable), c.wall}))
            << c.what;
        std::vector<Vec3> corners;
        EXPECT_FALSE(NavMesh::CalculatePath({-4, 0, 0}, {4, 0, 0}, corners)) << c.what;
        NavMeshHit hit;
        EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.3f)) << c.what;
    }
}

TEST_F(NavMeshTest, OverARampTheNearestPointIsOnTheRampStraightBelow) {
    // A 12 degree ramp between a floor and a platform: a point over the ramp finds the ramp
    // right below it, at the slope's height there, not the level floor or platform beside it.
    NavBox ramp = Box({3.9f, 0.55f, 0}, {3.0f, 0.1f, 2.0f}, NavArea::Walkable);
    ramp.rotation = Quat::AngleAxis(12.0f, Vec3::Forward());
    ASSERT_TRUE(
        NavMesh::BakeFromBoxes(app, {Box({-4, -0.1f, 0}, {5, 0.1f, 3}, NavArea::Walkable), ramp,
                                     Box({9.8f, 1.17f, 0}, {3, 0.1f, 2}, NavArea::Walkable)}));
    // The ramp's top face rises from (3.879, 0.648) at tan 12 degrees.
    auto slopeAt = [](float x) { return 0.648f + std::tan(12.0f * kDeg2Rad) * (x - 3.879f); };
    for (const Vec3 p : {Vec3(3.9f, 1.0f, 0.0f), Vec3(5.5f, 1.6f, 1.0f), Vec3(2.0f, 0.7f, -0.8f),
                         Vec3(6.2f, 1.1f, 0.0f)}) {
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition(p, hit, 5.0f)) << p.x;
        EXPECT_FLOAT_EQ(hit.position.x, p.x);
        EXPECT_FLOAT_EQ(hit.position.z, p.z);
        EXPECT_NEAR(hit.position.y, slopeAt(p.x), 0.15f) << p.x;
    }
}

TEST_F(NavMeshTest, WalkableTopsWithinClimbJoinAndHighOnesDoNot) {
    // A 0.2 m step up joins the floor; a 1 m platform without a ramp stays its own island.
    ASSERT_TRUE(NavMesh::BakeFromBoxes(app, {Box({0, -0.1f, 0}, {10, 0.1f, 10}, NavArea::Walkable),
                                             Box({-5, 0.1f, 0}, {2, 0.1f, 3}, NavArea::Walkable),
                                             Box({5, 0.5f, 0}, {2, 0.5f, 3}, NavArea::Walkable)}));
    std::vector<Vec3> corners;
    EXPECT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {-5, 0.2f, 0}, corners));
    ASSERT_FALSE(corners.empty());
    EXPECT_NEAR(corners.back().y, 0.2f, 0.15f);
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {5, 1.0f, 0}, corners));
}

}  // namespace
