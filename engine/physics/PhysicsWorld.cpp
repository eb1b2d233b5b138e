#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletPool.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CoreShapes.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {

btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Vec3 Min(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vec3 Max(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}
btTransform Pose(Quat rotation, Vec3 center) {
    return btTransform(ToBt(rotation), ToBt(center));
}

// Objects take part in no broadphase pair: every test here is a query we drive ourselves.
constexpr int kFilterGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kFilterMask = 0;

enum class Kind { Box, Sphere, Capsule, Character };

// The raw fields a level script may edit on a live collider; compared at each physics step.
struct RawParams {
    Vec3 center;
    Vec3 size;
    float radius = 0;
    float height = 0;
    bool operator==(const RawParams&) const = default;
};

bool SameShape(const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfHeight == b.halfHeight;
}

// A transform or one of its ancestors changed after stamp `since`.
bool Moved(const Transform* t, uint64_t since) {
    for (; t; t = t->parent()) {
        if (t->changeStamp() > since) return true;
    }
    return false;
}

}  // namespace

struct Entry {
    Collider* collider = nullptr;
    Kind kind = Kind::Box;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    WorldShape cached;               // what `object` was last built from
    physics_detail::CoreShape core;  // `cached` as the exact tests take it (see CoreOf)
    bool inWorld = false;  // taking part in queries (false until the first sync, or while invalid)
    // In Bullet's world and its tree: colliders that stay put only. One that floats (a mover,
    // or one that moved often: the hunter's capsule, a carried prop) stays out of it, so that
    // its moves cost no update of the tree: the walks find it on our own list of floating
    // colliders, by its box here (the shape's bounds grown by the contact threshold, as
    // Bullet's own box of it would be, without the tree's slack), handed to their callbacks
    // through a stand-in handle.
    bool inTree = false;
    bool floating = false;
    bool restless = false;  // moved more than kMovesInTree times while in the tree
    int moves = 0;
    btBroadphaseProxy own;
    btDbvtVolume ownBox;
    btVector3 shapeLo, shapeHi;  // a floating one's shape bounds at its pose, ungrown
    bool dirty = true;
    bool moving = false;  // belongs to a capsule mover or a Rigidbody: takes part in triggers
    bool warned = false;
    bool edited = false;  // on the list of colliders whose shape fields were set since the step
    size_t index = 0;
    // Our own tree of still colliders (see Impl::StillTree): its slot there (-1: not in it),
    // whether it is on the loose list instead, and how often it changed since the last build.
    int treeSlot = -1;
    bool loose = false;
    int changes = 0;
    int aroundSlot = -1;  // its slot in Impl::around (a trigger mover's), or -1
    int moveSlot = -1;    // its slot in Impl::moveAround (a capsule mover's), or -1
    // Transform::latestChangeStamp() at the last refresh: a transform with no newer stamp has
    // not changed since.
    uint64_t refreshedAt = 0;
};

// What the scans over every collider (at each sync, at each physics step) read, packed apart
// from the Bullet objects so that a scan walks memory in order.
struct Watch {
    Collider* collider = nullptr;
    Kind kind = Kind::Box;
    const Transform* transform = nullptr;  // the collider's object's (a component keeps its owner)
    // That transform and its ancestors, nearest first, as of the last refresh (0: walk the
    // hierarchy instead): every change of any of them, a new parent included, carries a new
    // stamp, which the next sync sees and answers with a refresh that reads the chain again.
    static constexpr int kChainCache = 6;
    int chainLength = 0;
    std::array<const Transform*, kChainCache> chain{};
    RawParams params;  // the raw shape fields the collider was last built from
};

namespace {

void ReadChain(Watch& w, const std::shared_ptr<TransformChanges>& changes) {
    w.chainLength = 0;
    int n = 0;
    bool deep = false;
    for (const Transform* t = w.transform; t; t = t->parent()) {
        t->MarkWatched(changes);  // its changes may move the collider
        if (n == Watch::kChainCache) {
            deep = true;  // deeper than the cache: walk it each time
            continue;
        }
        w.chain[static_cast<size_t>(n++)] = t;
    }
    w.chainLength = deep ? 0 : n;
}

// The collider's pose may have changed after stamp `since`.
bool WatchMoved(const Watch& w, uint64_t since) {
    if (w.chainLength == 0) return Moved(w.transform, since);
    for (int i = 0; i < w.chainLength; ++i) {
        if (w.chain[static_cast<size_t>(i)]->changeStamp() > since) return true;
    }
    return false;
}

Entry* EntryOf(const btCollisionObject* o) {
    return static_cast<Entry*>(o->getUserPointer());
}
Entry* EntryOfProxy(const btBroadphaseProxy* p) {
    return EntryOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}
// The handle a walk hands to its callback for the collider, and the box it tests.
btBroadphaseProxy* Handle(Entry& e) {
    return e.inTree ? e.object.getBroadphaseHandle() : &e.own;
}
const btDbvtVolume& Box(const Entry& e) {
    if (!e.inTree) return e.ownBox;
    return static_cast<const btDbvtProxy*>(e.object.getBroadphaseHandle())->leaf->volume;
}

// Whether the filter lets the collider's layer and trigger kind through.
bool AcceptsKind(const QueryFilter& f, const Entry* e) {
    const Collider* c = e->collider;
    if (c->isTrigger() && f.triggers == QueryTriggers::Ignore) return false;
    return f.mask.Contains(c->gameObject()->layer());
}
bool InIgnored(const QueryFilter& f, const Entry* e) {
    return f.ignoreHierarchy && e->collider->transform().IsChildOf(f.ignoreHierarchy);
}
bool Accepts(const QueryFilter& f, const Entry* e) {
    return AcceptsKind(f, e) && !InIgnored(f, e);
}

RawParams ReadParams(const Watch& e) {
    RawParams p;
    p.center = e.collider->center();
    switch (e.kind) {
        case Kind::Box:
            p.size = static_cast<const BoxCollider*>(e.collider)->size();
            break;
        case Kind::Sphere:
            p.radius = static_cast<const SphereCollider*>(e.collider)->radius();
            break;
        case Kind::Capsule: {
            auto* c = static_cast<const CapsuleCollider*>(e.collider);
            p.radius = c->radius();
            p.height = c->height();
            break;
        }
        case Kind::Character: {
            auto* c = static_cast<const CharacterController*>(e.collider);
            p.radius = c->radius();
            p.height = c->height();
            break;
        }
    }
    return p;
}

bool IsMover(const GameObject* g, const Component* leaving) {
    for (auto& c : g->components()) {
        if (c.get() == leaving) continue;
        if (dynamic_cast<const CharacterController*>(c.get()) ||
            dynamic_cast<const Rigidbody*>(c.get())) {
            return true;
        }
    }
    // Colliders below a Rigidbody move with it.
    for (const Transform* t = g->transform().parent(); t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            if (c.get() != leaving && dynamic_cast<const Rigidbody*>(c.get())) return true;
        }
    }
    return false;
}

struct RawHit {
    float distance;
    Vec3 point;
    Vec3 normal;
    Entry* entry;
};

void SortHits(std::vector<RawHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RawHit& a, const RawHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.entry->collider->instanceId() < b.entry->collider->instanceId();
    });
}

RaycastHit ToHit(const RawHit& h) {
    RaycastHit r;
    r.point = h.point;
    r.normal = h.normal;
    r.distance = h.distance;
    r.collider = h.entry->collider;
    return r;
}

// Broadphase walk along a ray (or a swept sphere: the tree's boxes are grown by `radius`),
// with the exact test done on our own shapes: exact, and far cheaper than a GJK cast per box.
// Reports the nearest hit, or every hit when `all` is given.
struct RayVisitor : btBroadphaseRayCallback {
    const QueryFilter& filter;
    Vec3 origin, direction;
    float length;
    float radius;  // 0: a ray
    const std::vector<Entry*>* skip;
    std::vector<RawHit>* all;
    RawHit nearest{};
    bool found = false;
    // Looking for the nearest hit only, the walk need not offer a collider whose (grown) box the
    // ray enters beyond it: its shape lies inside that box, so it is hit later still. This much
    // past the nearest hit is offered all the same, far more than the rounding of either test.
    float slack;

    RayVisitor(const QueryFilter& f, Vec3 o, Vec3 d, float len, float r,
               const std::vector<Entry*>* s, std::vector<RawHit>* a)
        : filter(f), origin(o), direction(d), length(len), radius(r), skip(s), all(a) {
        const float dd[3] = {d.x, d.y, d.z};
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dd[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1.0f / dd[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = len;
        const float far = std::max({std::fabs(o.x), std::fabs(o.y), std::fabs(o.z), len, r});
        slack = 1e-3f + 1e-4f * far;
    }
    // Starts a nearest-hit walk from a hit already known.
    void Start(const RawHit& h) {
        nearest = h;
        found = true;
        m_lambda_max = std::min(m_lambda_max, h.distance + slack);
    }
    // Colliders met that the filter turned away for their hierarchy or for being no further
    // than its `past` (an upper bound: hierarchy ones are counted whether met or not).
    int passed = 0;
    bool process(const btBroadphaseProxy* proxy) override {
        Entry* e = EntryOfProxy(proxy);
        if (!AcceptsKind(filter, e)) return true;
        if (InIgnored(filter, e)) {
            ++passed;
            return true;
        }
        if (skip && std::find(skip->begin(), skip->end(), e) != skip->end()) return true;
        // A sphere is always tested to the full length (its answer is the same at any reach
        // that holds it); a ray only up to the nearest hit so far, as it always was.
        const float reach = all || !found || radius > 0 ? length : nearest.distance;
        float t = 0;
        Vec3 n;
        if (radius > 0) {
            if (!e->cached.SphereCast(origin, radius, direction, reach, t)) return true;
        } else {
            if (!e->cached.Raycast(origin, direction, reach, t, n)) return true;
        }
        if (filter.past >= 0 && t <= filter.past) {
            ++passed;
            return true;
        }
        if (!all && found &&
            !(t < nearest.distance ||
              (t == nearest.distance &&
               e->collider->instanceId() < nearest.entry->collider->instanceId()))) {
            return true;
        }
        RawHit h{};
        if (radius > 0) {
            Vec3 c = origin + direction * t;
            h.point = e->cached.ClosestPoint(c);
            h.normal = (c - h.point).Normalized();
        } else {
            h.point = origin + direction * t;
            h.normal = n;
        }
        h.distance = t;
        h.entry = e;
        if (all) {
            all->push_back(h);
        } else {
            Start(h);
        }
        return true;
    }
};

// The nearest hit of a Bullet convex sweep (the capsule mover's).
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const QueryFilter& filter;
    float length;
    RawHit nearest{};
    bool found = false;

    SweepCallback(const QueryFilter& f, float len) : filter(f), length(len) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(filter, EntryOfProxy(proxy));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        Entry* e = EntryOf(r.m_hitCollisionObject);
        Vec3 n = FromBt(normalInWorld ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                            r.m_hitNormalLocal)
                     .Normalized();
        RawHit h{static_cast<float>(r.m_hitFraction) * length, FromBt(r.m_hitPointLocal), n, e};
        if (!found || h.distance < nearest.distance) nearest = h;
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }
};

