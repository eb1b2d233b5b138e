#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

QueryFilter Filter(LayerMask mask, QueryTriggers triggers) {
    QueryFilter f;
    f.mask = mask;
    f.triggers = triggers;
    return f;
}

// Unit direction and usable reach of a cast, or false when the cast can hit nothing.
bool PrepareCast(Vec3 origin, Vec3& direction, float& maxDistance) {
    // An infinite maxDistance passes on purpose, since it is the default and is clamped below; NaN
    // must stop here because it would slip through that clamp.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) return false;
    float len = direction.Length();
    // Guards the division below. A Linecast whose two ends coincide stops here and hits nothing.
    if (!(len > 1e-12f)) return false;
    direction = direction / len;
    if (maxDistance > Physics::kMaxDistance) maxDistance = Physics::kMaxDistance;
    // Zero is accepted because a sphere cast of no length still reports what it overlaps at the
    // origin. The ray callers reject zero themselves.
    return maxDistance >= 0;
}

bool ValidSphere(Vec3 center, float radius) {
    return Finite(center) && std::isfinite(radius) && radius >= 0;
}

// Radius 0 is a point; Bullet wants a tiny sphere instead.
float SphereRadius(float radius) {
    // 0 becomes 0.0001 while 0.5 stays. The world's ray visitor also reads radius 0 as a plain
    // ray, so the floor keeps a sphere cast on the sphere test.
    return radius > 1e-4f ? radius : 1e-4f;
}

}  // namespace

GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    // PrepareCast rewrites the by-value direction and maxDistance, so it must run before they are
    // used below. On a miss `hit` keeps its old contents.
    if (!w || !PrepareCast(origin, direction, maxDistance) || maxDistance <= 0) return false;
    return w->Raycast(origin, direction, maxDistance, Filter(mask, triggers), &hit, nullptr);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Physics::Linecast(Vec3 start, Vec3 end, RaycastHit& hit, LayerMask mask,
                       QueryTriggers triggers) {
    Vec3 d = end - start;
    // The unnormalized difference serves as direction and its length as reach: (0,0,0) to (3,0,4)
    // casts 5 m along (0.6, 0, 0.8).
    return Raycast(start, d, hit, d.Length(), mask, triggers);
}

bool Physics::Linecast(Vec3 start, Vec3 end, LayerMask mask, QueryTriggers triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w || !PrepareCast(origin, direction, maxDistance) || maxDistance <= 0) return out;
    w->Raycast(origin, direction, maxDistance, Filter(mask, triggers), nullptr, &out);
    return out;
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask, QueryTriggers triggers) {
    // The world sorts its hits before cutting them to the capacity, so a buffer of one receives
    // the nearest.
    return SphereCastNonAlloc(origin, radius, direction, &hit, 1, maxDistance, mask, triggers) > 0;
}

int Physics::SphereCastNonAlloc(Vec3 origin, float radius, Vec3 direction, RaycastHit* results,
                                int bufferSize, float maxDistance, LayerMask mask,
                                QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w || !results || bufferSize <= 0 || !ValidSphere(origin, radius) ||
        !PrepareCast(origin, direction, maxDistance)) {
        return 0;
    }
    return w->SphereCast(origin, SphereRadius(radius), direction, maxDistance,
                         Filter(mask, triggers), results, bufferSize);
}

bool Physics::SphereCastPast(Vec3 origin, float radius, Vec3 direction, float past,
                             const Transform* ignore, RaycastHit& hit, int& passedOver,
                             float maxDistance, LayerMask mask, QueryTriggers triggers) {
    passedOver = 0;
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w || !ValidSphere(origin, radius) || !PrepareCast(origin, direction, maxDistance)) {
        return false;
    }
    QueryFilter f = Filter(mask, triggers);
    f.ignoreHierarchy = ignore;
    f.past = past >= 0 ? past : -1.0f;  // a bad `past` passes over nothing
    return w->SphereCast(origin, SphereRadius(radius), direction, maxDistance, f, &hit, 1,
                         &passedOver) > 0;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                              QueryTriggers triggers) {
    std::vector<Collider*> out;
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w || !ValidSphere(center, radius)) return out;
    // The radius goes in unraised, unlike in a sphere cast: the overlap test compares squared
    // distances, so 0 works as a point.
    w->OverlapSphere(center, radius, Filter(mask, triggers), nullptr, 0, &out);
    return out;
}

int Physics::OverlapSphereNonAlloc(Vec3 center, float radius, Collider** results, int bufferSize,
                                   LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w || !results || bufferSize <= 0 || !ValidSphere(center, radius)) return 0;
    return w->OverlapSphere(center, radius, Filter(mask, triggers), results, bufferSize, nullptr);
}

bool Physics::CheckSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w || !ValidSphere(center, radius)) return false;
    // With both outputs null the world returns the full count, as capacity limits it only when a
    // buffer is given.
    return w->OverlapSphere(center, radius, Filter(mask, triggers), nullptr, 0, nullptr) > 0;
}

Physics::Nearby::Nearby(Vec3 lo, Vec3 hi, LayerMask mask) {
    if (!Finite(lo) || !Finite(hi)) return;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BeginNearby(lo, hi, mask);
}

Physics::Nearby::~Nearby() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->EndNearby();
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

}  // namespace eng
