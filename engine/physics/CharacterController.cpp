#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {

constexpr int kSlideIterations = 4;
constexpr int kSeparationIterations = 4;
constexpr float kMoveBoxMargin = 0.05f;  // metres around the box all passes of a Move stay in

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Travel along `dir` of at most `dist` that keeps the capsule `skin` away (measured along the
// obstacle's normal) from the first obstacle. `touched` tells whether the obstacle stopped the
// travel or lies within the skin gap at its end.
float Cast(PhysicsWorld& world, const Collider& self, Vec3 from, Vec3 dir, float dist, float skin,
           SweepHit& hit, bool& touched) {
    touched = false;
    if (!world.Sweep(self, from, dir, dist + 3 * skin, hit)) return dist;
    float closing = -Dot(dir, hit.normal);
    if (closing <= 1e-4f) return dist;  // sliding along or away from it
    float t = hit.distance - skin / closing;
    touched = t <= dist + 1e-4f;
    return std::clamp(t, 0.0f, dist);
}

}  // namespace

struct CharacterController::Pass {
    Vec3 end;
    CollisionFlags flags = CollisionFlags::None;
    bool landed = false;  // the down pass ended on something
    SweepHit ground;      // what it ended on
};

WorldShape CharacterController::GetWorldShape() const {
    return CharacterCapsuleShape(transform(), center(), radius_, height_);
}

void CharacterController::GetWorldBounds(Vec3& min, Vec3& max) const {
    GetWorldShape().Bounds(min, max);
}

Vec3 CharacterController::ClosestPoint(Vec3 p) const {
    return GetWorldShape().ClosestPoint(p);
}

void CharacterController::OnDestroy() {
    Collider::OnDestroy();
    // Its object's other colliders no longer belong to a moving body.
    if (auto* w = gameObject()->app().FindService<PhysicsWorld>()) {
        w->RefreshMovers(gameObject(), this);
    }
}

CharacterController::Pass CharacterController::TryMove(Vec3 start, Vec3 motion, bool useStep) {
    PhysicsWorld& world = PhysicsWorld::Of(gameObject()->app());
    WorldShape shape = GetWorldShape();
    const float skin = std::clamp(skinWidth, 1e-3f, shape.radius);
    const float limit = std::clamp(slopeLimit, 0.0f, 89.9f);
    Pass pass;
    Vec3 pos = start;
    SweepHit hit;
    bool touched = false;

    const float vertical = motion.y;
    const Vec3 horizontal(motion.x, 0, motion.z);

    // Up: the rising part of the motion, or the step height when walking.
    const float lift = useStep ? std::max(stepOffset, 0.0f) : 0.0f;
    const float up = std::max(vertical, 0.0f) + lift;
    float lifted = 0;
    if (up > 0) {
        lifted = Cast(world, *this, pos, Vec3::Up(), up, skin, hit, touched);
        pos.y += lifted;
        if (touched && vertical > 0) pass.flags = pass.flags | CollisionFlags::Above;
    }

    // Side: slide along what is hit. Every obstacle counts as an upright wall here, so the
    // rounded bottom of the capsule never rides up a ledge edge; climbing is the step's job.
    Vec3 remaining = horizontal;
    Vec3 walls[kSlideIterations];
    int wallCount = 0;
    float sideMoved = 0;
    for (int i = 0; i < kSlideIterations && remaining.SqrLength() > 1e-12f; ++i) {
        float len = remaining.Length();
        Vec3 dir = remaining / len;
        float t = Cast(world, *this, pos, dir, len, skin, hit, touched);
        pos += dir * t;
        sideMoved += t;
        if (!touched) break;
        pass.flags = pass.flags | CollisionFlags::Sides;
        Vec3 n = Vec3(hit.normal.x, 0, hit.normal.z).Normalized();
        if (n.SqrLength() < 0.5f) break;
        remaining = dir * (len - t);
        remaining -= n * Dot(remaining, n);
        // In a corner the second wall must not push back into the first one.
        for (int k = 0; k < wallCount; ++k) {
            if (Dot(remaining, walls[k]) < -1e-6f) remaining = Vec3();
        }
        walls[wallCount++] = n;
    }

    // Down: undo the step lift and apply the falling part of the motion. A grounded character
    // also snaps down as far as a walkable slope falls over the distance walked.
    const float down = (useStep ? lifted : 0.0f) + std::max(-vertical, 0.0f);
    float snap = 0;
    if (grounded_ && vertical <= 0) {
        snap = std::min(std::max(stepOffset, 0.0f), sideMoved * std::tan(limit * kDeg2Rad));
    }
    if (down + snap > 0) {
        float t = Cast(world, *this, pos, Vec3::Down(), down + snap, skin, hit, touched);
        if (touched) {
            pos.y -= t;
            pass.flags = pass.flags | CollisionFlags::Below;
            pass.landed = true;
            pass.ground = hit;
        } else {
            pos.y -= down;
        }
    }
    pass.end = pos;
    return pass;
}