// Broadphase candidates of a sphere, tested exactly against the cached world shapes.
struct SphereOverlapCallback : btBroadphaseAabbCallback {
    const QueryFilter& filter;
    Vec3 center;
    float radius2;
    std::vector<Entry*>& out;
    int passed = 0;  // turned away for their hierarchy (whether they touch or not)
    SphereOverlapCallback(const QueryFilter& f, Vec3 c, float r, std::vector<Entry*>& o)
        : filter(f), center(c), radius2(r * r), out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        Entry* e = EntryOfProxy(proxy);
        if (!AcceptsKind(filter, e)) return true;
        if (InIgnored(filter, e)) {
            ++passed;
            return true;
        }
        if ((e->cached.ClosestPoint(center) - center).SqrLength() <= radius2) out.push_back(e);
        return true;
    }
};

// The closest solid collider of other hierarchies within the callback's distance threshold.
struct ClosestContactCallback : btCollisionWorld::ContactResultCallback {
    const QueryFilter& filter;
    const btCollisionObject* self;
    float closest;  // smallest distance seen (negative: penetration)
    Vec3 push;      // unit direction that takes `self` away from that contact
    bool found = false;

    ClosestContactCallback(const QueryFilter& f, const btCollisionObject* s, float threshold)
        : filter(f), self(s), closest(threshold) {
        m_closestDistanceThreshold = threshold;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = EntryOfProxy(proxy);
        return Accepts(filter, e) && !e->moving;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = static_cast<float>(cp.getDistance());
        if (d < closest) {
            closest = d;
            found = true;
            // The normal on B points from B towards A.
            Vec3 n = FromBt(cp.m_normalWorldOnB);
            push = a->getCollisionObject() == self ? n : -n;
        }
        return 0;
    }
};

// ---- trigger contacts
// Bullet's contact test (GJK) also reports pairs a little apart: up to about the two margins
// (see CoreShapes.h) plus the contact breaking threshold, which for a sphere or a capsule is
// about its radius. The trigger pass keeps exactly Bullet's answers but asks GJK only where the
// answer is in doubt: pairs whose grown shapes overlap touch, pairs further apart than that band
// do not, and only those in between run GJK.
using physics_detail::CoreShape;

CoreShape CoreOf(const Entry& e) {
    CoreShape c;
    const WorldShape& s = e.cached;
    switch (s.kind) {
        case WorldShape::Kind::Sphere:
            c.a = s.center;
            c.margin = s.radius;
            break;
        case WorldShape::Kind::Capsule: {
            const Vec3 axis = s.rotation * Vec3::Up() * s.halfHeight;
            c.kind = CoreShape::Kind::Segment;
            c.a = s.center - axis;
            c.b = s.center + axis;
            c.margin = s.radius;
            break;
        }
        case WorldShape::Kind::Box: {
            const auto* box = static_cast<const btBoxShape*>(e.shape.get());
            c.kind = CoreShape::Kind::Box;
            c.center = s.center;
            c.rotation = s.rotation;
            c.half = FromBt(box->getHalfExtentsWithoutMargin());
            c.margin = static_cast<float>(box->getMargin());
            break;
        }
    }
    return c;
}

// Beyond this separation Bullet's contact test cannot report the pair: its GJK estimate never
// undercuts the true distance, and it reports only below both margins plus the breaking
// threshold (taken here at its largest, with room for rounding).
float ReportBand(const Entry& a, const Entry& b) {
    const btCollisionShape* sa = a.shape.get();
    const btCollisionShape* sb = b.shape.get();
    const float breaking = static_cast<float>(std::max(
        {gContactBreakingThreshold, sa->getContactBreakingThreshold(gContactBreakingThreshold),
         sb->getContactBreakingThreshold(gContactBreakingThreshold)}));
    return static_cast<float>(sa->getMargin() + sb->getMargin()) + breaking + 1e-3f;
}

// Broadphase candidates for the trigger contacts of one moving collider: the colliders of other
// objects whose boxes meet its box, when one of the two is a trigger.
struct TriggerCandidates : btBroadphaseAabbCallback {
    const Entry* self;
    std::vector<Entry*>& out;
    TriggerCandidates(const Entry* s, std::vector<Entry*>& o) : self(s), out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        Entry* e = EntryOfProxy(proxy);
        if (e == self || !e->inWorld) return true;
        if (!self->collider->isTrigger() && !e->collider->isTrigger()) return true;
        // Colliders of one object never trigger each other.
        if (e->collider->gameObject() == self->collider->gameObject()) return true;
        out.push_back(e);
        return true;
    }
};

// Whether Bullet finds the two objects touching (boxes against boxes).
struct TouchCallback : btCollisionWorld::ContactResultCallback {
    bool touched = false;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        touched = true;
        return 0;
    }
};

bool Inside(const btVector3& lo, const btVector3& hi, Vec3 boxLo, Vec3 boxHi) {
    return lo.x() >= boxLo.x && lo.y() >= boxLo.y && lo.z() >= boxLo.z && hi.x() <= boxHi.x &&
           hi.y() <= boxHi.y && hi.z() <= boxHi.z;
}

// The broadphase's own overlap test of a collider's tree leaf with a box.
bool LeafMeets(const Entry& e, const btVector3& lo, const btVector3& hi) {
    return Intersect(Box(e), btDbvtVolume::FromMM(lo, hi));
}

// The exact bounds of a collider as the broadphase holds them, against a box.
bool BoundsMeet(Entry& e, const btVector3& lo, const btVector3& hi) {
    const btBroadphaseProxy* p = Handle(e);
    return p->m_aabbMin.x() <= hi.x() && p->m_aabbMax.x() >= lo.x() && p->m_aabbMin.y() <= hi.y() &&
           p->m_aabbMax.y() >= lo.y() && p->m_aabbMin.z() <= hi.z() && p->m_aabbMax.z() >= lo.z();
}

// Solid colliders a query may meet, in the broadphase's order.
struct SolidCandidates : btBroadphaseAabbCallback {
    const QueryFilter& filter;
    std::vector<Entry*>& out;
    SolidCandidates(const QueryFilter& f, std::vector<Entry*>& o) : filter(f), out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        Entry* e = EntryOfProxy(proxy);
        if (Accepts(filter, e)) out.push_back(e);
        return true;
    }
};

// The capsule mover's sweep against the solid colliders along its way: each candidate of the
// broadphase walk is swept exactly (CoreShapes.h); the nearest contact wins, the one created
// first among equals.
struct CoreSweepVisitor : btBroadphaseRayCallback {
    const QueryFilter& filter;
    const CoreShape& moving;
    Vec3 direction;
    float length;
    RawHit nearest{};
    bool found = false;

