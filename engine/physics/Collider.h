// Collider components: the shapes the physics world knows. They follow their object's transform
// (world position, rotation and lossy scale), live in the world while the object is active and
// the collider enabled, and leave it on deactivation, disabling or destruction (ending their
// trigger contacts without exit messages).
//
// The layer of a collider is its object's layer (see Layers); its tag is the object's tag.
// Navigation bakes its mesh from colliders whose `navArea` is Walkable (floors, stairs) or
// Obstacle (walls, furniture); None is ignored by the bake.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class NavArea { None, Walkable, Obstacle };

class Collider : public Component {
public:
    // Offset of the shape's centre from the object's origin, in local space.
    Vec3 center;
    // Triggers report enter/exit and block nothing; queries hit them unless asked not to.
    bool isTrigger = false;
    // What the nav-mesh bake makes of this collider.
    NavArea navArea = NavArea::None;

    // World-space axis-aligned bounds of the shape right now.
    virtual void GetWorldBounds(Vec3& min, Vec3& max) const = 0;
    // The closest point of the shape to `p` (p itself when inside).
    virtual Vec3 ClosestPoint(Vec3 p) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Tells the world the shape changed (size, radius, centre, trigger flag).
    void MarkShapeDirty();

    // Opaque handle of the backend; the physics world owns what it points to.
    void* backendHandle = nullptr;
};

class BoxCollider : public ClonableComponent<BoxCollider, Collider> {
public:
    Vec3 size = Vec3::One();  // full extents in local space [limit: > 0]
    void GetWorldBounds(Vec3& min, Vec3& max) const override;
    Vec3 ClosestPoint(Vec3 p) const override;
};

class SphereCollider : public ClonableComponent<SphereCollider, Collider> {
public:
    float radius = 0.5f;  // metres, scaled by the largest axis of the lossy scale [limit: > 0]
    void GetWorldBounds(Vec3& min, Vec3& max) const override;
    Vec3 ClosestPoint(Vec3 p) const override;
};

// Upright capsules only (axis along the object's local Y), as characters use.
class CapsuleCollider : public ClonableComponent<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;  // metres [limit: > 0]
    float height = 2.0f;  // total height including both caps [limit: >= 2 * radius]
    void GetWorldBounds(Vec3& min, Vec3& max) const override;
    Vec3 ClosestPoint(Vec3 p) const override;
};

}  // namespace eng
