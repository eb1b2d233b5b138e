// The capsule mover of characters: an upright capsule collider moved by Move(motion) with
// collide-and-slide against the solid colliders of the level (triggers and the character's own
// hierarchy are ignored). It climbs ledges up to `stepOffset` and slopes up to `slopeLimit`,
// keeps `skinWidth` between itself and what it touches, and stays glued to the ground when
// walking down slopes no steeper than `slopeLimit`.
//
// One Move is split in three passes, each an exact sweep of the capsule (CoreShapes.h) against
// the colliders one broadphase query found around it:
//   up   - the upward part of the motion, or `stepOffset` when walking on the ground;
//   side - the horizontal part, sliding along walls (up to 4 sweeps);
//   down - back down by what the up pass lifted plus the downward part of the motion.
// A step that lands on ground steeper than `slopeLimit` is taken back and the move is redone
// without it, so steep ramps and ledges higher than `stepOffset` block like walls. Before the
// passes the capsule is pushed out of anything it was put into and kept at least half a skin
// away from surfaces (sweeps that start touching are not reliable).
// Limits: upright capsules only; no dynamics (gravity and jumps are the caller's motion);
// boxes longer than about 200 m may let the capsule slip through (see BoxCollider::size).
// Cost: 3 to 6 sweeps and one contact test per Move, about 2 microseconds for a walking step
// (bench/physics).
//
// Unlike other colliders the capsule stays upright whatever its object's rotation; `center` is
// an offset in the object's local space. The capsule is scaled by the lossy scale (radius by
// the larger horizontal axis, height by the vertical one).
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

enum class CollisionFlags : int {
    None = 0,
    Sides = 1,  // touched something on the side (a wall, a ledge too high)
    Above = 2,  // hit a ceiling while moving up
    Below = 4,  // stands on something (grounded)
};
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool Any(CollisionFlags f) {
    return f != CollisionFlags::None;
}

class CharacterController : public ClonableComponent<CharacterController, Collider> {
  public:
    CharacterController() { SetCenter(Vec3(0, 1, 0)); }

    // Metres [limit: > 0].
    float radius() const { return radius_; }
    void SetRadius(float r) { SetShapeField(radius_, r); }
    // Total height with both caps, metres [limit: >= 2 * radius].
    float height() const { return height_; }
    void SetHeight(float h) { SetShapeField(height_, h); }

    float skinWidth = 0.08f;         // gap kept to obstacles, metres [limit: > 0, < radius]
    float stepOffset = 0.3f;         // highest ledge walked onto, metres [limit: >= 0]
    float slopeLimit = 45.0f;        // steepest walkable slope, degrees [limit: 0..90]
    float minMoveDistance = 0.001f;  // shorter moves are ignored, metres [limit: >= 0]

    // Moves by `motion` (metres, world space) as far as the level allows; the object's
    // transform is updated at once. Returns what the capsule touched.
    CollisionFlags Move(Vec3 motion);
    // The last Move ended standing on something.
    bool isGrounded() const { return grounded_; }
    // The actual displacement of the last Move divided by that frame's delta time.
    Vec3 velocity() const { return velocity_; }
    // What the last Move touched.
    CollisionFlags collisionFlags() const { return flags_; }

    WorldShape GetWorldShape() const override;
    void GetWorldBounds(Vec3& min, Vec3& max) const override;
    Vec3 ClosestPoint(Vec3 p) const override;

    void OnDestroy() override;

  private:
    struct Pass;
    Pass TryMove(Vec3 start, Vec3 motion, bool useStep);

    float radius_ = 0.5f;
    float height_ = 2.0f;
    Vec3 velocity_;
    CollisionFlags flags_ = CollisionFlags::None;
    bool grounded_ = false;
};

}  // namespace eng