    CoreSweepVisitor(const QueryFilter& f, const CoreShape& m, Vec3 d, float len)
        : filter(f), moving(m), direction(d), length(len) {
        const float dd[3] = {d.x, d.y, d.z};
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dd[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1.0f / dd[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = len;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        Entry* e = EntryOfProxy(proxy);
        if (Accepts(filter, e)) Visit(e);
        return true;
    }
    void Visit(Entry* e) {
        const CoreShape& still = e->core;
        float t = 0;
        Vec3 normal, point;
        if (!physics_detail::Sweep(moving, direction, found ? nearest.distance : length, still,
                                   kSweepTolerance, t, normal, point)) {
            return;
        }
        // A shape it leaves or slides along (another character overlapping it) does not stop
        // it, nor hide the floor or the wall behind it.
        if (Dot(normal, direction) > -kClosingMin) return;
        // Nor does another character it already overlaps (one whose agent walked into it):
        // it may walk out of it every way, else the two pin each other in a corner. Walls and
        // other still colliders stop it whatever.
        if (t == 0 && e->moving && physics_detail::Separation(moving, still) < 0) return;
        if (!found || t < nearest.distance ||
            (t == nearest.distance &&
             e->collider->instanceId() < nearest.entry->collider->instanceId())) {
            nearest = {t, point, normal, e};
            found = true;
            m_lambda_max = t;  // nothing entered beyond this can come first
        }
    }
    static constexpr float kSweepTolerance = 1e-4f;  // metres short of touching counts as contact
    static constexpr float kClosingMin = 1e-4f;      // cosine below which a contact is closed in on
};

struct Pair {
    Collider* a;  // the one created first
    Collider* b;
    uint64_t idA, idB;  // their instance ids, kept here for the sorting and the searches
    bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
};

Pair MakePair(Collider* x, Collider* y) {
    const uint64_t ix = x->instanceId(), iy = y->instanceId();
    return ix < iy ? Pair{x, y, ix, iy} : Pair{y, x, iy, ix};
}

struct TriggerEvent {
    Ref<Collider> a, b;
    bool enter;
};

// Bullet's pools of contact manifolds and pair algorithms. Only one pair test runs at a time
// here (each made and dropped within a query), so a few of each are plenty; Bullet's default
// of 4096 each cleared about 3.5 MB at every world's creation. Past the pool Bullet asks its
// allocator, which hands out kept blocks (BulletPool.h).
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 16;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<Watch> watches;  // entries[i]'s is watches[i]
    // Entries of colliders that left, made as new, for the next colliders to join: a collider
    // added in play (a finished machine's) takes one instead of asking the heap.
    std::vector<std::unique_ptr<Entry>> spare;
    static constexpr size_t kSpareAtStart = 16;
    // `list` made anew when stale: the entries with `flag` set, in the order of the entries.
    const std::vector<Entry*>& Listed(std::vector<Entry*>& list, bool& stale, bool Entry::*flag) {
        if (stale) {
            list.clear();
            for (auto& e : entries) {
                if ((*e).*flag) list.push_back(e.get());
            }
            stale = false;
        }
        return list;
    }
    std::vector<Entry*> movers;  // the entries with `moving` set
    bool moversStale = true;
    const std::vector<Entry*>& Movers() { return Listed(movers, moversStale, &Entry::moving); }
    // The floating entries, in creation order: the walks offer them after Bullet's tree.
    std::vector<Entry*> floaters;
    bool floatersStale = true;
    const std::vector<Entry*>& Floaters() {
        if (floatersStale) {
            Listed(floaters, floatersStale, &Entry::floating);
            std::sort(floaters.begin(), floaters.end(), [](const Entry* a, const Entry* b) {
                return a->collider->instanceId() < b->collider->instanceId();
            });
        }
        return floaters;
    }
    // A still collider that moved this often in Bullet's tree floats from then on.
    static constexpr int kMovesInTree = 16;
    std::vector<Entry*> dirty;
    // Bumped whenever the broadphase tree changes (a collider added, removed or moved).
    uint64_t treeGeneration = 0;
    // The solid colliders around the capsule mover during one Move (see BeginMove).
    struct MoveScope {
        const Entry* self = nullptr;
        uint64_t generation = 0;
        Vec3 lo, hi;
        std::vector<Entry*> solids;
    } move;
    uint64_t syncedStamp = 0;
    // The transforms of colliders' chains changed since the last sync, and the entries (by
    // index) found on them and below them (scratch).
    std::shared_ptr<TransformChanges> changes = std::make_shared<TransformChanges>();
    std::vector<size_t> candidates;
    // The entries by the transform of their collider's object (remade when a collider joins or
    // leaves), so that finding those of a changed transform reads no component.
    struct Owner {
        const Transform* transform;
        size_t index;
    };
    std::vector<Owner> owners;  // sorted by transform, kept so as colliders join and leave
    static bool OwnerBefore(const Owner& a, const Transform* key) {
        return std::less<>()(a.transform, key);
    }
    // The first of the entries on `t`'s object, or the place where they would go.
    std::vector<Owner>::iterator FirstOwner(const Transform* t) {
        return std::lower_bound(owners.begin(), owners.end(), t, OwnerBefore);
    }
    // The owners' entry of entry `index` on `t`'s object.
    std::vector<Owner>::iterator OwnerOf(const Transform* t, size_t index) {
        auto it = FirstOwner(t);
        while (it->index != index) ++it;
        return it;
    }
    int addsSinceOptimize = 0;
    static constexpr int kOptimizeAfter = 8;   // colliders joining Bullet's tree
    static constexpr int kOptimizeGroup = 16;  // leaves a rebuild of Bullet's tree joins bottom-up

    // The colliders on a query's layers when they are few (the characters a camera looks past,
    // the hiders a hunter looks for): such a query tests them one by one instead of walking the
    // broadphase tree, which holds every wall and box of the level. Each is put to the tree
    // walk's own test of its leaf first, then to the same exact test, so both ways find the same
    // hits, to the last grazing ray.
    static constexpr size_t kFewOnLayers = 16;
    struct LayerList {
        uint32_t mask = 0;
        uint64_t structure = 0;   // GameObject::structureStamp() when made (layers, objects)
        uint64_t membership = 0;  // `membership` when made
        bool few = false;
        std::vector<Entry*> entries;
    };
    // One per mask in use (a frame's queries use a handful), replaced round the ring beyond that.
    std::array<LayerList, 16> layerLists;
    size_t nextLayerList = 0;
    uint64_t membership = 1;  // bumped when a collider joins or leaves

    // The colliders on `mask`'s layers, or null when there are more than kFewOnLayers.
    const std::vector<Entry*>* FewOnLayers(LayerMask mask) {
        const uint64_t structure = GameObject::structureStamp();
        for (LayerList& l : layerLists) {
            if (l.mask == mask.value && l.membership == membership && l.structure == structure)
                return l.few ? &l.entries : nullptr;
        }
        LayerList& l = layerLists[nextLayerList];
        nextLayerList = (nextLayerList + 1) % layerLists.size();
        l.mask = mask.value;
        l.structure = structure;
        l.membership = membership;
        l.entries.clear();  // each slot has room for kFewOnLayers from the start
        l.few = true;
        for (const auto& e : entries) {
            if (!mask.Contains(e->collider->gameObject()->layer())) continue;
            if (l.entries.size() == kFewOnLayers) {
                l.few = false;
                l.entries.clear();
                break;
            }
            l.entries.push_back(e.get());
        }
        return l.few ? &l.entries : nullptr;
    }
    // The box a ray from `from` to `to`, swept with the box aabbMin..aabbMax, stays in, grown by
    // a millimetre and a ten-thousandth of its reach: far beyond the rounding of the slab test
    // (a few ten-millionths of the coordinates), so a leaf box apart from it cannot pass that
    // test. Checking it first turns most leaves away for a few comparisons; the same ones pass.
    struct SweptBox {
        btVector3 lo, hi;
        SweptBox(const btVector3& from, const btVector3& to, const btVector3& aabbMin,
                 const btVector3& aabbMax) {
            lo = from;
            lo.setMin(to);
            hi = from;
            hi.setMax(to);
            lo += aabbMin;
            hi += aabbMax;
            const btVector3 far = lo.absolute();
            btVector3 reach = hi.absolute();
            reach.setMax(far);
            const btScalar grow = 1e-3f + 1e-4f * reach[reach.maxAxis()];
            lo -= btVector3(grow, grow, grow);
            hi += btVector3(grow, grow, grow);
        }
        bool Meets(const btDbvtAabbMm& v) const {
            return v.Mins().x() <= hi.x() && v.Maxs().x() >= lo.x() && v.Mins().y() <= hi.y() &&
                   v.Maxs().y() >= lo.y() && v.Mins().z() <= hi.z() && v.Maxs().z() >= lo.z();
        }
    };
    // Offers the colliders of `few` to a ray walk's callback as btDbvtBroadphase::rayTest does:
    // those in the world whose leaf box, grown by the swept box (aabbMin, aabbMax), the ray
    // meets within the callback's length (btDbvt::rayTestInternal's test) on its way to `to`.
    static void OfferAlongRay(const std::vector<Entry*>& few, btBroadphaseRayCallback& callback,
                              const btVector3& from, const btVector3& to, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
        const SweptBox swept(from, to, aabbMin, aabbMax);
        for (Entry* e : few) {
            if (!e->inWorld) continue;
            const btDbvtVolume& box = Box(*e);
            if (!swept.Meets(box)) continue;
            const btVector3 bounds[2] = {box.Mins() - aabbMax, box.Maxs() - aabbMin};
            btScalar tmin = 1.0f;
            if (btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin,
                           0.0f, callback.m_lambda_max))
                callback.process(Handle(*e));
        }
    }
    // The same for a box test (btDbvtBroadphase::aabbTest): leaves that meet the box.
    static void OfferInBox(const std::vector<Entry*>& few, btBroadphaseAabbCallback& callback,
                           const btVector3& lo, const btVector3& hi) {
        const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
        for (Entry* e : few) {
            if (e->inWorld && Intersect(Box(*e), box)) callback.process(Handle(*e));
        }
    }

    // The colliders that stay put (walls, floors, furniture: nearly all of the level) in a
    // tree of our own, built once and rebuilt when enough of them changed, for the queries that
    // would walk Bullet's tree of every collider; whatever moves or changed since the build
    // (characters, a door that swings) is on the loose list and tested one by one. Each node's
    // box is the union of its colliders' leaf boxes in Bullet's tree as they were at the build,
    // and a collider leaves the tree as soon as its leaf may change; its leaf box (in the tree,
    // or on the loose list) goes through Bullet's tree walk's own test before the exact test.
    // So the same colliders reach the exact test as on Bullet's walk: a box that holds another
    // passes whatever ray or box the one inside passes, to the last rounding.
    struct StillTree {
        // A node holds the colliders too large to send down (a floor, a long wall) and its
        // children's; its box holds them all.
        struct Node {
            btDbvtAabbMm box;
            int first = 0;  // the node's own colliders: items[first, first + count)
            int count = 0;
            int right = 0;  // 0: no children; else they are this + 1 (the low side) and `right`
            int axis = 0;   // the axis its children were split along
        };
        std::vector<Node> nodes;
        // A collider of the tree with its leaf box in Bullet's tree, copied at the build: that
        // box changes only when the collider is refreshed, which takes it out of the tree.
        struct Item {
            Entry* entry;  // null where the collider left the tree
            btDbvtAabbMm box;
        };
        std::vector<Item> items;
        std::vector<Entry*> loose;  // in the world (or waiting to be) but not in the tree
        int leftSinceBuild = 0;     // still colliders that joined the loose list since the build
        uint64_t stamp = 1;         // bumped whenever a collider joins or leaves the tree
        bool on = true;             // off: every query walks Bullet's tree (tests compare both)
        std::vector<int> order;     // build scratch
        std::vector<btDbvtAabbMm> boxes;
    } still;
    // Leaves of this size or smaller are not split.
    static constexpr int kTreeLeaf = 4;
    // Rebuild once this many still colliders left the tree or joined since the last build.
    static constexpr int kTreeRebuild = 8;
    // A collider that changed this often between two builds is kept on the loose list.
    static constexpr int kTreeRestless = 3;

