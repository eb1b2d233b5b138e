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
    // A segment shorter than about a micrometre counts as a point, which avoids dividing by almost
    // zero. This happens for a capsule whose half height is 0, where both ends coincide.
    Vec3 ab = b - a;
    float len2 = ab.SqrLength();
    if (len2 < 1e-12f) return a;
    float t = std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

Vec3 ClosestOnSphere(Vec3 center, float radius, Vec3 p) {
    Vec3 d = p - center;
    float len2 = d.SqrLength();
    // Points inside come back unchanged. That also covers p at the centre, so the division below
    // never sees a zero length when the radius is positive.
    if (len2 <= radius * radius) return p;
    return center + d * (radius / std::sqrt(len2));
}

WorldShape CapsuleShape(const Transform& t, Vec3 localCenter, float radius, float height,
                        Quat rotation) {
    // Mirrored (negative) scales count by their size only, since a negative radius or height would
    // make no valid shape.
    Vec3 s = Abs(t.lossyScale());
    WorldShape w;
    w.kind = WorldShape::Kind::Capsule;
    w.center = t.TransformPoint(localCenter);
    w.rotation = rotation;
    // The radius is settled first because the height depends on it: a total below two radii is
    // raised to that, leaving a half height of 0, in effect a sphere. With radius 0.5, height 2
    // and scale (1, 2, 3), the radius becomes 1.5, the total 4 and the half height 0.5.
    w.radius = std::max(std::fabs(radius) * std::max(s.x, s.z), kMinSize);
    float total = std::max(std::fabs(height) * s.y, 2.0f * w.radius);
    w.halfHeight = total * 0.5f - w.radius;
    return w;
}

// Entry of a ray (d unit) into the sphere c, r: false when missed or when o is inside.
bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, float& t) {
    // Solves |oc + t * d| = r, where b is negative when the ray heads towards the centre. From
    // (-5, 0, 0) along +x to a unit sphere at the origin: b = -5, k = 24, h = 1, so t = 5 - 1 = 4.
    // A sphere behind the origin gives a negative t and is rejected by the last test.
    Vec3 oc = o - c;
    float b = Dot(oc, d);
    float k = oc.SqrLength() - r * r;
    if (k <= 0) return false;  // inside
    float h = b * b - k;
    if (h < 0) return false;
    t = -b - std::sqrt(h);
    return t >= 0;
}

// Entry of a ray (d unit) into the capsule around segment a..b: the union of the two end
// spheres and the lateral surface of the cylinder between them.
bool RayCapsule(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float r, float& t) {
    // The inside test covers the whole capsule up front. Without it, an origin inside the cylinder
    // but outside both end spheres could report a cap as an entry.
    if ((ClosestOnSegment(a, b, o) - o).SqrLength() <= r * r) return false;  // inside
    bool hit = false;
    float best = 0, s = 0;
    auto take = [&](float v) {
        if (v >= 0 && (!hit || v < best)) {
            best = v;
            hit = true;
        }
    };
    if (RaySphere(o, d, a, r, s)) take(s);
    if (RaySphere(o, d, b, r, s)) take(s);
    Vec3 ba = b - a, oa = o - a;
    float baba = ba.SqrLength();
    if (baba > 1e-12f) {
        // The quadratic for the infinite cylinder is scaled by the squared axis length, which
        // saves normalising the axis. For a = (0, 0, 0), b = (0, 2, 0), r = 0.5 and a ray from
        // (-3, 1, 0) along +x: qa = 4, qb = -12, qc = 35, h = 4, so tc = (12 - 2) / 4 = 2.5.
        float bard = Dot(ba, d), baoa = Dot(ba, oa), rdoa = Dot(d, oa);
        float qa = baba - bard * bard;
        float qb = baba * rdoa - baoa * bard;
        float qc = baba * oa.SqrLength() - baoa * baoa - r * r * baba;
        float h = qb * qb - qa * qc;
        // qa falls to zero when the ray runs parallel to the axis; such a ray can enter only
        // through a cap, which the spheres above already handle.
        if (qa > 1e-12f && h >= 0) {
            float tc = (-qb - std::sqrt(h)) / qa;
            // Position along the axis, scaled like the quadratic: 0 is at a and baba at b. Hits
            // beyond either end lie on the infinite cylinder but not on the capsule.
            float y = baoa + tc * bard;
            if (y > 0 && y < baba) take(tc);
        }
    }
    t = best;
    return hit;
}

