// Meshes: CPU-side triangle lists (positions, normals, per-vertex colours) that the GL backend
// uploads on first draw and again whenever `version()` changes. Our characters, furniture and
// disguise forms are composites of simple primitives merged by MeshBuilder, each part with its
// own colour, so one mesh draws in one call.
//
// Costs: a primitive of `segments` around and `rings` along costs about 2 * segments * rings
// triangles (sphere 16 x 12 = 384); building is O(vertices); nothing here touches the GPU.
// Limits: indices are 32-bit; a mesh with more than 4 billion vertices is not supported.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct Vertex {
    Vec3 position;                 // metres, in the mesh's own space
    Vec3 normal{0, 1, 0};          // unit length
    Color color = Color::White();  // multiplied with the material colour when drawn
};

class Mesh {
  public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    size_t triangleCount() const { return indices_.size() / 3; }
    // Replaces the geometry; indices that point past the vertices are dropped with their
    // triangle, so a bad mesh never reads out of bounds in the backend.
    void SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    // Multiplies every vertex colour (a tinted copy of a shared primitive).
    void Tint(Color c);
    // Axis-aligned bounds in mesh space (zero box for an empty mesh).
    Vec3 boundsMin() const { return min_; }
    Vec3 boundsMax() const { return max_; }
    // Bumped by every change: the backend re-uploads when it differs from what it holds.
    uint64_t version() const { return version_; }

    // ---- primitives, centred on the origin, Y up
    // Full sizes along X, Y, Z [limit: > 0].
    static std::shared_ptr<Mesh> Box(Vec3 size = Vec3::One(), Color c = Color::White());
    // [limits: radius > 0; segments >= 3; rings >= 2]
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, Color c = Color::White(),
                                        int segments = 16, int rings = 12);
    // Total height including both caps, along Y [limits: height >= 2 * radius, else a sphere].
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                         Color c = Color::White(), int segments = 16);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f,
                                          Color c = Color::White(), int segments = 16);
    // Apex up, base at -height / 2.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f,
                                      Color c = Color::White(), int segments = 16);
    // Horizontal, facing up, sizes along X and Z.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f,
                                       Color c = Color::White());

  private:
    friend class MeshBuilder;
    void RecomputeBounds();
    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    Vec3 min_, max_;
    uint64_t version_ = 1;
};

// Merges transformed primitives into one mesh. Each Add* places the part with a position,
// rotation and scale relative to the mesh origin and paints it with its colour.
class MeshBuilder {
  public:
    MeshBuilder& AddBox(Vec3 center, Vec3 size, Color c, Quat rotation = {});
    MeshBuilder& AddSphere(Vec3 center, float radius, Color c, int segments = 16, int rings = 12);
    MeshBuilder& AddCapsule(Vec3 center, float radius, float height, Color c, Quat rotation = {},
                            int segments = 16);
    MeshBuilder& AddCylinder(Vec3 center, float radius, float height, Color c, Quat rotation = {},
                             int segments = 16);
    MeshBuilder& AddCone(Vec3 center, float radius, float height, Color c, Quat rotation = {},
                         int segments = 16);
    MeshBuilder& AddPlane(Vec3 center, float width, float depth, Color c, Quat rotation = {});
    // Any mesh, transformed; its vertex colours are multiplied by `tint`.
    MeshBuilder& Add(const Mesh& mesh, Vec3 position, Quat rotation = {}, Vec3 scale = Vec3::One(),
                     Color tint = Color::White());
    size_t vertexCount() const { return vertices_.size(); }
    std::shared_ptr<Mesh> Build(std::string name = "Mesh") const;

  private:
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace eng