    // A collider's leaf box may change now: out of the tree, onto the loose list.
    void Unsettle(Entry& e) {
        if (e.treeSlot >= 0) {
            still.items[static_cast<size_t>(e.treeSlot)].entry = nullptr;
            e.treeSlot = -1;
            ++still.stamp;
        }
        if (!e.loose) {
            e.loose = true;
            still.loose.push_back(&e);
            if (!e.moving) ++still.leftSinceBuild;
        }
    }
    void Forget(Entry& e) {
        if (e.treeSlot >= 0) {
            still.items[static_cast<size_t>(e.treeSlot)].entry = nullptr;
            ++still.stamp;
        }
        e.treeSlot = -1;
        if (e.aroundSlot >= 0) around[static_cast<size_t>(e.aroundSlot)].self = nullptr;
        e.aroundSlot = -1;
        if (e.moveSlot >= 0) moveAround[static_cast<size_t>(e.moveSlot)].self = nullptr;
        e.moveSlot = -1;
        if (e.loose) std::erase(still.loose, &e);
        e.loose = false;
    }
    static const btDbvtVolume& LeafBox(const Entry& e) { return Box(e); }
    const btDbvtAabbMm& BuildBox(int i) const {
        return still.boxes[static_cast<size_t>(still.order[static_cast<size_t>(i)])];
    }
    int BuildNode(int begin, int end) {
        StillTree& t = still;
        const int at = static_cast<int>(t.nodes.size());
        t.nodes.emplace_back();
        btDbvtAabbMm box = BuildBox(begin);
        btVector3 cLo = box.Center(), cHi = cLo;
        for (int i = begin + 1; i < end; ++i) {
            const btDbvtAabbMm& b = BuildBox(i);
            Merge(box, b, box);
            cLo.setMin(b.Center());
            cHi.setMax(b.Center());
        }
        const btVector3 spread = cHi - cLo;
        const int axis = spread.x() >= spread.y() && spread.x() >= spread.z() ? 0
                         : spread.y() >= spread.z()                           ? 1
                                                                              : 2;
        // Colliders longer than half the node along that axis stay here.
        int split = end;
        if (end - begin > kTreeLeaf) {
            const btScalar half = 0.5f * box.Lengths()[axis];
            split = static_cast<int>(
                std::partition(t.order.begin() + begin, t.order.begin() + end,
                               [&t, axis, half](int i) {
                                   return t.boxes[static_cast<size_t>(i)].Lengths()[axis] > half;
                               }) -
                t.order.begin());
            if (end - split <= 1) split = end;
        }
        {
            StillTree::Node& n = t.nodes[static_cast<size_t>(at)];
            n.box = box;
            n.axis = axis;
            n.first = static_cast<int>(t.items.size());
            n.count = split - begin;
        }
        for (int i = begin; i < split; ++i) {
            Entry* e = entries[static_cast<size_t>(t.order[static_cast<size_t>(i)])].get();
            e->treeSlot = static_cast<int>(t.items.size());
            t.items.push_back({e, LeafBox(*e)});
        }
        if (split == end) return at;
        const int mid = (split + end) / 2;
        std::nth_element(t.order.begin() + split, t.order.begin() + mid, t.order.begin() + end,
                         [&t, axis](int a, int b) {
                             const btScalar ca = t.boxes[static_cast<size_t>(a)].Center()[axis];
                             const btScalar cb = t.boxes[static_cast<size_t>(b)].Center()[axis];
                             return ca != cb ? ca < cb : a < b;
                         });
        BuildNode(split, mid);
        const int right = BuildNode(mid, end);
        t.nodes[static_cast<size_t>(at)].right = right;
        return at;
    }
    // Puts the colliders that stayed put since the last build into a new tree.
    void BuildTree() {
        StillTree& t = still;
        t.nodes.clear();
        t.items.clear();
        t.loose.clear();
        t.order.clear();
        t.boxes.resize(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& e = *entries[i];
            e.treeSlot = -1;
            e.loose = false;
            const bool restless = e.changes >= kTreeRestless;
            e.changes = 0;
            if (e.inWorld && !e.moving && !restless && !e.dirty) {
                t.boxes[i] = LeafBox(e);
                t.order.push_back(static_cast<int>(i));
            } else {
                e.loose = true;
                t.loose.push_back(&e);
            }
        }
        if (!t.order.empty()) BuildNode(0, static_cast<int>(t.order.size()));
        t.leftSinceBuild = 0;
        ++t.stamp;
    }
    // Whether queries may use our own tree now (rebuilt first when due).
    bool UseTree() {
        if (!still.on) return false;
        if (still.leftSinceBuild >= kTreeRebuild) BuildTree();
        return true;
    }
    // Offers the tree's colliders whose leaf box passes `meets` to the callback; `meets` also
    // decides which nodes to enter (a node's box holds its colliders' leaf boxes). With `signs`
    // (a ray's), the side of each split the ray comes from is entered first, so that a walk
    // whose callback shortens its ray meets the near colliders early.
    template <class Meets>
    void OfferFromTree(btBroadphaseAabbCallback& callback, const Meets& meets,
                       const unsigned int* signs) const {
        VisitTree(meets, signs, [&callback](const StillTree::Item& item) {
            callback.process(item.entry->object.getBroadphaseHandle());
        });
    }
    // The same walk, handing each item that passes to `visit`.
    template <class Meets, class Visit>
    void VisitTree(const Meets& meets, const unsigned int* signs, const Visit& visit) const {
        const StillTree& t = still;
        if (t.nodes.empty()) return;
        int stack[128];  // a median split tree of 2^60 colliders is not this deep
        int depth = 0;
        stack[depth++] = 0;
        while (depth > 0) {
            const int at = stack[--depth];
            const StillTree::Node& n = t.nodes[static_cast<size_t>(at)];
            if (!meets(n.box)) continue;
            for (int k = n.first; k < n.first + n.count; ++k) {
                const StillTree::Item& item = t.items[static_cast<size_t>(k)];
                if (item.entry && meets(item.box)) visit(item);
            }
            if (n.right == 0) continue;
            const bool highFirst = signs && signs[n.axis] == 1;
            stack[depth++] = highFirst ? at + 1 : n.right;
            stack[depth++] = highFirst ? n.right : at + 1;
        }
    }
    // Offers what Bullet's rayTest would offer: every collider whose leaf box, grown by the
    // swept box, the callback's ray meets (see OfferAlongRay). With `near` (the colliders of a
    // box that holds the whole sweep, see Nearby), only those are put to the same test.
    void RayWalk(btBroadphaseRayCallback& callback, const btVector3& from, const btVector3& to,
                 const btVector3& aabbMin, const btVector3& aabbMax,
                 const std::vector<StillTree::Item>* near = nullptr) {
        // A direction with a component so small that its inverse overflows gives the slab test
        // infinities times zero: leave such a ray to Bullet's own walk.
        const bool finite = std::isfinite(callback.m_rayDirectionInverse.x()) &&
                            std::isfinite(callback.m_rayDirectionInverse.y()) &&
                            std::isfinite(callback.m_rayDirectionInverse.z());
        if (!finite || !UseTree()) {
            broadphase.rayTest(from, to, callback, aabbMin, aabbMax);
            OfferAlongRay(Floaters(), callback, from, to, aabbMin, aabbMax);
            return;
        }
        const SweptBox swept(from, to, aabbMin, aabbMax);
        const auto meets = [&](const btDbvtAabbMm& v) {
            if (!swept.Meets(v)) return false;
            const btVector3 bounds[2] = {v.Mins() - aabbMax, v.Maxs() - aabbMin};
            btScalar tmin = 1.0f;
            return btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin,
                              0.0f, callback.m_lambda_max);
        };
        if (near) {
            for (const StillTree::Item& item : *near) {
                if (meets(item.box)) callback.process(Handle(*item.entry));
            }
            return;
        }
        OfferFromTree(callback, meets, callback.m_signs);
        OfferAlongRay(still.loose, callback, from, to, aabbMin, aabbMax);
    }
    // Offers what Bullet's aabbTest would offer: every collider whose leaf box meets lo..hi
    // (with `near`, as above).
    void BoxWalk(btBroadphaseAabbCallback& callback, const btVector3& lo, const btVector3& hi,
                 const std::vector<StillTree::Item>* near = nullptr) {
        if (!UseTree()) {
            broadphase.aabbTest(lo, hi, callback);
            OfferInBox(Floaters(), callback, lo, hi);
            return;
        }
        const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
        const auto meets = [&box](const btDbvtAabbMm& v) { return Intersect(v, box); };
        if (near) {
            for (const StillTree::Item& item : *near) {
                if (meets(item.box)) callback.process(Handle(*item.entry));
            }
            return;
        }
        OfferFromTree(callback, meets, nullptr);
        OfferInBox(still.loose, callback, lo, hi);
    }

    // The tree's colliders around a trigger mover (a student's reach), gathered in a box a
    // little larger than its own and kept while it stays inside that box and the tree holds
    // the same colliders: at each step the mover tests only those, by the walk's own leaf test,
    // and they come in the walk's order (the gathered list is in it, and filtering keeps it).
    struct Around {
        const Entry* self = nullptr;
        uint64_t stamp = 0;
        Vec3 lo, hi;
        std::vector<StillTree::Item> items;
    };
    static constexpr size_t kAroundSlots = 16;
    static constexpr float kAroundMargin = 0.5f;  // metres the gathering box reaches beyond
    std::array<Around, kAroundSlots> around;
    // The same for Bullet's tree around a capsule mover (its Move's box), in the order of
    // Bullet's own box walk, kept while Bullet's tree is unchanged.
    std::array<Around, kAroundSlots> moveAround;
    uint64_t bulletStamp = 1;  // bumped whenever Bullet's tree changes

    // A free slot of `slots` for `self`, kept in `slot`; null when all are taken.
    static Around* SlotFor(std::array<Around, kAroundSlots>& slots, Entry& self, int& slot) {
        if (slot < 0) {
            for (size_t i = 0; i < slots.size(); ++i) {
                if (slots[i].self) continue;
                slots[i].self = &self;
                slots[i].stamp = 0;
                slot = static_cast<int>(i);
                break;
            }
            if (slot < 0) return nullptr;
        }
        return &slots[static_cast<size_t>(slot)];
    }
    // Keeps `a` holding the colliders around [lo, hi]: gathers them again (with `gather`, into a
    // box kAroundMargin larger) when `stale`, when the tree's `stamp` moved on or when the box
    // left the gathering box. The gathered list keeps the walk's order.
    template <class Gather>
    static void KeepAround(Around& a, bool stale, uint64_t stamp, const btVector3& lo,
                           const btVector3& hi, Gather gather) {
        if (stale || a.stamp != stamp || !Inside(lo, hi, a.lo, a.hi)) {
            const Vec3 m(kAroundMargin, kAroundMargin, kAroundMargin);
            a.lo = FromBt(lo) - m;
            a.hi = FromBt(hi) + m;
            a.stamp = stamp;
            a.items.clear();
            gather(a);
        }
    }
    // Offers `callback` the gathered colliders of `a` that meet [lo, hi] (kept as above).
    template <class Gather>
    static void OfferAround(Around& a, uint64_t stamp, btBroadphaseAabbCallback& callback,
                            const btVector3& lo, const btVector3& hi, Gather gather) {
        KeepAround(a, false, stamp, lo, hi, gather);
        const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
        for (const StillTree::Item& item : a.items) {
            if (Intersect(item.box, box)) callback.process(Handle(*item.entry));
        }
    }

    // What Bullet's box walk offers, for the capsule mover `self`.
    void BulletBoxWalkAround(Entry& self, btBroadphaseAabbCallback& callback, const btVector3& lo,
                             const btVector3& hi) {
        Around* a = SlotFor(moveAround, self, self.moveSlot);
        if (!a) {
            broadphase.aabbTest(lo, hi, callback);
            return;
        }
        OfferAround(*a, bulletStamp, callback, lo, hi, [this](Around& gathered) {
            struct Collect : btBroadphaseAabbCallback {
                std::vector<StillTree::Item>& out;
                explicit Collect(std::vector<StillTree::Item>& o) : out(o) {}
                bool process(const btBroadphaseProxy* proxy) override {
                    Entry* e = EntryOfProxy(proxy);
                    out.push_back({e, Box(*e)});
                    return true;
                }
            } collect(gathered.items);
            broadphase.aabbTest(ToBt(gathered.lo), ToBt(gathered.hi), collect);
        });
    }

    // What BoxWalk offers, for the trigger mover `self`.
    void BoxWalkAround(Entry& self, btBroadphaseAabbCallback& callback, const btVector3& lo,
                       const btVector3& hi) {
        Around* a = UseTree() ? SlotFor(around, self, self.aroundSlot) : nullptr;
        if (!a) {
            BoxWalk(callback, lo, hi);
            return;
        }
        OfferAround(*a, still.stamp, callback, lo, hi, [this](Around& gathered) {
            const btDbvtVolume grown = btDbvtVolume::FromMM(ToBt(gathered.lo), ToBt(gathered.hi));
            VisitTree([&grown](const btDbvtAabbMm& v) { return Intersect(v, grown); }, nullptr,
                      [&gathered](const StillTree::Item& item) { gathered.items.push_back(item); });
        });
        OfferInBox(still.loose, callback, lo, hi);
    }

    // The colliders on some layers whose leaf boxes meet a box (the camera's surroundings while
    // it is placed), with those boxes, gathered once: a query whose whole sweep lies inside the
    // box can only be offered colliders of this list, so it tests them with the very walk's
    // tests, one by one, instead of walking the tree again. Any change of the world since the
    // gathering (a collider moved, added, removed, a layer changed) retires the list.
    struct Nearby {
        bool active = false;
        uint32_t mask = 0;
        uint64_t generation = 0, membership = 0, structure = 0;
        Vec3 lo, hi;
        std::vector<StillTree::Item> items;
        // The tree's colliders on the mask around a box a little larger than the last one, kept
        // while the tree and the layers stand: a camera that moved a few centimetres picks its
        // list out of these instead of walking the tree again.
        Around around;
        uint32_t aroundMask = 0;
        uint64_t aroundStructure = 0;
    } nearby;
    // How far inside the box a sweep must stay: far more than the walk's rounding.
    static constexpr float kNearbyMargin = 0.05f;

    void GatherNearby(Vec3 lo, Vec3 hi, LayerMask mask) {
        Nearby& n = nearby;
        n.items.clear();
        n.active = false;
        if (!UseTree()) return;
        const btDbvtVolume box = btDbvtVolume::FromMM(ToBt(lo), ToBt(hi));
        const auto meets = [&box](const btDbvtAabbMm& v) { return Intersect(v, box); };
        const auto onMask = [mask](const Entry* e) {
            return mask.Contains(e->collider->gameObject()->layer());
        };
        // A node's box holds its colliders' boxes, so those that meet the box are found in the
        // larger one's list, in the same order.
        Around& a = n.around;
        const uint64_t structure = GameObject::structureStamp();
        const bool stale = n.aroundMask != mask.value || n.aroundStructure != structure;
        n.aroundMask = mask.value;
        n.aroundStructure = structure;
        KeepAround(a, stale, still.stamp, ToBt(lo), ToBt(hi), [&](Around& gathered) {
            const btDbvtVolume grown = btDbvtVolume::FromMM(ToBt(gathered.lo), ToBt(gathered.hi));
            VisitTree([&grown](const btDbvtAabbMm& v) { return Intersect(v, grown); }, nullptr,
                      [&](const StillTree::Item& item) {
                          if (onMask(item.entry)) gathered.items.push_back(item);
                      });
        });
        for (const StillTree::Item& item : a.items) {
            if (meets(item.box)) n.items.push_back(item);
        }
        for (Entry* e : still.loose) {
            if (e->inWorld && meets(LeafBox(*e)) && onMask(e)) n.items.push_back({e, LeafBox(*e)});
        }
        n.active = true;
        n.mask = mask.value;
        n.generation = treeGeneration;
        n.membership = membership;
        n.structure = GameObject::structureStamp();
        n.lo = lo;
        n.hi = hi;
    }
    // The nearby list for a query of `filter` whose sweep stays in lo..hi, or null.
    const std::vector<StillTree::Item>* NearbyFor(const QueryFilter& filter, Vec3 lo, Vec3 hi) {
        const Nearby& n = nearby;
        if (!n.active || !still.on || n.mask != filter.mask.value || filter.ignoreHierarchy ||
            n.generation != treeGeneration || n.membership != membership ||
            n.structure != GameObject::structureStamp()) {
            return nullptr;
        }
        const Vec3 m(kNearbyMargin, kNearbyMargin, kNearbyMargin);
        const Vec3 a = lo - m, b = hi + m;
        if (a.x < n.lo.x || a.y < n.lo.y || a.z < n.lo.z || b.x > n.hi.x || b.y > n.hi.y ||
            b.z > n.hi.z) {
            return nullptr;
        }
        return &n.items;
    }

    std::vector<Pair> pairs;  // trigger contacts, sorted
    // Scratch, reused so that the fixed-buffer queries allocate nothing once warm.
    std::vector<Pair> nextPairs;
    std::vector<Entry*> contacts;
    // The triggers in the world with their boxes, gathered once a step for the solid movers.
    std::vector<StillTree::Item> triggerBoxes;
    // The trigger colliders in the order of the entries, listed anew at a step after a collider
    // joined or left or a trigger flag was set.
    std::vector<Entry*> triggers;
    uint64_t triggersMembership = 0;
    bool triggersStale = true;
    // The colliders whose shape fields were set since the last step (each once).
    std::vector<Entry*> edited;
    std::vector<Entry*> overlaps;
    std::vector<RawHit> hits;
    std::vector<TriggerEvent> events;
    std::vector<TriggerEvent> sending;        // the events being sent (scratch)
    std::vector<Ref<Behaviour>> sendTargets;  // behaviours hearing a trigger event (scratch)

    std::unique_ptr<Entry> NewEntry() {
        if (spare.empty()) return std::make_unique<Entry>();
        std::unique_ptr<Entry> e = std::move(spare.back());
        spare.pop_back();
        return e;
    }
    // Keeps the storage of an entry that left, made as new.
    void Recycle(std::unique_ptr<Entry> e) {
        Entry* raw = e.release();
        raw->~Entry();
        spare.emplace_back(new (raw) Entry());
    }

    Entry* Find(const Collider* c) const {
        auto* e = static_cast<Entry*>(c->backendHandle);
        return e && e->collider == c ? e : nullptr;
    }

    void Refresh(Entry& e) {
        e.dirty = false;
        e.refreshedAt = Transform::latestChangeStamp();
        Watch& w = watches[e.index];
        w.params = ReadParams(w);
        ReadChain(w, changes);
        WorldShape s = e.collider->GetWorldShape();
        if (!s.IsValid()) {
            ++treeGeneration;
            Unsettle(e);
            LeaveTree(e);
            e.inWorld = false;
            if (!e.warned) {
                LOG_WARN("collider of {} left out of physics: invalid size or pose",
                         e.collider->gameObject()->name());
                e.warned = true;
            }
            return;
        }
        e.warned = false;
        bool rebuild = !e.shape || !SameShape(s, e.cached);
        if (rebuild) {
            Unsettle(e);
            LeaveTree(e);
            e.inWorld = false;
            std::unique_ptr<btCollisionShape> shape;
            switch (s.kind) {
                case WorldShape::Kind::Box:
                    shape = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
                    break;
                case WorldShape::Kind::Sphere:
                    shape = std::make_unique<btSphereShape>(s.radius);
                    break;
                case WorldShape::Kind::Capsule:
                    shape = std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfHeight);
                    break;
            }
            e.object.setCollisionShape(shape.get());
            e.shape = std::move(shape);
        }
        if (!rebuild && e.inWorld && s.center == e.cached.center &&
            s.rotation == e.cached.rotation) {
            return;  // touched but not moved (a transform set to where it was)
        }
        e.object.setWorldTransform(Pose(s.rotation, s.center));
        e.cached = s;
        e.core = CoreOf(e);
        ++treeGeneration;
        ++e.changes;
        Unsettle(e);
        e.inWorld = true;
        if (e.inTree && ++e.moves > kMovesInTree) {
            e.restless = true;
            SetFloating(e);
        }
        if (e.floating) {
            UpdateOwnBox(e);
        } else if (e.inTree) {
            world.updateSingleAabb(&e.object);
            ++bulletStamp;
        } else {
            EnterTree(e);
        }
    }

    void LeaveTree(Entry& e) {
        if (!e.inTree) return;
        ++bulletStamp;
        world.removeCollisionObject(&e.object);
        e.inTree = false;
    }
    void EnterTree(Entry& e) {
        ++bulletStamp;
        world.addCollisionObject(&e.object, kFilterGroup, kFilterMask);
        e.inTree = true;
        ++addsSinceOptimize;
    }
    // The mover's box as Bullet would make it for its tree, before any slack of the tree.
    static void UpdateOwnBox(Entry& e) {
        btVector3& lo = e.shapeLo;
        btVector3& hi = e.shapeHi;
        e.shape->getAabb(e.object.getWorldTransform(), lo, hi);
        const btVector3 grow(gContactBreakingThreshold, gContactBreakingThreshold,
                             gContactBreakingThreshold);
        e.own.m_aabbMin = lo - grow;
        e.own.m_aabbMax = hi + grow;
        e.ownBox = btDbvtVolume::FromMM(e.own.m_aabbMin, e.own.m_aabbMax);
    }
    // Whether the collider floats: out of Bullet's tree, or back into it.
    void SetFloating(Entry& e) {
        const bool floating = e.moving || e.restless;
        if (floating == e.floating) return;
        e.floating = floating;
        floatersStale = true;
        if (!e.inWorld) return;
        ++treeGeneration;
        Unsettle(e);
        if (floating) {
            LeaveTree(e);
            UpdateOwnBox(e);
        } else {
            EnterTree(e);
        }
    }

    void Sync() {
        // Only the transforms colliders hang on count: the camera moving alone skips the scan.
        uint64_t latest = Transform::latestWatchedChangeStamp();
        if (latest != syncedStamp) {
            // Only colliders at or below a changed transform can have moved; they are visited
            // in the order of the entries, as a scan over all of them would.
            candidates.clear();
            for (const Transform* t : changes->Take()) CollectBelow(*t);
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
            for (size_t i : candidates) {
                const Watch& w = watches[i];
                if (!WatchMoved(w, syncedStamp)) continue;
                Entry& e = *entries[i];
                if (e.dirty) continue;
                // Refreshed since its last change (the capsule mover after its move), with the
                // same shape fields: a refresh would find it where it is.
                if (e.inWorld && !WatchMoved(w, e.refreshedAt) && ReadParams(w) == w.params)
                    continue;
                Refresh(e);
            }
            syncedStamp = latest;
        }
        if (!dirty.empty()) {
            for (Entry* e : dirty) {
                if (e->dirty) Refresh(*e);
            }
            dirty.clear();
        }
    }

    // The entries of the colliders on `t`'s object and on those below it whose transforms a
    // collider hangs on (the others, an animated skeleton say, carry none).
    void CollectBelow(const Transform& t) {
        auto it = FirstOwner(&t);
        for (; it != owners.end() && it->transform == &t; ++it) candidates.push_back(it->index);
        for (const Transform* child : t.children()) {
            if (child->watched()) CollectBelow(*child);
        }
    }

    void MarkDirty(Entry& e) {
        if (e.dirty) return;
        e.dirty = true;
        dirty.push_back(&e);
    }

    bool Registered(const Collider* c) const { return Find(c) != nullptr; }
    bool HasPair(const Pair& p) const { return std::binary_search(pairs.begin(), pairs.end(), p); }
};

