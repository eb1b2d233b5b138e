/*
 * Holds the primitive shapes, raw geometry input and the builder to common rules: outward winding,
 * unit normals, finite positions and indices that stay within the vertex list. One helper does the
 * geometric checks on primitives with valid sizes, while the other tests feed in bad sizes, broken
 * index lists and transformed parts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"

using namespace eng;

namespace {

// Every primitive must be a closed, outward-facing surface inside its nominal size: the
// backend culls back faces, so an inward winding makes a wall vanish.
void ExpectOutwardAndInside(const Mesh& m, Vec3 halfExtent) {
    // Without this an empty mesh would pass, since both loops below would have nothing to check.
    ASSERT_GT(m.triangleCount(), 0u);
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    // For a convex shape the middle of the bounds lies inside, so a face points outward when its
    // normal has a positive dot product with the direction from here to the face.
    Vec3 centre = (m.boundsMin() + m.boundsMax()) * 0.5f;
    int outward = 0, total = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
        Vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
        Vec3 n = Cross(b - a, c - a);
        // The cross product is twice the triangle's area, so this skips areas below about 5e-7,
        // whose direction would be mostly rounding noise.
        if (n.SqrLength() < 1e-12f) continue;  // degenerate at poles
        ++total;
        Vec3 mid = (a + b + c) / 3.0f;
        if (Dot(n, mid - centre) > 0) ++outward;
        // Stored normals agree with the winding.
        EXPECT_GT(Dot(n, v[idx[t]].normal), -1e-4f);
    }
    EXPECT_EQ(outward, total);
    for (const auto& p : v) {
        EXPECT_LE(std::fabs(p.position.x), halfExtent.x + 1e-4f);
        EXPECT_LE(std::fabs(p.position.y), halfExtent.y + 1e-4f);
        EXPECT_LE(std::fabs(p.position.z), halfExtent.z + 1e-4f);
        EXPECT_NEAR(p.normal.Length(), 1.0f, 1e-3f);
    }
}

TEST(MeshTest, PrimitivesAreClosedOutwardAndSized) {
    // Box takes full edge lengths, so 2, 4, 6 gives half extents 1, 2, 3. The capsule's height of
    // 1.8 includes its caps, hence 0.9.
    ExpectOutwardAndInside(*Mesh::Box({2, 4, 6}), {1, 2, 3});
    ExpectOutwardAndInside(*Mesh::Sphere(0.5f), {0.5f, 0.5f, 0.5f});
    ExpectOutwardAndInside(*Mesh::Capsule(0.3f, 1.8f), {0.3f, 0.9f, 0.3f});
    ExpectOutwardAndInside(*Mesh::Cylinder(0.5f, 2.0f), {0.5f, 1.0f, 0.5f});
    ExpectOutwardAndInside(*Mesh::Cone(0.5f, 1.0f), {0.5f, 0.5f, 0.5f});
    auto cap = Mesh::Capsule(0.3f, 1.8f);
    EXPECT_NEAR(cap->boundsMax().y, 0.9f, 1e-4f);
    EXPECT_NEAR(cap->boundsMin().y, -0.9f, 1e-4f);
}

TEST(MeshTest, BadSizesFallBackInsteadOfProducingNaNs) {
    for (auto m : {Mesh::Box({-1, NAN, 0}), Mesh::Sphere(-2), Mesh::Capsule(NAN, 1),
                   Mesh::Cylinder(0, -1), Mesh::Cone(INFINITY, 0), Mesh::Plane(-1, NAN)}) {
        ASSERT_GT(m->triangleCount(), 0u) << m->name();
        for (const auto& v : m->vertices()) {
            ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
                        std::isfinite(v.position.z))
                << m->name();
        }
    }
    // A capsule shorter than its two caps is a sphere, not an inside-out shape.
    auto squat = Mesh::Capsule(0.5f, 0.2f);
    // The height of 0.2 is less than the two radii together, 1.0, so the radius decides the top.
    EXPECT_NEAR(squat->boundsMax().y, 0.5f, 1e-4f);
}

TEST(MeshTest, SetGeometryDropsTrianglesPointingPastTheVertices) {
    Mesh m;
    uint64_t before = m.version();
    // Of the eight indices only 0, 1, 2 survive: 0, 1, 7 names a vertex beyond the three given,
    // and the trailing 2, 1 is not a full triangle.
    m.SetGeometry({{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}}, {0, 1, 2, 0, 1, 7, 2, 1});
    EXPECT_EQ(m.indices(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_GT(m.version(), before);
}

TEST(MeshBuilderTest, MergesTransformedPartsWithTheirColours) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    auto body = MeshBuilder()
                    .AddBox({0, 1, 0}, {1, 2, 1}, red)
                    .AddSphere({0, 2.5f, 0}, 0.5f, blue)
                    .AddCylinder({2, 0, 0}, 0.1f, 1.0f, red, Quat::Euler(0, 0, 90))
                    .Build("Body");
    EXPECT_EQ(body->name(), "Body");
    EXPECT_NEAR(body->boundsMin().y, -0.1f, 1e-3f);  // the lying cylinder's radius
    // The sphere's centre at 2.5 plus its radius of 0.5.
    EXPECT_NEAR(body->boundsMax().y, 3.0f, 1e-3f);
    EXPECT_NEAR(body->boundsMax().x, 2.5f, 1e-3f);  // its half length along X
    int redCount = 0, blueCount = 0;
    for (const auto& v : body->vertices()) {
        if (v.color == red) ++redCount;
        if (v.color == blue) {
            ++blueCount;
            EXPECT_GE(v.position.y, 2.0f - 1e-4f);  // only the head is blue
        }
    }
    EXPECT_EQ(redCount + blueCount, static_cast<int>(body->vertices().size()));
    for (uint32_t i : body->indices()) ASSERT_LT(i, body->vertices().size());

    // A squashed part keeps unit normals that point the right way.
    auto flat = MeshBuilder().Add(*Mesh::Sphere(1), {}, {}, {1, 0.1f, 1}).Build();
    for (const auto& v : flat->vertices()) {
        EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-3f);
        // Above 0.099 the unsquashed height was over 0.99, so x and z together are at most about
        // 0.14. Scaling normals like positions would give a y of only about 0.57 at that limit;
        // dividing by the scale instead keeps it near 1.
        if (v.position.y > 0.099f) {
            EXPECT_GT(v.normal.y, 0.99f);
        }
    }
}

}  // namespace
