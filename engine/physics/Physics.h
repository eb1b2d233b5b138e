// The physics contract of the game: ray, line and sphere queries against the colliders of the
// current application, each with a layer mask and a trigger choice. Colliders (Collider.h),
// the capsule mover (CharacterController.h) and moving bodies (Rigidbody.h) complete it; Bullet
// does the work behind it and never shows in a header.
//
// What the game relies on:
//   - Triggers are hit unless the caller says QueryTriggers::Ignore (UseGlobal means Collide).
//   - Casts report nearest first; overlaps report in creation order of the colliders, so the
//     hunter's "first candidate decides" rule is repeatable.
//   - A ray or line that starts inside (or on) a collider does not report it: a character's
//     sight line from its own feet is not blocked by its own capsule.
//   - A sphere cast reports a collider that already overlaps the sphere at the origin with
//     distance 0 (normal against the cast, point the collider's closest point to the origin),
//     so a swing whose blade did not move still finds the hider standing on it.
//   - Every query first brings moved colliders up to date, so a query right after a scripted
//     move sees the move.
//   - Without an application, or before the first collider exists, every query hits nothing.
//   - Bad numbers (NaN, infinite origin, zero direction, negative radius or distance) hit
//     nothing; a distance of "infinity" reaches kMaxDistance.
//
// Costs (one core, release build, bench/physics): a ray across a field of 200 boxes 0.07 to
// 0.3 microseconds (miss / stop at the nearest), a 2 m sphere sweep 0.3, a sphere overlap or a
// sight line in a school of about 100 boxes 0.5, plus about 1 after a transform changed (the
// lazy sync's scan). The fixed-buffer forms allocate nothing once warm. The trigger pass once
// per physics step costs one broadphase query per moving trigger (a solid mover, a capsule
// say, only looks through the level's triggers) and an exact test per candidate, about a
// microsecond each, not one test per pair of colliders.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Layers.h"

namespace eng {

class Collider;
class GameObject;
class Transform;

enum class QueryTriggers {
    UseGlobal,  // the project default: same as Collide
    Ignore,     // trigger colliders are invisible to the query
    Collide,    // trigger colliders are hit like solid ones
};

struct RaycastHit {
    Vec3 point;                    // world point of contact
    Vec3 normal;                   // unit surface normal at the point, facing the query
    float distance = 0;            // metres from the origin along the direction
    Collider* collider = nullptr;  // what was hit
    // The scene object of the collider hit (nullptr for an empty hit).
    GameObject* gameObject() const;
};

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // How far an unbounded query reaches, metres (the level is about 60 x 40 m).
    static constexpr float kMaxDistance = 10000.0f;

    // Nearest collider along a ray of `maxDistance` metres; `direction` need not be unit.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::All(),
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Whether anything lies along the ray.
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::All(),
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Nearest collider on the segment from `start` to `end`.
    static bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, LayerMask mask = LayerMask::All(),
                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Whether anything lies on the segment.
    static bool Linecast(Vec3 start, Vec3 end, LayerMask mask = LayerMask::All(),
                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider along the ray, nearest first, one hit per collider.
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction,
                                              float maxDistance = kInfinity,
                                              LayerMask mask = LayerMask::All(),
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Nearest collider met by a sphere of `radius` swept along `direction` (distance 0 for one
    // that overlaps the sphere at the origin).
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity, LayerMask mask = LayerMask::All(),
                           QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Colliders met by the swept sphere written to `results`, nearest first; returns how many
    // (never more than `bufferSize`; the nearest ones are kept).
    static int SphereCastNonAlloc(Vec3 origin, float radius, Vec3 direction, RaycastHit* results,
                                  int bufferSize, float maxDistance = kInfinity,
                                  LayerMask mask = LayerMask::All(),
                                  QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The nearest collider met by the swept sphere further than `past` metres along (none it
    // overlaps at the origin, then) and outside `ignore` and its children. `passedOver` gets at
    // least how many colliders met no further than that hit (or at all, when none is) were
    // passed over: fewer than N means the hit is also the first such one among the N nearest
    // hits of SphereCastNonAlloc.
    static bool SphereCastPast(Vec3 origin, float radius, Vec3 direction, float past,
                               const Transform* ignore, RaycastHit& hit, int& passedOver,
                               float maxDistance = kInfinity, LayerMask mask = LayerMask::All(),
                               QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Colliders touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                                LayerMask mask = LayerMask::All(),
                                                QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The same into a caller's buffer; returns how many (never more than `bufferSize`; the
    // first ones in creation order are kept).
    static int OverlapSphereNonAlloc(Vec3 center, float radius, Collider** results, int bufferSize,
                                     LayerMask mask = LayerMask::All(),
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Whether any collider touches or lies inside the sphere.
    static bool CheckSphere(Vec3 center, float radius, LayerMask mask = LayerMask::All(),
                            QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Brings every collider up to date with its transform now (queries do this themselves).
    static void SyncTransforms();

    // While one lives, rays and sphere casts on exactly `mask` (any trigger choice, no ignored
    // hierarchy) that stay inside the world box lo..hi are answered from the colliders found in
    // that box when it began: the same answers, cheaper for many casts made in one place while
    // nothing moves (the follow camera's placement). Anything that changes the world in the
    // meantime makes the casts walk the level as usual. One at a time.
    class Nearby {
      public:
        Nearby(Vec3 lo, Vec3 hi, LayerMask mask);
        ~Nearby();
        Nearby(const Nearby&) = delete;
        Nearby& operator=(const Nearby&) = delete;
    };
};

}  // namespace eng