// ---------------------------------------------------------------- life

namespace {
// The last world found for an application, so that a query does not look the service up by
// type each time. Set only for a world that exists and cleared when it goes, so it never
// outlives the world (nor answers for a later application at the same address).
struct CurrentWorld {
    const Application* app = nullptr;
    PhysicsWorld* world = nullptr;
} g_lastWorld;
}  // namespace

PhysicsWorld::PhysicsWorld(Application& app)
    : app_(app), impl_([] {
          // Bullet's nodes and lists come from kept blocks (see BulletPool.h).
          physics_detail::UseBulletPool();
          return std::make_unique<Impl>();
      }()) {
    // Nothing here ever asks the broadphase for its pair cache (every test is a query of
    // ours), so moving a collider need not search the tree for new pairs at once.
    impl_->broadphase.m_deferedcollide = true;
    // The scratch lists start with room for a busy frame, so that play does not grow them.
    Impl& m = *impl_;
    constexpr size_t kRoom = 64;
    m.nextPairs.reserve(kRoom);
    m.pairs.reserve(kRoom);
    m.candidates.reserve(kRoom);
    m.contacts.reserve(kRoom);
    m.triggers.reserve(kRoom);
    m.edited.reserve(kRoom);
    m.overlaps.reserve(kRoom);
    m.hits.reserve(kRoom);
    m.events.reserve(kRoom);
    m.sending.reserve(kRoom);
    m.sendTargets.reserve(kRoom);
    m.move.solids.reserve(kRoom);
    m.movers.reserve(kRoom);
    m.triggerBoxes.reserve(kRoom);
    m.floaters.reserve(kRoom);
    m.nearby.items.reserve(kRoom);
    m.nearby.around.items.reserve(128);
    for (Impl::LayerList& l : m.layerLists) l.entries.reserve(Impl::kFewOnLayers);
    for (Impl::Around& a : m.around) a.items.reserve(128);
    for (Impl::Around& a : m.moveAround) a.items.reserve(128);
    m.spare.reserve(Impl::kSpareAtStart);
    for (size_t i = 0; i < Impl::kSpareAtStart; ++i) m.spare.push_back(std::make_unique<Entry>());
    app.AddHook(Phase::Physics, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() {
    if (g_lastWorld.world == this) g_lastWorld = {};
    for (auto& e : impl_->entries) {
        impl_->LeaveTree(*e);
        e->collider->backendHandle = nullptr;
    }
    impl_->entries.clear();
}

PhysicsWorld& PhysicsWorld::Of(Application& app) {
    // The capsule mover asks at every move: the last world found answers without the lookup.
    if (g_lastWorld.app == &app) return *g_lastWorld.world;
    PhysicsWorld& w = app.GetService<PhysicsWorld>();
    g_lastWorld = {&app, &w};
    return w;
}

PhysicsWorld* PhysicsWorld::Current() {
    Application* app = Application::CurrentOrNull();
    if (!app) return nullptr;
    if (g_lastWorld.app == app) return g_lastWorld.world;
    PhysicsWorld* w = app->FindService<PhysicsWorld>();
    if (w) g_lastWorld = {app, w};
    return w;
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->entries.size());
}

void PhysicsWorld::SetStillTree(bool on) {
    impl_->still.on = on;
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::Add(Collider* c) {
    Impl& m = *impl_;
    if (m.Find(c)) return;
    std::unique_ptr<Entry> e = m.NewEntry();
    e->collider = c;
    if (dynamic_cast<CharacterController*>(c)) {
        e->kind = Kind::Character;
    } else if (dynamic_cast<SphereCollider*>(c)) {
        e->kind = Kind::Sphere;
    } else if (dynamic_cast<CapsuleCollider*>(c)) {
        e->kind = Kind::Capsule;
    } else {
        e->kind = Kind::Box;
    }
    e->object.setUserPointer(e.get());
    e->own.m_clientObject = &e->object;
    e->object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
    e->moving = IsMover(c->gameObject(), nullptr);
    m.moversStale = true;
    m.floatersStale = true;
    m.SetFloating(*e);
    e->index = m.entries.size();
    Watch w;
    w.collider = c;
    w.kind = e->kind;
    w.transform = &c->transform();
    ReadChain(w, m.changes);
    w.params = ReadParams(w);
    m.watches.push_back(w);
    m.owners.insert(m.FirstOwner(w.transform), {w.transform, e->index});
    e->dirty = false;
    c->backendHandle = e.get();
    m.MarkDirty(*e);
    m.entries.push_back(std::move(e));
    ++m.membership;
    if (m.entries.back()->kind == Kind::Character) RefreshMovers(c->gameObject());
}

void PhysicsWorld::Remove(Collider* c) {
    Impl& m = *impl_;
    Entry* e = m.Find(c);
    if (!e) return;
    c->backendHandle = nullptr;
    // Its trigger contacts end here, without exit messages.
    std::erase_if(m.pairs, [c](const Pair& p) { return p.a == c || p.b == c; });
    std::erase(m.dirty, e);
    if (e->edited) std::erase(m.edited, e);
    m.Forget(*e);
    m.LeaveTree(*e);
    ++m.treeGeneration;
    if (m.move.self == e) m.move.self = nullptr;
    m.moversStale = true;
    m.floatersStale = true;
    size_t i = e->index;
    m.owners.erase(m.OwnerOf(m.watches[i].transform, i));
    if (i + 1 != m.entries.size()) {
        m.OwnerOf(m.watches.back().transform, m.entries.size() - 1)->index = i;
        std::swap(m.entries[i], m.entries.back());
        std::swap(m.watches[i], m.watches.back());
        m.entries[i]->index = i;
    }
    m.Recycle(std::move(m.entries.back()));
    m.entries.pop_back();
    m.watches.pop_back();
    ++m.membership;
}

void PhysicsWorld::MarkDirty(Collider* c) {
    if (Entry* e = impl_->Find(c)) impl_->MarkDirty(*e);
}

void PhysicsWorld::ShapeEdited(Collider* c) {
    Entry* e = impl_->Find(c);
    if (!e || e->edited) return;
    e->edited = true;
    impl_->edited.push_back(e);
}

void PhysicsWorld::TriggerChanged() {
    impl_->triggersStale = true;
}

void PhysicsWorld::RefreshMovers(GameObject* object, const Component* leaving) {
    if (!object) return;
    Impl& m = *impl_;
    bool stopped = false;
    for (auto& e : m.entries) {
        GameObject* g = e->collider->gameObject();
        if (!g->transform().IsChildOf(&object->transform())) continue;
        bool moving = IsMover(g, leaving);
        if (moving == e->moving) continue;
        stopped |= !moving;
        m.moversStale = true;
        e->moving = moving;
        m.SetFloating(*e);
    }
    // A contact with no moving side left ends without messages, as two static colliders
    // never trigger each other.
    if (stopped) {
        auto moves = [&m](const Collider* c) {
            const Entry* e = m.Find(c);
            return e && e->moving;
        };
        std::erase_if(m.pairs, [&](const Pair& p) { return !moves(p.a) && !moves(p.b); });
    }
}

void PhysicsWorld::SyncCollider(Collider* c) {
    if (Entry* e = impl_->Find(c)) impl_->Refresh(*e);
}

// ---------------------------------------------------------------- queries

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                           const QueryFilter& filter, RaycastHit* nearest,
                           std::vector<RaycastHit>* all) {
    Impl& m = *impl_;
    m.Sync();
    m.hits.clear();
    RayVisitor visit(filter, origin, direction, maxDistance, 0, nullptr, all ? &m.hits : nullptr);
    const Vec3 end = origin + direction * maxDistance;
    if (const auto* few = m.FewOnLayers(filter.mask))
        Impl::OfferAlongRay(*few, visit, ToBt(origin), ToBt(end), btVector3(0, 0, 0),
                            btVector3(0, 0, 0));
    else
        m.RayWalk(visit, ToBt(origin), ToBt(end), btVector3(0, 0, 0), btVector3(0, 0, 0),
                  m.NearbyFor(filter, Min(origin, end), Max(origin, end)));
    if (all) {
        SortHits(m.hits);
        all->clear();
        for (const RawHit& h : m.hits) all->push_back(ToHit(h));
        if (nearest && !m.hits.empty()) *nearest = ToHit(m.hits.front());
        return !m.hits.empty();
    }
    if (visit.found && nearest) *nearest = ToHit(visit.nearest);
    return visit.found;
}

int PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                             const QueryFilter& filter, RaycastHit* out, int capacity,
                             int* passed) {
    Impl& m = *impl_;
    m.Sync();
    m.hits.clear();
    m.overlaps.clear();
    // Already overlapping at the origin: distance 0, facing back along the cast.
    SphereOverlapCallback overlap(filter, origin, radius, m.overlaps);
    Vec3 r(radius, radius, radius);
    const Vec3 end = origin + direction * std::max(maxDistance, 0.0f);
    const std::vector<Entry*>* few = m.FewOnLayers(filter.mask);
    const auto* near =
        few ? nullptr : m.NearbyFor(filter, Min(origin, end) - r, Max(origin, end) + r);
    if (few)
        Impl::OfferInBox(*few, overlap, ToBt(origin - r), ToBt(origin + r));
    else
        m.BoxWalk(overlap, ToBt(origin - r), ToBt(origin + r), near);
    // Then the sphere on its way.
    auto sweep = [&](RayVisitor& visit) {
        if (maxDistance <= 0) return;
        if (few)
            Impl::OfferAlongRay(*few, visit, ToBt(origin), ToBt(end), ToBt(-r), ToBt(r));
        else
            m.RayWalk(visit, ToBt(origin), ToBt(end), ToBt(-r), ToBt(r), near);
    };
    if (capacity == 1) {
        // The nearest only: what overlaps at the origin comes first (the one created first),
        // then the walk looks no further than the nearest hit found.
        RayVisitor visit(filter, origin, direction, maxDistance, radius, &m.overlaps, nullptr);
        // Overlaps are at distance 0, passed over by any `past` from 0 on.
        const bool passOverlaps = filter.past >= 0;
        if (passed)
            *passed = overlap.passed + (passOverlaps ? static_cast<int>(m.overlaps.size()) : 0);
        if (!m.overlaps.empty() && !passOverlaps) {
            Entry* first = *std::min_element(
                m.overlaps.begin(), m.overlaps.end(), [](const Entry* a, const Entry* b) {
                    return a->collider->instanceId() < b->collider->instanceId();
                });
            visit.Start({0.0f, first->cached.ClosestPoint(origin), -direction, first});
        }
        sweep(visit);
        if (passed) *passed += visit.passed;
        if (!visit.found) return 0;
        out[0] = ToHit(visit.nearest);
        return 1;
    }
    for (Entry* e : m.overlaps) {
        m.hits.push_back({0.0f, e->cached.ClosestPoint(origin), -direction, e});
    }
    RayVisitor visit(filter, origin, direction, maxDistance, radius, &m.overlaps, &m.hits);
    sweep(visit);
    SortHits(m.hits);
    int n = std::min(capacity, static_cast<int>(m.hits.size()));
    for (int i = 0; i < n; ++i) out[i] = ToHit(m.hits[static_cast<size_t>(i)]);
    return n;
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, const QueryFilter& filter,
                                Collider** out, int capacity, std::vector<Collider*>* all) {
    Impl& m = *impl_;
    m.Sync();
    m.overlaps.clear();
    SphereOverlapCallback cb(filter, center, radius, m.overlaps);
    Vec3 r(radius, radius, radius);
    if (const auto* few = m.FewOnLayers(filter.mask))
        Impl::OfferInBox(*few, cb, ToBt(center - r), ToBt(center + r));
    else
        m.BoxWalk(cb, ToBt(center - r), ToBt(center + r));
    std::sort(m.overlaps.begin(), m.overlaps.end(), [](const Entry* a, const Entry* b) {
        return a->collider->instanceId() < b->collider->instanceId();
    });
    int n = static_cast<int>(m.overlaps.size());
    if (all) {
        all->clear();
        for (Entry* e : m.overlaps) all->push_back(e->collider);
    }
    if (out) {
        n = std::min(n, capacity);
        for (int i = 0; i < n; ++i) out[i] = m.overlaps[static_cast<size_t>(i)]->collider;
    }
    return n;
}

