/*
 * Builds triangle meshes for simple shapes and merges them into larger ones. Each shape function
 * appends vertices and indices to a scratch buffer, which is then handed to a mesh through
 * SetGeometry, where bad triangles are dropped, the bounds are computed and the version goes up.
 * Round shapes share one routine that turns a profile around the Y axis. The builder makes the
 * same shapes, transforms them and appends them to its own lists, with indices shifted past the
 * vertices already there. Triangles wind counter-clockwise seen from the side their normals face,
 * and new shape code has to keep to that.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Scratch geometry under construction. Add returns the new vertex's index for use in Tri and Quad;
// Quad expects its corners in order around the edge and splits them along the a-c diagonal.
struct Geo {
    std::vector<Vertex> v;
    std::vector<uint32_t> i;
    uint32_t Add(Vec3 p, Vec3 n, Color c) {
        v.push_back({p, n, c});
        return static_cast<uint32_t>(v.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { i.insert(i.end(), {a, b, c}); }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

// Zero, negative, NaN and infinite sizes all take the fallback, so a bad argument still gives a
// visible shape.
float SafeSize(float v, float fallback) {
    return std::isfinite(v) && v > 0 ? v : fallback;
}

void BoxGeo(Geo& g, Vec3 size, Color c) {
    Vec3 h{SafeSize(size.x, 1) * 0.5f, SafeSize(size.y, 1) * 0.5f, SafeSize(size.z, 1) * 0.5f};
    // Each face: normal, and two axes spanning it (counter-clockwise seen from outside).
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (auto& f : faces) {
        Vec3 n = f[0], u = f[1], w = f[2];
        // Corner of the unit cube scaled by the half size: for size (2, 4, 6), P(-1, -1) on the +X
        // face is (1, -1, 1) scaled to (1, -2, 3).
        auto P = [&](float a, float b) { return Scale(n + u * a + w * b, h); };
        // Corners are not shared between faces, since each face needs its own normal for hard
        // edges.
        uint32_t i0 = g.Add(P(-1, -1), n, c), i1 = g.Add(P(1, -1), n, c);
        uint32_t i2 = g.Add(P(1, 1), n, c), i3 = g.Add(P(-1, 1), n, c);
        g.Quad(i0, i1, i2, i3);
    }
}

// A surface of revolution around Y from a profile of (radius, y, normal radial part, normal y)
// points, bottom to top.
struct ProfilePoint {
    float r, y, nr, ny;
};
// Lays down one ring of vertices per profile point, then joins neighbouring rings with quads. The
// profile must run bottom to top, or the faces turn inside out.
void LatheGeo(Geo& g, const std::vector<ProfilePoint>& profile, int segments, Color c) {
    segments = std::max(segments, 3);
    uint32_t base = static_cast<uint32_t>(g.v.size());
    // The last column repeats the first one's position to close the seam: 12 segments give 13
    // vertices per ring, and this is the stride between rings.
    const int cols = segments + 1;
    for (const auto& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float ca = std::cos(a), sa = std::sin(a);
            Vec3 n = Vec3{p.nr * sa, p.ny, p.nr * ca}.Normalized();
            // A profile normal of zero length cannot be normalized, so up stands in.
            if (n.SqrLength() == 0) n = Vec3::Up();
            g.Add({p.r * sa, p.y, p.r * ca}, n, c);
        }
    }
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        for (int s = 0; s < segments; ++s) {
            // `a` and `b` are neighbours on the lower ring, `d` and `e` the ones above them. Where
            // a ring has radius 0, one triangle of each quad has no area.
            uint32_t a = base + static_cast<uint32_t>(k * cols + s);
            uint32_t b = a + 1;
            uint32_t d = a + static_cast<uint32_t>(cols), e = d + 1;
            g.Quad(a, b, e, d);
        }
    }
}

// Flat disc facing up (ny > 0) or down.
void DiscGeo(Geo& g, float r, float y, float ny, int segments, Color c) {
    segments = std::max(segments, 3);
    // `ny` goes in unnormalized, so callers pass exactly 1 or -1.
    Vec3 n{0, ny, 0};
    uint32_t centre = g.Add({0, y, 0}, n, c);
    uint32_t first = static_cast<uint32_t>(g.v.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        g.Add({r * std::sin(a), y, r * std::cos(a)}, n, c);
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t a = first + static_cast<uint32_t>(s), b = a + 1;
        // The rim runs from +Z towards +X, counter-clockwise seen from above; a disc facing down
        // needs the opposite order.
        if (ny > 0)
            g.Tri(centre, a, b);
        else
            g.Tri(centre, b, a);
    }
}

// The profile is a half circle from the south pole to the north pole, at least two steps long. The
// radius is not checked here; callers pass it through SafeSize.
void SphereGeo(Geo& g, float radius, int segments, int rings, Color c, float yOffsetTop = 0,
               float yOffsetBottom = 0) {
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= rings; ++k) {
        float t = static_cast<float>(k) / static_cast<float>(rings);  // 0 bottom .. 1 top
        float phi = -kPi * 0.5f + kPi * t;
        float nr = std::cos(phi), ny = std::sin(phi);
        float off = ny >= 0 ? yOffsetTop : yOffsetBottom;
        profile.push_back({radius * nr, radius * ny + off, nr, ny});
    }
    LatheGeo(g, profile, segments, c);
}

// Moves the buffers out of `g`, so `g` must not be used for more geometry afterwards.
std::shared_ptr<Mesh> Make(Geo& g, const char* name) {
    auto m = std::make_shared<Mesh>(name);
    m->SetGeometry(std::move(g.v), std::move(g.i));
    return m;
}

void CapsuleGeo(Geo& g, float radius, float height, Color c, int segments) {
    radius = SafeSize(radius, 0.5f);
    // `height` is the total including both caps, so it cannot be less than the diameter; at
    // exactly that the capsule is a sphere.
    height = std::isfinite(height) ? std::max(height, 2 * radius) : 2 * radius;
    // Distance from the centre to each cap's equator: radius 0.5 and height 2 give 0.5, so the
    // caps end at y = -1 and 1.
    float half = height * 0.5f - radius;
    // Even ring count so the equator splits the two caps; the middle band is the cylinder.
    const int rings = 12;
    std::vector<ProfilePoint> profile;
    auto ring = [&](int k, float off) {
        float phi = -kPi * 0.5f + kPi * static_cast<float>(k) / static_cast<float>(rings);
        float nr = std::cos(phi), ny = std::sin(phi);
        profile.push_back({radius * nr, radius * ny + off, nr, ny});
    };
    // Bottom cap up to the equator, then the same equator raised: the band between the two
    // is the cylinder part.
    for (int k = 0; k <= rings / 2; ++k) ring(k, -half);
    // Starts again at the equator, ring 6, so that ring appears twice with the same horizontal
    // normal and the band between shades as a straight wall.
    for (int k = rings / 2; k <= rings; ++k) ring(k, half);
    LatheGeo(g, profile, segments, c);
}

void CylinderGeo(Geo& g, float radius, float height, Color c, int segments) {
    radius = SafeSize(radius, 0.5f);
    float h = SafeSize(height, 2.0f) * 0.5f;
    // The side and the end discs have separate rim vertices, because their normals differ by a
    // right angle there.
    LatheGeo(g, {{radius, -h, 1, 0}, {radius, h, 1, 0}}, segments, c);
    DiscGeo(g, radius, h, 1, segments, c);
    DiscGeo(g, radius, -h, -1, segments, c);
}

void ConeGeo(Geo& g, float radius, float height, Color c, int segments) {
    radius = SafeSize(radius, 0.5f);
    height = SafeSize(height, 1.0f);
    float h = height * 0.5f;
    // Side normal leans up by the slope.
    float len = std::sqrt(height * height + radius * radius);
    // Perpendicular to the slope: height 4 and radius 3 give length 5 and the normal (0.8, 0.6).
    float nr = height / len, ny = radius / len;
    // The tip is a full ring of radius 0, so every column keeps its own side normal there.
    LatheGeo(g, {{radius, -h, nr, ny}, {0, h, nr, ny}}, segments, c);
    DiscGeo(g, radius, -h, -1, segments, c);
}

void PlaneGeo(Geo& g, float width, float depth, Color c) {
    float w = SafeSize(width, 10) * 0.5f, d = SafeSize(depth, 10) * 0.5f;
    Vec3 n = Vec3::Up();
    // One quad at y = 0 centred on the origin, wound to face up only.
    uint32_t a = g.Add({-w, 0, d}, n, c), b = g.Add({w, 0, d}, n, c);
    uint32_t e = g.Add({w, 0, -d}, n, c), f = g.Add({-w, 0, -d}, n, c);
    g.Quad(a, b, e, f);
}

}  // namespace

// Replaces all geometry. A triangle with an index past the vertices is dropped whole, and so are
// one or two leftover indices: 8 indices give at most 2 triangles. Vertices are kept even if no
// triangle uses them, and they still count in the bounds.
void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_.clear();
    indices_.reserve(indices.size() - indices.size() % 3);
    const uint32_t n = static_cast<uint32_t>(vertices_.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (indices[t] < n && indices[t + 1] < n && indices[t + 2] < n) {
            indices_.insert(indices_.end(), {indices[t], indices[t + 1], indices[t + 2]});
        }
    }
    RecomputeBounds();
    ++version_;
}

// Multiplies into the stored colours, so calls add up: tinting by 0.5 twice leaves 0.25. Positions
// stay, so the bounds need no update.
void Mesh::Tint(Color c) {
    for (auto& v : vertices_) v.color = Mul(v.color, c);
    ++version_;
}

void Mesh::RecomputeBounds() {
    if (vertices_.empty()) {
        min_ = max_ = Vec3::Zero();
        return;
    }
    // Starts from a real vertex rather than zero, or a mesh away from the origin would have bounds
    // stretched to include it.
    min_ = max_ = vertices_[0].position;
    for (const auto& v : vertices_) {
        min_ = {std::min(min_.x, v.position.x), std::min(min_.y, v.position.y),
                std::min(min_.z, v.position.z)};
        max_ = {std::max(max_.x, v.position.x), std::max(max_.y, v.position.y),
                std::max(max_.z, v.position.z)};
    }
}

std::shared_ptr<Mesh> Mesh::Box(Vec3 size, Color c) {
    Geo g;
    BoxGeo(g, size, c);
    return Make(g, "Box");
}
std::shared_ptr<Mesh> Mesh::Sphere(float radius, Color c, int segments, int rings) {
    Geo g;
    SphereGeo(g, SafeSize(radius, 0.5f), segments, rings, c);
    return Make(g, "Sphere");
}
std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, Color c, int segments) {
    Geo g;
    CapsuleGeo(g, radius, height, c, segments);
    return Make(g, "Capsule");
}
std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, Color c, int segments) {
    Geo g;
    CylinderGeo(g, radius, height, c, segments);
    return Make(g, "Cylinder");
}
std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, Color c, int segments) {
    Geo g;
    ConeGeo(g, radius, height, c, segments);
    return Make(g, "Cone");
}
std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, Color c) {
    Geo g;
    PlaneGeo(g, width, depth, c);
    return Make(g, "Plane");
}

// ---- MeshBuilder

MeshBuilder& MeshBuilder::Add(const Mesh& mesh, Vec3 position, Quat rotation, Vec3 scale,
                              Color tint) {
    // Must be read before any vertex is appended: it shifts the added mesh's indices to where its
    // vertices land.
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    rotation = rotation.Normalized();
    // Normals go through the inverse scale so that squashed parts keep correct shading.
    auto inv = [](float s) { return std::fabs(s) > 1e-6f ? 1.0f / s : 0.0f; };
    Vec3 invScale{inv(scale.x), inv(scale.y), inv(scale.z)};
    for (const auto& v : mesh.vertices()) {
        Vertex out;
        out.position = position + rotation * Scale(v.position, scale);
        Vec3 n = (rotation * Scale(v.normal, invScale)).Normalized();
        // If the scaling wipes the normal out, the mesh's own normal is used as it is, without the
        // rotation.
        out.normal = n.SqrLength() > 0 ? n : v.normal;
        out.color = Mul(v.color, tint);
        vertices_.push_back(out);
    }
    for (uint32_t i : mesh.indices()) indices_.push_back(base + i);
    return *this;
}

MeshBuilder& MeshBuilder::AddBox(Vec3 center, Vec3 size, Color c, Quat rotation) {
    Geo g;
    BoxGeo(g, size, c);
    // The temporary mesh lives until Add returns, which is enough because Add copies its vertices
    // and indices.
    return Add(*Make(g, ""), center, rotation);
}
MeshBuilder& MeshBuilder::AddSphere(Vec3 center, float radius, Color c, int segments, int rings) {
    Geo g;
    SphereGeo(g, SafeSize(radius, 0.5f), segments, rings, c);
    return Add(*Make(g, ""), center);
}
MeshBuilder& MeshBuilder::AddCapsule(Vec3 center, float radius, float height, Color c,
                                     Quat rotation, int segments) {
    Geo g;
    CapsuleGeo(g, radius, height, c, segments);
    return Add(*Make(g, ""), center, rotation);
}
MeshBuilder& MeshBuilder::AddCylinder(Vec3 center, float radius, float height, Color c,
                                      Quat rotation, int segments) {
    Geo g;
    CylinderGeo(g, radius, height, c, segments);
    return Add(*Make(g, ""), center, rotation);
}
MeshBuilder& MeshBuilder::AddCone(Vec3 center, float radius, float height, Color c, Quat rotation,
                                  int segments) {
    Geo g;
    ConeGeo(g, radius, height, c, segments);
    return Add(*Make(g, ""), center, rotation);
}
MeshBuilder& MeshBuilder::AddPlane(Vec3 center, float width, float depth, Color c, Quat rotation) {
    Geo g;
    PlaneGeo(g, width, depth, c);
    return Add(*Make(g, ""), center, rotation);
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    auto m = std::make_shared<Mesh>(std::move(name));
    // Passes copies, so the builder keeps its parts and can go on adding and build again.
    m->SetGeometry(vertices_, indices_);
    return m;
}

}  // namespace eng
