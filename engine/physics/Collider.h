// Collider components: the shapes the physics world knows. They follow their object's transform
// (world position, rotation and lossy scale), live in the world while the object is active and
// the collider enabled, and leave it on deactivation, disabling or destruction (ending their
// trigger contacts without exit messages).
//
// The layer of a collider is its object's layer (see Layers); its tag is the object's tag.
// Navigation bakes its mesh from colliders whose `navArea` is Walkable (floors, stairs) or
// Obstacle (walls, furniture); None is ignored by the bake.
//
// Moves are seen at once: every query first brings moved colliders up to date (a cheap stamp
// check per collider, nothing at all when no transform changed). A collider added outside a
// scene build takes the shape set right after AddComponent. A live collider whose size, radius,
// height or centre is set anew is looked at again at the next physics step (the setters tell its
// world), or at once after MarkShapeDirty(). The trigger flag and the object's layer are read
// live by every query.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class NavArea { None, Walkable, Obstacle };

// A collider's shape placed in the world, in metres: what the physics world is built from.
struct WorldShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 center;           // world centre of the shape
    Quat rotation;         // world orientation; a capsule's axis is rotation * up
    Vec3 halfExtents;      // box: half sizes along its own axes [limit: > 0]
    float radius = 0;      // sphere and capsule [limit: > 0]
    float halfHeight = 0;  // capsule: half the distance between its two cap centres [limit: >= 0]

    // The closest point of the shape to `p` (p itself when inside or on the surface).
    Vec3 ClosestPoint(Vec3 p) const;
    // World-space axis-aligned bounds.
    void Bounds(Vec3& min, Vec3& max) const;
    // Every number finite and every size positive (anything else stays out of the world).
    bool IsValid() const;
    // First entry of the ray origin + t * dir (dir unit, 0 <= t <= maxT) into the shape: `t`
    // and the outward normal there. False when missed, or when the origin is inside.
    bool Raycast(Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal) const;
    // First contact of a sphere of `radius` moved from `origin` along `dir` (unit) by at most
    // maxT: the travel `t`. False when missed; a sphere that already touches the shape at the
    // origin is left to the caller (overlap test).
    bool SphereCast(Vec3 origin, float radius, Vec3 dir, float maxT, float& t) const;
};

class Collider : public Component {
  public:
    Collider() = default;
    // A copy is a new collider, not yet in any world.
    Collider(const Collider& other)
        : Component(other),
          navArea(other.navArea),
          center_(other.center_),
          isTrigger_(other.isTrigger_) {}
    Collider& operator=(const Collider&) = delete;

    // Offset of the shape's centre from the object's origin, in local space.
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c) { SetShapeField(center_, c); }
    // Triggers report enter/exit and block nothing; queries hit them unless asked not to.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);
    // What the nav-mesh bake makes of this collider.
    NavArea navArea = NavArea::None;

    // The shape placed at the object's current world pose and lossy scale.
    virtual WorldShape GetWorldShape() const = 0;
    // World-space axis-aligned bounds of the shape right now.
    virtual void GetWorldBounds(Vec3& min, Vec3& max) const = 0;
    // The closest point of the shape to `p` (p itself when inside).
    virtual Vec3 ClosestPoint(Vec3 p) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Tells the world the shape changed, to be rebuilt before the next query (the setters
    // only have it looked at by the next physics step).
    void MarkShapeDirty();

    // Opaque handle of the backend; the physics world owns what it points to.
    void* backendHandle = nullptr;

  protected:
    // Sets a shape field: a live collider's world looks at it again at its next step.
    void SetShapeField(float& field, float value) {
        field = value;
        ShapeEdited();
    }
    void SetShapeField(Vec3& field, Vec3 value) {
        field = value;
        ShapeEdited();
    }
    void ShapeEdited();

  private:
    Vec3 center_;
    bool isTrigger_ = false;
};

class BoxCollider : public ClonableComponent<BoxCollider, Collider> {
  public:
    // Full extents in local space [limit: > 0; keep world sizes under about 200 m: beyond that
    // Bullet's sweeps lose precision near contact and a capsule may slip through].
    Vec3 size() const { return size_; }
    void SetSize(Vec3 s) { SetShapeField(size_, s); }
    WorldShape GetWorldShape() const override;
    void GetWorldBounds(Vec3& min, Vec3& max) const override;
    Vec3 ClosestPoint(Vec3 p) const override;

  private:
    Vec3 size_ = Vec3::One();
};

class SphereCollider : public ClonableComponent<SphereCollider, Collider> {
  public:
    // Metres, scaled by the largest axis of the lossy scale [limit: > 0].
    float radius() const { return radius_; }
    void SetRadius(float r) { SetShapeField(radius_, r); }
    WorldShape GetWorldShape() const override;
    void GetWorldBounds(Vec3& min, Vec3& max) const override;
    Vec3 ClosestPoint(Vec3 p) const override;

  private:
    float radius_ = 0.5f;
};

// Upright capsules only (axis along the object's local Y), as characters use.
class CapsuleCollider : public ClonableComponent<CapsuleCollider, Collider> {
  public:
    // Metres [limit: > 0].
    float radius() const { return radius_; }
    void SetRadius(float r) { SetShapeField(radius_, r); }
    // Total height including both caps [limit: >= 2 * radius].
    float height() const { return height_; }
    void SetHeight(float h) { SetShapeField(height_, h); }
    WorldShape GetWorldShape() const override;
    void GetWorldBounds(Vec3& min, Vec3& max) const override;
    Vec3 ClosestPoint(Vec3 p) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

}  // namespace eng