// Slab test of a ray against the box of half extents h centred at the origin (local space):
// entry t (0 when o is inside) and the axis entered through (-1 when inside).
bool RayBoxLocal(Vec3 o, Vec3 d, Vec3 h, float maxT, float& tEnter, int& axis) {
    // Starting at 0 rather than minus infinity is what leaves axis at -1 for an origin inside: no
    // slab is then entered at a positive t.
    float tmin = 0, tmax = maxT;
    axis = -1;
    const float oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z}, hh[3] = {h.x, h.y, h.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it either stays between them
        // throughout or misses. Handling it here also avoids the division by zero below.
        if (std::fabs(dd[i]) < 1e-12f) {
            if (oo[i] < -hh[i] || oo[i] > hh[i]) return false;
            continue;
        }
        float inv = 1.0f / dd[i];
        float t1 = (-hh[i] - oo[i]) * inv, t2 = (hh[i] - oo[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
        }
        tmax = std::min(tmax, t2);
        // The ray has left one slab, or run past maxT, before entering another, so it is never
        // within all three at once.
        if (tmin > tmax) return false;
    }
    tEnter = tmin;
    return true;
}

float Axis(Vec3 v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}
Vec3 Unit(int i, float sign) {
    return i == 0 ? Vec3(sign, 0, 0) : i == 1 ? Vec3(0, sign, 0) : Vec3(0, 0, sign);
}

}  // namespace

// ---------------------------------------------------------------- world shapes

bool WorldShape::Raycast(Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal) const {
    switch (kind) {
        case Kind::Box: {
            Quat inv = rotation.Inverse();
            // Rotation keeps lengths, so the direction stays unit and t found in the box's frame
            // is also the world distance.
            Vec3 o = inv * (origin - center), d = inv * dir;
            int axis = -1;
            if (!RayBoxLocal(o, d, halfExtents, maxT, t, axis) || axis < 0) return false;
            // The face entered looks against the ray: travelling along local +x enters through the
            // -x face, so the normal is local (-1, 0, 0) turned back to world space.
            normal = rotation * Unit(axis, Axis(d, axis) > 0 ? -1.0f : 1.0f);
            return true;
        }
        case Kind::Sphere:
            if (!RaySphere(origin, dir, center, radius, t) || t > maxT) return false;
            normal = (origin + dir * t - center).Normalized();
            return true;
        case Kind::Capsule: {
            Vec3 axis = rotation * Vec3::Up() * halfHeight;
            Vec3 a = center - axis, b = center + axis;
            if (!RayCapsule(origin, dir, a, b, radius, t) || t > maxT) return false;
            Vec3 p = origin + dir * t;
            normal = (p - ClosestOnSegment(a, b, p)).Normalized();
            return true;
        }
    }
    return false;
}

bool WorldShape::SphereCast(Vec3 origin, float r, Vec3 dir, float maxT, float& t) const {
    switch (kind) {
        case Kind::Sphere:
            return RaySphere(origin, dir, center, radius + r, t) && t <= maxT;
        case Kind::Capsule: {
            Vec3 axis = rotation * Vec3::Up() * halfHeight;
            return RayCapsule(origin, dir, center - axis, center + axis, radius + r, t) &&
                   t <= maxT;
        }
        case Kind::Box: {
            // The swept sphere meets the box where its centre's ray meets the box rounded by r:
            // the box grown by r, except near edges and corners, where it is the capsules of
            // radius r around the edges.
            Quat inv = rotation.Inverse();
            Vec3 o = inv * (origin - center), d = inv * dir;
            const Vec3 h = halfExtents;
            int axis = -1;
            if (!RayBoxLocal(o, d, h + Vec3(r, r, r), maxT, t, axis)) return false;
            // Where the centre enters the grown box decides which feature can be touched. Each
            // sign tells whether that point lies beyond the original box on that axis, and the
            // count separates face (1), edge (2) and corner (3).
            Vec3 p = o + d * t;
            float sign[3];
            int outside = 0;
            for (int i = 0; i < 3; ++i) {
                float v = Axis(p, i), e = Axis(h, i);
                sign[i] = v < -e ? -1.0f : v > e ? 1.0f : 0.0f;
                outside += sign[i] != 0 ? 1 : 0;
            }
            if (outside <= 1) return axis >= 0;  // a face (inside the grown box: an overlap)
            auto corner = [&](float sx, float sy, float sz) {
                return Vec3(sx * h.x, sy * h.y, sz * h.z);
            };
            bool hit = false;
            float best = 0, s = 0;
            // The edges that meet in the region: one for an edge, three for a corner.
            for (int free = 0; free < 3; ++free) {
                // For an edge, the free axis is the one whose sign is 0. With half extents (1, 1,
                // 1) and signs (1, 0, 1), only y is tried, giving the edge from (1, -1, 1) to (1,
                // 1, 1). In a corner region no axis is skipped, and the earliest hit wins.
                if (outside == 2 && sign[free] != 0) continue;
                float sg[3] = {sign[0], sign[1], sign[2]};
                sg[free] = -1;
                Vec3 a = corner(sg[0], sg[1], sg[2]);
                sg[free] = 1;
                Vec3 b = corner(sg[0], sg[1], sg[2]);
                if (RayCapsule(o, d, a, b, r, s) && s <= maxT && (!hit || s < best)) {
                    best = s;
                    hit = true;
                }
            }
            t = best;
            return hit;
        }
    }
    return false;
}