// ---------------------------------------------------------------- the capsule mover

bool PhysicsWorld::Sweep(const Collider& self, Vec3 fromCenter, Vec3 direction, float distance,
                         SweepHit& hit) {
    Impl& m = *impl_;
    Entry* e = m.Find(&self);
    if (!e || !e->inWorld || distance <= 0) return false;
    QueryFilter filter;
    filter.triggers = QueryTriggers::Ignore;
    filter.ignoreHierarchy = &self.transform();
    RawHit nearest{};
    bool found = false;
    if (e->cached.kind != WorldShape::Kind::Box) {
        // A capsule or sphere: our own exact sweep along the broadphase walk of its box.
        const Vec3 shift = fromCenter - e->cached.center;
        CoreShape moving = e->core;
        moving.a = moving.a + shift;
        moving.b = moving.b + shift;
        Vec3 lo, hi;
        e->cached.Bounds(lo, hi);
        CoreSweepVisitor visit(filter, moving, direction, distance);
        // The box the shape sweeps through.
        const Vec3 end = direction * distance;
        const btVector3 sweptLo = ToBt(
            lo + shift + Vec3(std::min(end.x, 0.0f), std::min(end.y, 0.0f), std::min(end.z, 0.0f)));
        const btVector3 sweptHi = ToBt(
            hi + shift + Vec3(std::max(end.x, 0.0f), std::max(end.y, 0.0f), std::max(end.z, 0.0f)));
        if (m.move.self == e && m.move.generation == m.treeGeneration &&
            Inside(sweptLo, sweptHi, m.move.lo, m.move.hi)) {
            // Every collider the broadphase walk could offer lies in the Move's list.
            for (Entry* o : m.move.solids) {
                if (BoundsMeet(*o, sweptLo, sweptHi)) visit.Visit(o);
            }
        } else {
            const btVector3 from = ToBt(fromCenter);
            const btVector3 boxLo = ToBt(lo - e->cached.center),
                            boxHi = ToBt(hi - e->cached.center);
            m.broadphase.rayTest(from, ToBt(fromCenter + end), visit, boxLo, boxHi);
            Impl::OfferAlongRay(m.Floaters(), visit, from, ToBt(fromCenter + end), boxLo, boxHi);
        }
        found = visit.found;
        nearest = visit.nearest;
    } else {
        // A box (no character is one) sweeps against what Bullet's tree holds: the colliders
        // that stay put.
        SweepCallback cb(filter, distance);
        m.world.convexSweepTest(static_cast<btConvexShape*>(e->shape.get()),
                                Pose(e->cached.rotation, fromCenter),
                                Pose(e->cached.rotation, fromCenter + direction * distance), cb);
        found = cb.found;
        nearest = cb.nearest;
    }
    if (!found) return false;
    hit.distance = nearest.distance;
    hit.point = nearest.point;
    hit.normal = nearest.normal;
    hit.collider = nearest.entry->collider;
    return true;
}

