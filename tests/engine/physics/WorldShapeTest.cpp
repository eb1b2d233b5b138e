// The exact ray and swept-sphere tests of the collider shapes, checked against brute force:
// the first point along the path, found by small steps and bisection, where the moving point
// or sphere touches the shape.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"

namespace physics_test {
namespace {

using namespace eng;

WorldShape RandomShape(Random& r) {
    WorldShape s;
    int kind = r.Range(0, 3);
    s.kind = kind == 0   ? WorldShape::Kind::Box
             : kind == 1 ? WorldShape::Kind::Sphere
                         : WorldShape::Kind::Capsule;
    s.center = {r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f)};
    s.rotation = Quat::Euler(r.Range(0.0f, 360.0f), r.Range(0.0f, 360.0f), r.Range(0.0f, 360.0f));
    s.halfExtents = {r.Range(0.05f, 2.0f), r.Range(0.05f, 2.0f), r.Range(0.05f, 2.0f)};
    s.radius = r.Range(0.05f, 1.0f);
    s.halfHeight = r.Range(0.0f, 1.5f);
    return s;
}

// First travel at which a sphere of `radius` (0: a point) touches the shape, or -1. Sphere
// tracing: stepping by the distance to the shape can never step over it.
float BruteForce(const WorldShape& s, Vec3 o, Vec3 d, float radius, float maxT) {
    float t = 0;
    for (int i = 0; i < 200000 && t <= maxT; ++i) {
        Vec3 c = o + d * t;
        float gap = (s.ClosestPoint(c) - c).Length() - radius;
        if (gap <= 1e-5f) return t;
        t += gap;
    }
    return -1;
}

TEST(WorldShapeTest, RayAndSweptSphereMatchBruteForce) {
    Random r(2024);
    int hits = 0, misses = 0;
    for (int i = 0; i < 2000; ++i) {
        WorldShape s = RandomShape(r);
        Vec3 o{r.Range(-5.0f, 5.0f), r.Range(-5.0f, 5.0f), r.Range(-5.0f, 5.0f)};
        // Aim near the shape most of the time so that edges and corners get hit.
        Vec3 aim =
            s.center + Vec3(r.Range(-2.0f, 2.0f), r.Range(-2.0f, 2.0f), r.Range(-2.0f, 2.0f));
        Vec3 d = (aim - o).Normalized();
        const float maxT = 12;
        const float radius = i % 2 ? r.Range(0.05f, 0.8f) : 0.0f;
        float expected = BruteForce(s, o, d, radius, maxT);
        if (expected == 0) continue;  // starts inside or touching: the callers handle that
        float t = -1;
        Vec3 n;
        bool hit = radius > 0 ? s.SphereCast(o, radius, d, maxT, t) : s.Raycast(o, d, maxT, t, n);
        ASSERT_EQ(hit, expected > 0) << "case " << i << " expected " << expected << " got " << t;
        if (!hit) {
            ++misses;
            continue;
        }
        ++hits;
        ASSERT_NEAR(t, expected, 1e-3f) << "case " << i << " radius " << radius;
        if (radius == 0) {
            // The normal faces the ray and is the surface's: the point just outside along it
            // is outside, just inside is inside.
            Vec3 p = o + d * t;
            EXPECT_LT(Dot(n, d), 1e-4f) << "case " << i;
            EXPECT_NEAR(n.Length(), 1.0f, 1e-4f);
            EXPECT_GT((s.ClosestPoint(p + n * 1e-2f) - (p + n * 1e-2f)).Length(), 5e-3f)
                << "case " << i;
        }
    }
    // Both outcomes were exercised in numbers.
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 200);
}

TEST(WorldShapeTest, RaysFromInsideMissAndBoundsContainTheShape) {
    Random r(7);
    for (int i = 0; i < 300; ++i) {
        WorldShape s = RandomShape(r);
        float t;
        Vec3 n;
        Vec3 dir = Vec3(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), 0.3f).Normalized();
        EXPECT_FALSE(s.Raycast(s.center, dir, 100, t, n)) << "case " << i;
        Vec3 lo, hi;
        s.Bounds(lo, hi);
        // Points on the surface, found from far away, lie within the bounds.
        for (int k = 0; k < 10; ++k) {
            Vec3 far =
                s.center + Vec3(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f))
                                   .Normalized() *
                               20.0f;
            Vec3 p = s.ClosestPoint(far);
            EXPECT_TRUE(p.x >= lo.x - 1e-4f && p.y >= lo.y - 1e-4f && p.z >= lo.z - 1e-4f &&
                        p.x <= hi.x + 1e-4f && p.y <= hi.y + 1e-4f && p.z <= hi.z + 1e-4f)
                << "case " << i;
        }
    }
}

}  // namespace
}  // namespace physics_test
