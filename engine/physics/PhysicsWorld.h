// The physics world of one application (a service, created with the first collider): the
// Bullet collision world behind Physics.h. Colliders register themselves here; queries, the
// capsule mover's sweeps and the trigger pass run here. Game code uses Physics.h instead.
//
// Bullet is used for collision detection only: a dynamic AABB tree (btDbvtBroadphase) for
// culling and GJK/EPA for the narrow phase; nothing is simulated. Rays, sphere casts and
// overlaps, the capsule mover's sweeps and most trigger contacts are decided by exact tests on
// our own shapes behind that tree (CoreShapes.h); GJK runs where only it can answer the same
// way (boxes against boxes, trigger pairs in Bullet's reporting band). Colliders are kept in sync
// lazily: before a query, only colliders whose transform (or an ancestor's) carries a newer
// change stamp than the last sync are rebuilt; when no transform changed at all, nothing is
// visited. At each physics step the colliders whose shape fields were set since the last one
// are compared with what they were built from, so such edits without MarkShapeDirty() are
// picked up there.
//
// Rays, sphere casts, overlaps and the trigger pass find their candidates among the colliders
// that stay put (the level) in a flat tree of our own, rebuilt when enough of them moved or
// came and went, and test the rest (characters, anything that moved since) one by one; they
// are offered exactly the colliders Bullet's tree walk would offer, so answers, ties included,
// do not change. The capsule mover's sweeps and separations still walk Bullet's tree.
//
// Movers (characters and the colliders of moving bodies), and still colliders once they have
// moved often (the hunter's capsule, driven by its agent), stay out of Bullet's tree, so that
// their moves every frame cost no update of it: each walk of Bullet's tree is followed by a
// test of them, in creation order, by their own boxes (their shapes' bounds grown by Bullet's
// contact threshold, without the slack Bullet's tree gives its boxes).
//
// Limits: single-threaded; queries are not re-entrant (nothing calls game code during one);
// a collider with non-finite numbers stays out of the world until they are fixed.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace eng {

class Transform;

// What a query may hit.
struct QueryFilter {
    LayerMask mask = LayerMask::All();                  // layers of colliders that may be hit
    QueryTriggers triggers = QueryTriggers::UseGlobal;  // whether trigger colliders count
    const Transform* ignoreHierarchy = nullptr;         // colliders of this object and below
    // A sphere cast for the nearest hit only passes over hits this near or nearer (what the
    // sphere overlaps at the origin among them); below zero it passes over none.
    float past = -1.0f;
};

// One contact of a sweep of the capsule mover.
struct SweepHit {
    float distance = 0;            // travel along the sweep until contact, metres
    Vec3 point;                    // world contact point
    Vec3 normal;                   // unit normal of the obstacle, facing the swept shape
    Collider* collider = nullptr;  // the obstacle
};

class PhysicsWorld : public Service {
  public:
    explicit PhysicsWorld(Application& app);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of `app`, created on first use.
    static PhysicsWorld& Of(Application& app);
    // The current application's world, or nullptr when there is none yet.
    static PhysicsWorld* Current();

    // ---- membership (colliders call these from their lifecycle)
    // Registers a live collider; it enters the world at the next sync.
    void Add(Collider* collider);
    // Unregisters a collider and drops its trigger contacts without messages.
    void Remove(Collider* collider);
    // Rebuilds the collider's shape and pose at the next sync.
    void MarkDirty(Collider* collider);
    // A shape field of the collider was set: the next step compares its fields with what it was
    // built from (and rebuilds it when they differ).
    void ShapeEdited(Collider* collider);
    // A collider's trigger flag was set: the next step lists the triggers anew.
    void TriggerChanged();
    // Re-reads whether the colliders of `object` (and below) belong to a moving body, ignoring
    // the component `leaving` (one being destroyed).
    void RefreshMovers(GameObject* object, const Component* leaving = nullptr);
    // Rebuilds one collider's pose now (the capsule mover after its move).
    void SyncCollider(Collider* collider);

    // ---- queries (Physics.h validates the arguments; `direction` is unit here)
    // Brings moved colliders up to date.
    void SyncTransforms();
    // Nearest hit along the ray, or every hit (nearest first) when `all` is given.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter,
                 RaycastHit* nearest, std::vector<RaycastHit>* all);
    // Hits of a swept sphere, nearest first, at most `capacity` written to `out`. For the
    // nearest only (`capacity` 1), `passed` (when given) receives at least how many colliders
    // the swept sphere met no further than the hit reported (or at all, when none is) that the
    // filter turned away for their hierarchy or for `past`.
    int SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                   const QueryFilter& filter, RaycastHit* out, int capacity, int* passed = nullptr);
    // Until EndNearby, rays and sphere casts on exactly `mask` (and no ignored hierarchy) whose
    // whole sweep lies inside the world box lo..hi test only the colliders found in that box
    // now, instead of walking the tree of the level each: the same answers, for a caller that
    // asks many casts in one place while nothing moves. Any change of the world since retires
    // the list (the casts walk as usual).
    void BeginNearby(Vec3 lo, Vec3 hi, LayerMask mask);
    void EndNearby();
    // Colliders touching the sphere, in creation order; at most `capacity` written to `out`
    // (when `out` is null only the count is wanted, and `capacity` 1 makes it a yes/no test).
    int OverlapSphere(Vec3 center, float radius, const QueryFilter& filter, Collider** out,
                      int capacity, std::vector<Collider*>* all);

    // ---- the capsule mover
    // Sweeps `self`'s shape from a world centre along a unit direction against solid colliders
    // outside its own hierarchy. Returns false when the path of `distance` metres is free.
    // Contacts the shape moves away from or slides along (one it overlaps and leaves) are not
    // hits, nor is a moving body (a character) it overlaps at the start: the first collider it
    // closes in on is.
    bool Sweep(const Collider& self, Vec3 fromCenter, Vec3 direction, float distance,
               SweepHit& hit);
    // Every sweep and separation of `self` until EndMove stays within the world box lo..hi
    // (the capsule mover's passes of one Move): one broadphase query of that box serves them
    // all. Calls that reach outside the box, or come after the world changed, query as usual.
    void BeginMove(const Collider& self, Vec3 lo, Vec3 hi);
    void EndMove();
    // The push that puts `self`'s shape at `center` at least `minGap` metres away from the solid
    // colliders outside its hierarchy (out of any it overlaps), found in up to `iterations`
    // rounds; zero when nothing is that close. Moving bodies (other characters) do not push:
    // one that walks into the capsule leaves it free to walk out of it (see Sweep).
    Vec3 Separate(const Collider& self, Vec3 center, float minGap, int iterations);

    // ---- the physics step: sync, then trigger enter/exit messages
    void Step();

    // Registered colliders (live ones, whether or not yet in Bullet's world).
    int colliderCount() const;
    // Whether queries cull the still colliders with our own tree (on) or walk Bullet's tree of
    // every collider (off); both give the same answers, so only tests switch it, to compare.
    void SetStillTree(bool on);

    struct Impl;

  private:
    Application& app_;
    std::unique_ptr<Impl> impl_;
};

// The character capsule's world shape: upright whatever the object's rotation.
WorldShape CharacterCapsuleShape(const Transform& transform, Vec3 localCenter, float radius,
                                 float height);

}  // namespace eng