Vec3 PhysicsWorld::Separate(const Collider& self, Vec3 center, float minGap, int iterations) {
    Impl& m = *impl_;
    Entry* e = m.Find(&self);
    if (!e || !e->inWorld) return {};
    QueryFilter filter;
    filter.triggers = QueryTriggers::Ignore;
    filter.ignoreHierarchy = &self.transform();
    btTransform saved = e->object.getWorldTransform();
    Vec3 total;
    for (int i = 0; i < iterations; ++i) {
        e->object.setWorldTransform(Pose(e->cached.rotation, center + total));
        ClosestContactCallback cb(filter, &e->object, minGap);
        btVector3 lo, hi;
        e->shape->getAabb(e->object.getWorldTransform(), lo, hi);
        if (m.move.self == e && m.move.generation == m.treeGeneration &&
            Inside(lo, hi, m.move.lo, m.move.hi)) {
            // The contact test's own candidates, out of the Move's list, in the same order. A
            // pair test would also widen GJK's reach by the callback's threshold, which the
            // world's contact test does not: keep it at 0 for the same answers.
            const btScalar threshold = cb.m_closestDistanceThreshold;
            cb.m_closestDistanceThreshold = 0;
            for (Entry* o : m.move.solids) {
                if (!o->moving && LeafMeets(*o, lo, hi)) {
                    m.world.contactPairTest(&e->object, &o->object, cb);
                }
            }
            cb.m_closestDistanceThreshold = threshold;
        } else {
            m.world.contactTest(&e->object, cb);
        }
        if (!cb.found || cb.closest > minGap - 1e-4f) break;
        total += cb.push.Normalized() * (minGap - cb.closest);
    }
    e->object.setWorldTransform(saved);
    return total;
}

