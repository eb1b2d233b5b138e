#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {

// Sizes below this are raised to it, so that a zero scale makes a sliver, not a broken shape.
constexpr float kMinSize = 1e-4f;

bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(Vec3 v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}
Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The closest point of the segment a..b to p.
Vec3 ClosestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float len2 = ab.SqrLength();
    if (len2 < 1e-12f) return a;
    float t = std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

Vec3 ClosestOnSphere(Vec3 center, float radius, Vec3 p) {
    Vec3 d = p - center;
    float len2 = d.SqrLength();
    if (len2 <= radius * radius) return p;
    return center + d * (radius / std::sqrt(len2));
}

WorldShape CapsuleShape(const Transform& t, Vec3 localCenter, float radius, float height,
                        Quat rotation) {
    Vec3 s = Abs(t.lossyScale());
    WorldShape w;
    w.kind = WorldShape::Kind::Capsule;
    w.center = t.TransformPoint(localCenter);
    w.rotation = rotation;
    w.radius = std::max(std::fabs(radius) * std::max(s.x, s.z), kMinSize);
    float total = std::max(std::fabs(height) * s.y, 2.0f * w.radius);
    w.halfHeight = total * 0.5f - w.radius;
    return w;
}

}  // namespace

// ---------------------------------------------------------------- world shapes

Vec3 WorldShape::ClosestPoint(Vec3 p) const {
    switch (kind) {
        case Kind::Box: {
            Vec3 local = rotation.Inverse() * (p - center);
            Vec3 c{std::clamp(local.x, -halfExtents.x, halfExtents.x),
                   std::clamp(local.y, -halfExtents.y, halfExtents.y),
                   std::clamp(local.z, -halfExtents.z, halfExtents.z)};
            if (c == local) return p;
            return center + rotation * c;
        }
        case Kind::Sphere:
            return ClosestOnSphere(center, radius, p);
        case Kind::Capsule: {
            Vec3 axis = rotation * Vec3::Up() * halfHeight;
            Vec3 onAxis = ClosestOnSegment(center - axis, center + axis, p);
            return ClosestOnSphere(onAxis, radius, p);
        }
    }
    return p;
}

void WorldShape::Bounds(Vec3& min, Vec3& max) const {
    Vec3 ext;
    switch (kind) {
        case Kind::Box: {
            // Extent of an oriented box along each world axis: |R| * half extents.
            Vec3 ax = rotation * Vec3::Right(), ay = rotation * Vec3::Up(),
                 az = rotation * Vec3::Forward();
            ext = Abs(ax) * halfExtents.x + Abs(ay) * halfExtents.y + Abs(az) * halfExtents.z;
            break;
        }
        case Kind::Sphere:
            ext = Vec3(radius, radius, radius);
            break;
        case Kind::Capsule:
            ext = Abs(rotation * Vec3::Up()) * halfHeight + Vec3(radius, radius, radius);
            break;
    }
    min = center - ext;
    max = center + ext;
}

bool WorldShape::IsValid() const {
    if (!Finite(center) || !Finite(rotation.x) || !Finite(rotation.y) || !Finite(rotation.z) ||
        !Finite(rotation.w)) {
        return false;
    }
    switch (kind) {
        case Kind::Box:
            return Finite(halfExtents) && halfExtents.x > 0 && halfExtents.y > 0 &&
                   halfExtents.z > 0;
        case Kind::Sphere:
            return Finite(radius) && radius > 0;
        case Kind::Capsule:
            return Finite(radius) && radius > 0 && Finite(halfHeight) && halfHeight >= 0;
    }
    return false;
}

// ---------------------------------------------------------------- membership

void Collider::OnEnable() {
    PhysicsWorld::Of(gameObject()->app()).Add(this);
}

void Collider::OnDisable() {
    if (auto* w = gameObject()->app().FindService<PhysicsWorld>()) w->Remove(this);
}

void Collider::OnDestroy() {
    if (auto* w = gameObject()->app().FindService<PhysicsWorld>()) w->Remove(this);
}

void Collider::MarkShapeDirty() {
    if (!backendHandle || !gameObject()) return;
    if (auto* w = gameObject()->app().FindService<PhysicsWorld>()) w->MarkDirty(this);
}

// ---------------------------------------------------------------- shapes

WorldShape BoxCollider::GetWorldShape() const {
    const Transform& t = transform();
    WorldShape w;
    w.kind = WorldShape::Kind::Box;
    w.center = t.TransformPoint(center);
    w.rotation = t.rotation();
    Vec3 h = Abs(Scale(size, t.lossyScale())) * 0.5f;
    w.halfExtents = {std::max(h.x, kMinSize), std::max(h.y, kMinSize), std::max(h.z, kMinSize)};
    return w;
}

WorldShape SphereCollider::GetWorldShape() const {
    const Transform& t = transform();
    Vec3 s = Abs(t.lossyScale());
    WorldShape w;
    w.kind = WorldShape::Kind::Sphere;
    w.center = t.TransformPoint(center);
    w.rotation = t.rotation();
    w.radius = std::max(std::fabs(radius) * std::max({s.x, s.y, s.z}), kMinSize);
    return w;
}

WorldShape CapsuleCollider::GetWorldShape() const {
    const Transform& t = transform();
    return CapsuleShape(t, center, radius, height, t.rotation());
}

// The character capsule stands upright whatever its object's rotation.
WorldShape CharacterCapsuleShape(const Transform& t, Vec3 localCenter, float radius, float height) {
    return CapsuleShape(t, localCenter, radius, height, Quat::Identity());
}

void BoxCollider::GetWorldBounds(Vec3& min, Vec3& max) const {
    GetWorldShape().Bounds(min, max);
}
void SphereCollider::GetWorldBounds(Vec3& min, Vec3& max) const {
    GetWorldShape().Bounds(min, max);
}
void CapsuleCollider::GetWorldBounds(Vec3& min, Vec3& max) const {
    GetWorldShape().Bounds(min, max);
}
Vec3 BoxCollider::ClosestPoint(Vec3 p) const {
    return GetWorldShape().ClosestPoint(p);
}
Vec3 SphereCollider::ClosestPoint(Vec3 p) const {
    return GetWorldShape().ClosestPoint(p);
}
Vec3 CapsuleCollider::ClosestPoint(Vec3 p) const {
    return GetWorldShape().ClosestPoint(p);
}

}  // namespace eng