CollisionFlags CharacterController::Move(Vec3 motion) {
    GameObject* g = gameObject();
    if (!g || !isActiveAndEnabled() || !Finite(motion)) return CollisionFlags::None;
    Application& app = g->app();
    if (motion.Length() < minMoveDistance) {
        velocity_ = Vec3();
        return flags_;
    }
    PhysicsWorld& world = PhysicsWorld::Of(app);
    world.SyncTransforms();
    const WorldShape shape = GetWorldShape();
    if (!shape.IsValid()) return CollisionFlags::None;

    // Out of anything the capsule was put into (a spawn point inside a desk, a door moved
    // onto it), and at least half the skin away from everything, before moving: sweeps that
    // start touching a surface are not reliable.
    const Vec3 origin = shape.center;
    const float skin = std::clamp(skinWidth, 1e-3f, shape.radius);
    // All passes stay within this box around the capsule: up by the rise and the step, along by
    // the motion, down by the fall and the snap, each sweep a few skins longer.
    {
        Vec3 lo, hi;
        shape.Bounds(lo, hi);
        const float reach =
            motion.Length() + 2.0f * std::max(stepOffset, 0.0f) + 10.0f * skin + kMoveBoxMargin;
        const Vec3 grow(reach, reach, reach);
        world.BeginMove(*this, lo - grow, hi + grow);
    }
    Vec3 start = origin;
    {
        // The push goes only as far as nothing stands in its way: another character walking
        // into this one (the hunter's agent does not see the player) would otherwise press it
        // into a wall and, once it is more than half-way into a thin one, out on the far side.
        const Vec3 push = world.Separate(*this, origin, skin * 0.5f, kSeparationIterations);
        const float len = push.Length();
        if (len > 1e-6f) {
            SweepHit hit;
            bool touched = false;
            start +=
                push / len * Cast(world, *this, origin, push / len, len, skin * 0.5f, hit, touched);
        }
    }

    const bool walking = grounded_ && motion.y <= 0 && stepOffset > 0 &&
                         (motion.x * motion.x + motion.z * motion.z) > 1e-12f;
    Pass pass = TryMove(start, motion, walking);
    if (walking && pass.landed && pass.end.y - start.y > 1e-3f) {
        // The step went up: keep it only if it stands on walkable ground no higher than
        // stepOffset above the floor the character stood on (its feet float skinWidth above
        // it). A contact on a ledge edge has a tilted normal, so look at the surface just
        // beyond the contact as well.
        const float cosLimit = std::cos(std::clamp(slopeLimit, 0.0f, 89.9f) * kDeg2Rad);
        const float floorLevel = start.y - shape.halfHeight - shape.radius - skin;
        auto withinStep = [&](float y) { return y - floorLevel <= stepOffset + 1e-3f; };
        const bool tooHigh =
            pass.end.y - start.y > stepOffset + 1e-3f || !withinStep(pass.ground.point.y);
        bool walkable = !tooHigh && pass.ground.normal.y >= cosLimit - 1e-4f;
        if (!walkable && !tooHigh) {
            Vec3 out = Vec3(pass.ground.point.x - pass.end.x, 0, pass.ground.point.z - pass.end.z)
                           .Normalized();
            Vec3 probe = pass.ground.point + out * 0.02f + Vec3::Up() * 0.05f;
            QueryFilter solid;
            solid.triggers = QueryTriggers::Ignore;
            solid.ignoreHierarchy = &transform();
            RaycastHit below;
            walkable = world.Raycast(probe, Vec3::Down(), 0.1f, solid, &below, nullptr) &&
                       below.normal.y >= cosLimit - 1e-4f && withinStep(below.point.y);
        }
        if (!walkable) pass = TryMove(start, motion, false);
    }

    world.EndMove();
    const Vec3 delta = pass.end - origin;
    Transform& t = transform();
    t.SetPosition(t.position() + delta);
    world.SyncCollider(this);

    const float dt = app.deltaTime();
    velocity_ = dt > 0 ? delta / dt : Vec3();
    flags_ = pass.flags;
    grounded_ = Any(flags_ & CollisionFlags::Below);
    return flags_;
}

}  // namespace eng