void PhysicsWorld::BeginNearby(Vec3 lo, Vec3 hi, LayerMask mask) {
    Impl& m = *impl_;
    m.Sync();
    m.GatherNearby(lo, hi, mask);
}

void PhysicsWorld::EndNearby() {
    impl_->nearby.active = false;
}

void PhysicsWorld::BeginMove(const Collider& self, Vec3 lo, Vec3 hi) {
    Impl& m = *impl_;
    m.move.self = nullptr;
    Entry* e = m.Find(&self);
    if (!e || !e->inWorld) return;
    QueryFilter filter;
    filter.triggers = QueryTriggers::Ignore;
    filter.ignoreHierarchy = &self.transform();
    m.move.solids.clear();
    SolidCandidates gather(filter, m.move.solids);
    m.BulletBoxWalkAround(*e, gather, ToBt(lo), ToBt(hi));
    Impl::OfferInBox(m.Floaters(), gather, ToBt(lo), ToBt(hi));
    m.move.self = e;
    m.move.generation = m.treeGeneration;
    m.move.lo = lo;
    m.move.hi = hi;
}

void PhysicsWorld::EndMove() {
    impl_->move.self = nullptr;
}

// ---------------------------------------------------------------- the physics step

void PhysicsWorld::Step() {
    Impl& m = *impl_;
    // The colliders whose shape fields were set, in the order of the entries: those that now
    // differ from what they were built from are rebuilt.
    if (!m.edited.empty()) {
        std::sort(m.edited.begin(), m.edited.end(),
                  [](const Entry* a, const Entry* b) { return a->index < b->index; });
        for (Entry* e : m.edited) {
            e->edited = false;
            const Watch& w = m.watches[e->index];
            if (!e->dirty && !(ReadParams(w) == w.params)) m.MarkDirty(*e);
        }
        m.edited.clear();
    }
    // The triggers, the only colliders a solid mover can have a trigger contact with.
    if (m.triggersStale || m.triggersMembership != m.membership) {
        m.triggers.clear();
        for (auto& e : m.entries) {
            if (e->collider->isTrigger()) m.triggers.push_back(e.get());
        }
        m.triggersStale = false;
        m.triggersMembership = m.membership;
    }
    m.Sync();
    // Bullet's tree is rebuilt whole after a scene's colliders joined; the odd one joining in
    // play (a finished machine's) is only inserted, which costs no frame a rebuild of the
    // whole level's tree. Bullet's own rebuild joins up to 128 leaves bottom-up, trying every
    // pair for each join (about 12 M instructions for a level of ~130 colliders, once a
    // match); splitting top-down to groups of kOptimizeGroup first costs about 0.2 M.
    if (m.addsSinceOptimize >= Impl::kOptimizeAfter) {
        m.broadphase.m_sets[0].optimizeTopDown(Impl::kOptimizeGroup);
        m.broadphase.m_sets[1].optimizeTopDown(Impl::kOptimizeGroup);
        ++m.bulletStamp;
        m.addsSinceOptimize = 0;
    }

    // Current trigger contacts: one broadphase query per moving collider, then the exact test
    // of each candidate.
    m.nextPairs.clear();
    m.triggerBoxes.clear();
    for (Entry* o : m.triggers) {
        if (o->inWorld) m.triggerBoxes.push_back({o, Box(*o)});
    }
    for (Entry* e : m.Movers()) {
        if (!e->inWorld) continue;
        m.contacts.clear();
        // A floating mover's bounds were taken when it last moved (see UpdateOwnBox).
        btVector3 lo = e->shapeLo, hi = e->shapeHi;
        if (!e->floating) e->shape->getAabb(e->object.getWorldTransform(), lo, hi);
        TriggerCandidates candidates(e, m.contacts);
        if (e->collider->isTrigger()) {
            m.BoxWalkAround(*e, candidates, lo, hi);
        } else {
            // A solid mover meets only triggers: those whose leaf boxes meet its box, the very
            // test of the walk (their order does not matter, the contacts are sorted).
            const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
            for (const Impl::StillTree::Item& t : m.triggerBoxes) {
                if (Intersect(t.box, box)) candidates.process(Handle(*t.entry));
            }
        }
        if (m.contacts.empty()) continue;
        const CoreShape& self = e->core;
        for (Entry* o : m.contacts) {
            const float apart = physics_detail::Separation(self, o->core);
            bool touch = apart <= 0.0f;
            const bool spheres = e->cached.kind == WorldShape::Kind::Sphere &&
                                 o->cached.kind == WorldShape::Kind::Sphere;
            // Two spheres: Bullet's own sphere test reports touching pairs only.
            if (!touch && !spheres && !(apart >= ReportBand(*e, *o))) {
                TouchCallback cb;
                m.world.contactPairTest(&e->object, &o->object, cb);
                touch = cb.touched;
            }
            if (touch) m.nextPairs.push_back(MakePair(e->collider, o->collider));
        }
    }
    std::sort(m.nextPairs.begin(), m.nextPairs.end());
    m.nextPairs.erase(std::unique(m.nextPairs.begin(), m.nextPairs.end()), m.nextPairs.end());

    m.events.clear();
    size_t i = 0, j = 0;
    while (i < m.pairs.size() || j < m.nextPairs.size()) {
        if (j == m.nextPairs.size() || (i < m.pairs.size() && m.pairs[i] < m.nextPairs[j])) {
            m.events.push_back({m.pairs[i].a, m.pairs[i].b, false});
            ++i;
        } else if (i == m.pairs.size() || m.nextPairs[j] < m.pairs[i]) {
            m.events.push_back({m.nextPairs[j].a, m.nextPairs[j].b, true});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    std::swap(m.pairs, m.nextPairs);
    if (m.events.empty()) return;

    // Handlers may end contacts (disable, deactivate, destroy): such a contact sends nothing
    // more. Work on a copy, as a handler may run queries that reuse the scratch lists.
    std::vector<TriggerEvent>& events = m.sending;
    events.swap(m.events);
    m.events.clear();
    auto send = [this, &m](GameObject* g, Collider* other, bool enter) {
        // The object's behaviours, held by reference on a shared stack (a handler may destroy
        // them); the stack keeps its capacity, so steady play allocates nothing here.
        const size_t base = m.sendTargets.size();
        for (auto& c : g->components()) {
            if (auto* b = detail::ComponentCast<Behaviour>::Of(c.get()))
                m.sendTargets.emplace_back(b);
        }
        const size_t end = m.sendTargets.size();
        for (size_t k = base; k < end; ++k) {
            Behaviour* b = m.sendTargets[k].get();
            if (!b || !b->isActiveAndEnabled()) continue;
            if (enter) {
                app_.Guard("OnTriggerEnter", b, [b, other] { b->OnTriggerEnter(other); });
            } else {
                app_.Guard("OnTriggerExit", b, [b, other] { b->OnTriggerExit(other); });
            }
        }
        m.sendTargets.erase(m.sendTargets.begin() + static_cast<long>(base), m.sendTargets.end());
    };
    for (auto& ev : events) {
        Collider* a = ev.a.get();
        Collider* b = ev.b.get();
        if (!a || !b) continue;
        if (ev.enter ? !m.HasPair(MakePair(a, b)) : !(m.Registered(a) && m.Registered(b))) {
            continue;
        }
        // The trigger's object hears first.
        if (!a->isTrigger() && b->isTrigger()) std::swap(a, b);
        send(a->gameObject(), b, ev.enter);
        send(b->gameObject(), a, ev.enter);
    }
    events.clear();
}

}  // namespace eng