Vec3 WorldShape::ClosestPoint(Vec3 p) const {
    switch (kind) {
        case Kind::Box: {
            Vec3 local = rotation.Inverse() * (p - center);
            Vec3 c{std::clamp(local.x, -halfExtents.x, halfExtents.x),
                   std::clamp(local.y, -halfExtents.y, halfExtents.y),
                   std::clamp(local.z, -halfExtents.z, halfExtents.z)};
            // Returning p itself, not the rotated-back value, keeps an inside point free of
            // rounding error.
            if (c == local) return p;
            return center + rotation * c;
        }
        case Kind::Sphere:
            return ClosestOnSphere(center, radius, p);
        case Kind::Capsule: {
            Vec3 axis = rotation * Vec3::Up() * halfHeight;
            // A capsule is a sphere slid along its axis, so the sphere at the nearest axis point
            // gives the answer.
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
            // The axis segment's extent depends on orientation, while the radius adds equally in
            // each direction.
            ext = Abs(rotation * Vec3::Up()) * halfHeight + Vec3(radius, radius, radius);
            break;
    }
    min = center - ext;
    max = center + ext;
}

bool WorldShape::IsValid() const {
    // Finiteness needs its own check because infinity would pass the size comparisons below.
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
    // Looks the world up and tolerates its absence, in which case there is no membership to end.
    if (auto* w = gameObject()->app().FindService<PhysicsWorld>()) w->Remove(this);
}

void Collider::OnDestroy() {
    if (auto* w = gameObject()->app().FindService<PhysicsWorld>()) w->Remove(this);
}

void Collider::SetTrigger(bool on) {
    isTrigger_ = on;
    if (!backendHandle || !gameObject()) return;
    if (auto* w = gameObject()->app().FindService<PhysicsWorld>()) w->TriggerChanged();
}

void Collider::ShapeEdited() {
    if (!backendHandle || !gameObject()) return;
    if (auto* w = gameObject()->app().FindService<PhysicsWorld>()) w->ShapeEdited(this);
}

void Collider::MarkShapeDirty() {
    // Without a backend handle or an object there is nothing to refresh, so calling this early,
    // for example on a fresh copy, does nothing.
    if (!backendHandle || !gameObject()) return;
    if (auto* w = gameObject()->app().FindService<PhysicsWorld>()) w->MarkDirty(this);
}

// ---------------------------------------------------------------- shapes

WorldShape BoxCollider::GetWorldShape() const {
    const Transform& t = transform();
    WorldShape w;
    w.kind = WorldShape::Kind::Box;
    w.center = t.TransformPoint(center());
    w.rotation = t.rotation();
    Vec3 h = Abs(Scale(size_, t.lossyScale())) * 0.5f;
    w.halfExtents = {std::max(h.x, kMinSize), std::max(h.y, kMinSize), std::max(h.z, kMinSize)};
    return w;
}

WorldShape SphereCollider::GetWorldShape() const {
    const Transform& t = transform();
    Vec3 s = Abs(t.lossyScale());
    WorldShape w;
    w.kind = WorldShape::Kind::Sphere;
    w.center = t.TransformPoint(center());
    w.rotation = t.rotation();
    w.radius = std::max(std::fabs(radius_) * std::max({s.x, s.y, s.z}), kMinSize);
    return w;
}

WorldShape CapsuleCollider::GetWorldShape() const {
    const Transform& t = transform();
    return CapsuleShape(t, center(), radius_, height_, t.rotation());
}

// The character capsule stands upright whatever its object's rotation.
WorldShape CharacterCapsuleShape(const Transform& t, Vec3 localCenter, float radius, float height) {
    // Only the axis ignores the rotation. The centre still passes through the object's transform,
    // so an offset centre moves when the object turns.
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
