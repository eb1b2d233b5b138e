#include "engine/navigation/NavWorld.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavBake.h"
#include "engine/navigation/NavBakeCache.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"

namespace eng {

namespace {

// The last metre to the goal: an agent held off it by another agent standing at the goal (the
// two keep apart) counts as arrived once it has made no headway for this long; otherwise it would
// wait for good, path still set, a hand's width from its goal.
constexpr float kStallArriveSeconds = 0.5f;
constexpr float kStallArriveDistance = 1.0f;  // only this close to the goal, metres
constexpr float kArriveEpsilon = 0.05f;       // arrival distance when stoppingDistance is 0
constexpr int kQueryNodes = 4096;             // A* node pool of path queries
constexpr int kMaxPathPolys = 512;            // longer paths come back partial
constexpr int kMaxCorners = static_cast<int>(NavMesh::kMaxPathCorners);
constexpr float kSlideDistance = 1.0f;     // destinations this near the planned one slide its end
constexpr float kTightSampleReach = 0.3f;  // first search box of nearest-point queries, metres
constexpr float kNearSampleReach = 1.0f;   // the next one
constexpr float kCornerReach = 0.15f;      // a corner this near counts as passed, metres
constexpr int kMaxVisited = 16;            // polygons one step along the surface may cross
// Keeping apart: an agent steps aside for one ahead of it within this many metres of its
// surface, and overlapping agents are pushed apart, the faster one the more (a walker does not
// shove a crawler or one standing along the corridor).
constexpr float kLookAhead = 1.0f;
// An agent that means to move but makes less than this share of its speed in headway...
constexpr float kJamHeadwayShare = 0.3f;
constexpr float kJamSeconds = 1.0f;  // ...for this long is held by others (or by a corner)...
// ...and for this long neither steps aside for nor pushes against other agents: it squeezes
// past (two crawling students meeting in a desk aisle, the hunter behind a downed one).
constexpr float kSqueezeSeconds = 2.5f;

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
float Dist2D(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
Vec3 FromArray(const float* p) {
    return Vec3(p[0], p[1], p[2]);
}

float Speed(const NavMeshAgent& a) {
    return std::isfinite(a.speed) ? std::clamp(a.speed, 0.0f, 1000.0f) : 3.5f;
}
float Acceleration(const NavMeshAgent& a) {
    return std::isfinite(a.acceleration) ? std::clamp(a.acceleration, 0.0f, 1000.0f) : 8.0f;
}
float Radius(const NavMeshAgent& a) {
    return std::isfinite(a.radius) ? std::clamp(a.radius, 0.05f, 2.0f) : 0.5f;
}
float StoppingDistance(const NavMeshAgent& a) {
    return std::isfinite(a.stoppingDistance) ? std::max(a.stoppingDistance, 0.0f) : 0.0f;
}
Vec3 Flat(Vec3 v) {
    return Vec3(v.x, 0.0f, v.z);
}

float ArriveDistance(const NavMeshAgent& a) {
    return std::isfinite(a.stoppingDistance) ? std::max(a.stoppingDistance, kArriveEpsilon)
                                             : kArriveEpsilon;
}

// The very same number, bit for bit.
bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool SameBits(Vec3 a, Vec3 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

}  // namespace

void DetourFree::operator()(dtNavMesh* p) const {
    dtFreeNavMesh(p);
}
void DetourFree::operator()(dtNavMeshQuery* p) const {
    dtFreeNavMeshQuery(p);
}
void DetourFree::operator()(dtQueryFilter* p) const {
    delete p;
}

NavWorld::NavWorld(Application& app) : app_(app) {
    filter_.reset(new dtQueryFilter());
    app.AddSceneLoadedHook([this](const std::string&) {
        needsBake_ = false;
        BakeScene();
    });
    app.AddHook(Phase::Navigation, [this] { Step(); });
}

NavWorld::~NavWorld() {
    for (NavMeshAgent* a : agents_) {
        if (!a) continue;
        a->world_ = nullptr;
        a->onMesh_ = false;
    }
    FreeMesh();
}

void NavWorld::EnsureBaked() {
    if (!needsBake_) return;
    needsBake_ = false;
    BakeScene();
}

bool NavWorld::BakeScene() {
    return Bake(NavMesh::CollectSceneBoxes(app_), true);
}

void NavWorld::Clear() {
    needsBake_ = false;
    for (NavMeshAgent* a : agents_) {
        if (!a) continue;
        Leave(*a);
        a->hasPath_ = false;
        a->planWanted_ = false;
    }
    FreeMesh();
}

// Drops the mesh and its query (agents are the caller's).
void NavWorld::FreeMesh() {
    // The query points into the mesh: it goes first.
    query_.reset();
    mesh_.reset();
    levelHeight_.clear();
    polyBounds_.clear();
    levelTile_ = nullptr;
    polyCount = 0;
    sampleMemoCount_ = sampleMemoNext_ = 0;
}

bool NavWorld::BakeBoxes(const std::vector<NavBox>& boxes) {
    return Bake(boxes, false);
}

bool NavWorld::Bake(const std::vector<NavBox>& boxes, bool mayReuse) {
    const auto t0 = std::chrono::steady_clock::now();
    needsBake_ = false;
    FindCapsules();
    // Agents keep their errands across a rebake; they are placed again on the new mesh.
    for (NavMeshAgent* a : agents_) {
        if (a) Leave(*a);
    }
    FreeMesh();

    navbake::Result res;
    lastBakeReused = false;
    if (mayReuse && NavBakeCache::Shared().Restore(boxes, settings, res)) lastBakeReused = true;
    if (!res.data) {
        res = navbake::Build(boxes, settings);
        // A bake that made nothing (the menu scene has no floor) is not kept, and drops none
        // of the kept ones.
        if (res.data) NavBakeCache::Shared().Keep(boxes, settings, res);
    }
    auto finish = [&] {
        lastBakeMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
    };
    if (!res.data) {
        if (res.serious) {
            LOG_WARN("nav mesh bake failed: {}", res.error);
        } else {
            LOG_DEBUG("nav mesh bake: {}", res.error);
        }
        for (NavMeshAgent* a : agents_) {
            if (a) a->hasPath_ = a->planWanted_ = false;
        }
        finish();
        return false;
    }
    mesh_.reset(dtAllocNavMesh());
    if (!mesh_ || dtStatusFailed(mesh_->init(res.data, res.size, DT_TILE_FREE_DATA))) {
        mesh_.reset();
        dtFree(res.data);  // init did not take ownership
        LOG_WARN("nav mesh bake failed: Detour could not load the tile");
        finish();
        return false;
    }
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
        FreeMesh();
        LOG_WARN("nav mesh bake failed: out of memory for queries");
        finish();
        return false;
    }
    polyCount = res.polygons;
    NotePolygons();
    meshMin_ = res.boundsMin;
    meshMax_ = res.boundsMax;
    warnedFull_ = false;
    for (NavMeshAgent* a : agents_) {
        if (a) Place(*a);
    }
    finish();
    return true;
}

// A polygon is level when every vertex of it and of its detail mesh has the same height: each
// detail triangle then gives that height wherever the point lies on it. Its bounds hold those
// vertices, so every point of its surface, with a margin far above rounding.
void NavWorld::NotePolygons() {
    levelHeight_.clear();
    polyBounds_.clear();
    const dtNavMesh& mesh = *mesh_;
    const dtMeshTile* tile = mesh.getTile(0);
    levelTile_ = tile;
    if (!tile || !tile->header) return;
    const int count = tile->header->polyCount;
    levelHeight_.assign(static_cast<size_t>(count), std::nanf(""));
    polyBounds_.resize(static_cast<size_t>(count));
    constexpr float kMargin = 1e-3f;
    for (int p = 0; p < count; ++p) {
        const dtPoly& poly = tile->polys[p];
        Bounds& b = polyBounds_[static_cast<size_t>(p)];
        // An empty or unusual polygon gets bounds that rule nothing out.
        constexpr float kAll = std::numeric_limits<float>::infinity();
        b = {Vec3(-kAll, -kAll, -kAll), Vec3(kAll, kAll, kAll)};
        if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount == 0) continue;
        Vec3 lo = FromArray(&tile->verts[poly.verts[0] * 3]), hi = lo;
        const float y = lo.y;
        bool level = true;
        auto take = [&](const float* v) {
            lo = Vec3(std::min(lo.x, v[0]), std::min(lo.y, v[1]), std::min(lo.z, v[2]));
            hi = Vec3(std::max(hi.x, v[0]), std::max(hi.y, v[1]), std::max(hi.z, v[2]));
            level = level && v[1] == y;
        };
        for (int i = 1; i < poly.vertCount; ++i) take(&tile->verts[poly.verts[i] * 3]);
        const dtPolyDetail& detail = tile->detailMeshes[p];
        for (unsigned int i = 0; i < detail.vertCount; ++i) {
            take(&tile->detailVerts[(detail.vertBase + i) * 3]);
        }
        if (level) levelHeight_[static_cast<size_t>(p)] = y;
        b = {lo - Vec3(kMargin, kMargin, kMargin), hi + Vec3(kMargin, kMargin, kMargin)};
    }
}

float NavWorld::NearestPossible(unsigned int ref, Vec3 p) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh_->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    const size_t index = static_cast<size_t>(poly - tile->polys);
    if (tile != levelTile_ || index >= polyBounds_.size()) return 0.0f;
    const Bounds& b = polyBounds_[index];
    const Vec3 out(std::max({b.lo.x - p.x, 0.0f, p.x - b.hi.x}),
                   std::max({b.lo.y - p.y, 0.0f, p.y - b.hi.y}),
                   std::max({b.lo.z - p.z, 0.0f, p.z - b.hi.z}));
    return out.Length();
}

bool NavWorld::NearestInBox(Vec3 p, float reach, float maxDistance, float& best,
                            unsigned int& found, Vec3& nearest) const {
    // Search only where the box overlaps the mesh: Detour walks its tile grid over the whole
    // query box, so a huge radius would otherwise cost seconds.
    Vec3 lo(std::max(p.x - reach, meshMin_.x), std::max(p.y - reach, meshMin_.y),
            std::max(p.z - reach, meshMin_.z));
    Vec3 hi(std::min(p.x + reach, meshMax_.x), std::min(p.y + reach, meshMax_.y),
            std::min(p.z + reach, meshMax_.z));
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return false;
    const Vec3 mid = (lo + hi) * 0.5f;
    const Vec3 half = (hi - lo) * 0.5f + Vec3(0.01f, 0.01f, 0.01f);
    const float center[3] = {mid.x, mid.y, mid.z};
    const float ext[3] = {half.x, half.y, half.z};
    scratch_.resize(4096);
    int n = 0;
    query_->queryPolygons(center, ext, filter_.get(), scratch_.data(), &n,
                          static_cast<int>(scratch_.size()));
    const float pos[3] = {p.x, p.y, p.z};
    best = maxDistance;
    found = 0;
    for (int i = 0; i < n; ++i) {
        // A polygon whose bounds lie further off than the nearest point so far cannot hold a
        // point as near: it is passed over without working out its nearest point.
        if (NearestPossible(scratch_[static_cast<size_t>(i)], p) > best) continue;
        float c[3];
        if (dtStatusFailed(
                query_->closestPointOnPoly(scratch_[static_cast<size_t>(i)], pos, c, nullptr))) {
            continue;
        }
        Vec3 cp = FromArray(c);
        float d = Distance(p, cp);
        if (d <= best) {
            best = d;
            found = scratch_[static_cast<size_t>(i)];
            nearest = cp;
        }
    }
    return found != 0;
}

bool NavWorld::Sample(Vec3 p, float maxDistance, NavMeshHit& hit, unsigned int* ref) const {
    hit = NavMeshHit{};
    hit.position = p;
    if (ref) *ref = 0;
    if (!query_ || !Finite(p) || !(maxDistance > 0.0f)) return false;
    const float r = std::min(maxDistance, 1e7f);
    // Most points asked about lie on the mesh or close to it (an agent's feet, a machine's
    // front): look near them first. Every polygon as near as the point found lies in that small
    // box, in the same order as in the big one, so when the small search finds a point within
    // its reach the big search would pick the very same polygon and point.
    // The same holds one step closer in: an agent's feet or a player's lie within a hand's
    // width of the mesh, and a box that small holds only the polygons right there.
    float best = 0;
    dtPolyRef found = 0;
    Vec3 nearest;
    const float tightReach = std::min(r, kTightSampleReach);
    bool ok = NearestInBox(p, tightReach, maxDistance, best, found, nearest) && best <= tightReach;
    if (!ok) {
        // The wider searches: asked before with the very same numbers, the answer is known.
        for (size_t i = 0; i < sampleMemoCount_; ++i) {
            const SampleMemo& m = sampleMemos_[i];
            if (SameBits(m.p, p) && SameBits(m.maxDistance, maxDistance)) {
                hit = m.hit;
                if (ref) *ref = m.ref;
                return m.ok;
            }
        }
        const float nearReach = std::min(r, kNearSampleReach);
        if (tightReach < nearReach) {
            ok = NearestInBox(p, nearReach, maxDistance, best, found, nearest) && best <= nearReach;
        }
        if (!ok && nearReach < r) ok = NearestInBox(p, r, maxDistance, best, found, nearest);
        if (ok) {
            hit.position = nearest;
            hit.distance = best;
            hit.hit = true;
        }
        SampleMemo& m = sampleMemos_[sampleMemoNext_];
        m = {p, maxDistance, hit, ok ? found : 0u, ok};
        sampleMemoNext_ = (sampleMemoNext_ + 1) % kSampleMemos;
        if (sampleMemoCount_ < kSampleMemos) ++sampleMemoCount_;
        if (!ok) return false;
        if (ref) *ref = found;
        return true;
    }
    hit.position = nearest;
    hit.distance = best;
    hit.hit = true;
    if (ref) *ref = found;
    return true;
}

bool NavWorld::PlanCorners(unsigned int startRef, Vec3 from, unsigned int endRef, Vec3 to,
                           std::vector<Vec3>& corners, bool* complete) const {
    corners.clear();
    std::vector<dtPolyRef>& polys = pathPolys_;
    polys.resize(kMaxPathPolys);
    int n = 0;
    const float spos[3] = {from.x, from.y, from.z};
    float epos[3] = {to.x, to.y, to.z};
    const dtStatus st = query_->findPath(startRef, endRef, spos, epos, filter_.get(), polys.data(),
                                         &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    const dtPolyRef last = polys[static_cast<size_t>(n - 1)];
    if (complete) *complete = last == endRef && !dtStatusDetail(st, DT_PARTIAL_RESULT);
    if (last != endRef) {
        float c[3];
        if (dtStatusSucceed(query_->closestPointOnPoly(last, epos, c, nullptr))) {
            std::copy(c, c + 3, epos);
        }
    }
    std::vector<float>& pts = cornerPoints_;
    std::vector<unsigned char>& flags = cornerFlags_;
    std::vector<dtPolyRef>& refs = cornerPolys_;
    pts.resize(kMaxCorners * 3);
    flags.resize(kMaxCorners);
    refs.resize(kMaxCorners);
    int ns = 0;
    if (dtStatusFailed(query_->findStraightPath(spos, epos, polys.data(), n, pts.data(),
                                                flags.data(), refs.data(), &ns, kMaxCorners))) {
        return false;
    }
    // A path list gets room for the longest path at once, so that later plans into it never
    // grow it again.
    if (corners.capacity() < static_cast<size_t>(kMaxCorners)) corners.reserve(kMaxCorners);
    // The first point is the start itself.
    for (int i = 1; i < ns; ++i) corners.push_back(FromArray(&pts[static_cast<size_t>(i) * 3]));
    if (corners.empty()) corners.push_back(FromArray(epos));
    return true;
}

bool NavWorld::Path(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    NavMeshHit a, b;
    dtPolyRef ra = 0, rb = 0;
    if (!query_ || !Sample(from, settings.snapDistance, a, &ra) ||
        !Sample(to, settings.snapDistance, b, &rb)) {
        return false;
    }
    bool complete = false;
    if (!PlanCorners(ra, a.position, rb, b.position, corners, &complete)) {
        corners.clear();
        return false;
    }
    corners.insert(corners.begin(), a.position);
    return complete;
}

// ---------------------------------------------------------------- agents
//
// Each agent follows its own path: planned once per destination (a search and its corners),
// then walked corner by corner. Every frame it
//   - skips to the next corner once the current one is reached, or earlier, near the corner,
//     as soon as the next one lies in plain sight (so it turns as a person would, not by
//     running to the corner's exact point);
//   - wants to go straight for its corner at its speed, braking for the end (autoBraking);
//     it steps aside for an agent just ahead of it;
//   - changes its velocity towards that by at most its acceleration;
//   - slides along the mesh surface by its velocity: a wall stops it, it never leaves the mesh;
//   - is pushed apart from agents it overlaps, the faster one the more.
// An agent without headway for a second plans anew from where it stands and squeezes past the
// others for a while (see WatchForJam).

void NavWorld::Register(NavMeshAgent* agent) {
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
    agent->corners_.reserve(kMaxCorners);  // its plans in play then never grow the list
}

void NavWorld::Unregister(NavMeshAgent* agent) {
    Leave(*agent);
    std::replace(agents_.begin(), agents_.end(), agent, static_cast<NavMeshAgent*>(nullptr));
}

bool NavWorld::Place(NavMeshAgent& a) {
    if (a.onMesh_) return true;
    Vec3 objectPos = a.transform().position();
    a.lastWritten_ = objectPos;
    a.placeTried_ = true;
    if (!query_) return false;
    const float offset = std::isfinite(a.baseOffset) ? a.baseOffset : 0.0f;
    NavMeshHit hit;
    dtPolyRef ref = 0;
    if (!Sample(objectPos - Vec3(0, offset, 0), settings.snapDistance, hit, &ref)) return false;
    if (onMesh_ >= std::max(1, settings.maxAgents)) {
        if (!warnedFull_) {
            LOG_WARN("navigation holds {} agents at most; {} stays off the mesh",
                     settings.maxAgents, a.gameObject()->name());
            warnedFull_ = true;
        }
        return false;
    }
    ++onMesh_;
    a.onMesh_ = true;
    a.polyRef_ = ref;
    a.placeTried_ = false;
    a.jamTime_ = a.squeezeTime_ = a.stallTime_ = 0.0f;
    WriteTransform(a, hit.position);
    // Standing somewhere new: an errand under way is planned again from here.
    if (a.hasPath_) a.planWanted_ = true;
    return true;
}

void NavWorld::Leave(NavMeshAgent& a) {
    if (!a.onMesh_) return;
    a.onMesh_ = false;
    a.polyRef_ = 0;
    --onMesh_;
}

bool NavWorld::RequestTarget(NavMeshAgent& a, Vec3 target) {
    if (!a.onMesh_ || !query_) return false;
    NavMeshHit hit;
    if (!Sample(target, settings.snapDistance, hit)) return false;
    a.destination_ = hit.position;
    if (a.hasPath_ && !a.planWanted_ && !a.corners_.empty() &&
        Distance(hit.position, a.plannedTo_) <= kSlideDistance) {
        // Near the planned destination: the path's end moves there. Should a wall lie between
        // the last corner and the new end, the agent makes no headway and plans anew.
        a.corners_.back() = hit.position;
        a.corner_ = std::min(a.corner_, a.corners_.size() - 1);
        return true;
    }
    a.hasPath_ = true;
    a.planWanted_ = true;
    return true;
}

float NavWorld::PathLength(const NavMeshAgent& a) const {
    if (!a.hasPath_) return 0.0f;
    if (a.planWanted_ || a.corners_.empty()) return Distance(a.navPosition_, a.destination_);
    float total = 0.0f;
    Vec3 prev = a.navPosition_;
    for (size_t i = a.corner_; i < a.corners_.size(); ++i) {
        total += Distance(prev, a.corners_[i]);
        prev = a.corners_[i];
    }
    return total;
}

void NavWorld::WriteTransform(NavMeshAgent& a, Vec3 navPos) {
    a.navPosition_ = navPos;
    const float offset = std::isfinite(a.baseOffset) ? a.baseOffset : 0.0f;
    Transform& t = a.transform();
    t.SetPosition(navPos + Vec3(0, offset, 0));
    a.lastWritten_ = t.position();
}

// ---------------------------------------------------------------- the frame

void NavWorld::Plan(NavMeshAgent& a) {
    a.planWanted_ = false;
    a.corner_ = 0;
    a.stallTime_ = a.jamTime_ = 0.0f;
    a.plannedTo_ = a.destination_;
    dtPolyRef endRef = 0;
    NavMeshHit hit;
    if (!Sample(a.destination_, settings.snapDistance, hit, &endRef) ||
        !PlanCorners(a.polyRef_, a.navPosition_, endRef, hit.position, a.corners_, nullptr)) {
        a.corners_.clear();
        a.hasPath_ = false;
    }
}

void NavWorld::Desire(NavMeshAgent& a, float dt) {
    a.desired_ = Vec3{};
    if (!a.hasPath_ || a.corners_.empty()) return;
    const Vec3 pos = a.navPosition_;
    const float speed = a.stopped_ ? 0.0f : Speed(a);
    const float accel = Acceleration(a);
    // Where braking from full speed starts; near a corner the next one is looked for.
    const float brake = accel > 0.0f ? Speed(a) * Speed(a) / (2.0f * accel) : 0.0f;
    const std::vector<Vec3>& c = a.corners_;
    while (a.corner_ + 1 < c.size()) {
        const float d = Dist2D(pos, c[a.corner_]);
        bool next = d < kCornerReach;
        if (!next && d < std::max(brake, 2.0f * Radius(a)) + 0.25f) {
            const Vec3 to = c[a.corner_ + 1];
            const float from[3] = {pos.x, pos.y, pos.z}, end[3] = {to.x, to.y, to.z};
            float t = 0.0f, normal[3];
            int n = 0;
            next = dtStatusSucceed(query_->raycast(a.polyRef_, from, end, filter_.get(), &t, normal,
                                                   nullptr, &n, 0)) &&
                   t >= 1.0f;
        }
        if (!next) break;
        ++a.corner_;
    }
    if (speed <= 0.0f) return;
    const Vec3 target = c[a.corner_];
    Vec3 to = Flat(target - pos);
    const float d = to.Length();
    if (d < 1e-6f) return;
    float v = speed;
    if (a.corner_ + 1 == c.size() && a.autoBraking) {
        const float remaining = std::max(d - StoppingDistance(a), 0.0f);
        if (accel > 0.0f) v = std::min(v, std::sqrt(2.0f * accel * remaining));
        if (dt > 0.0f) v = std::min(v, remaining / dt);
    }
    const Vec3 dir = to / d;
    a.desired_ = dir * v;
    // Step aside for the nearest agent or player just ahead: to the side it is already off the
    // line. Not for one standing on the goal: going round it leads nowhere (the arrival rules
    // end the errand beside it). An agent squeezing past steps aside for nobody.
    const float r = Radius(a);
    const bool lastLeg = a.corner_ + 1 == c.size();
    float nearest = kLookAhead;
    Vec3 aside;
    auto consider = [&](Vec3 at, float radius) {
        const Vec3 rel = Flat(at - pos);
        const float along = rel.x * dir.x + rel.z * dir.z;
        const float across = rel.x * dir.z - rel.z * dir.x;
        const float reach = r + radius;
        const float gap = along - reach;
        if (along <= 0.0f || gap >= nearest || std::fabs(across) >= reach || along > d + reach ||
            (lastLeg && Dist2D(at, target) < reach)) {
            return;
        }
        nearest = std::max(gap, 0.0f);
        // Away from it (one way when nearly level); the other way after every jam, as that
        // side may be a wall or a desk.
        const float away = std::fabs(across) >= 0.25f * reach && across < 0.0f ? 1.0f : -1.0f;
        const float side = away * a.sidestep_;
        aside = Vec3(dir.z, 0.0f, -dir.x) * (side * (1.0f - std::fabs(across) / reach));
    };
    if (a.squeezeTime_ > 0.0f) return;
    for (const NavMeshAgent* o : agents_) {
        if (o && o != &a && o->onMesh_) consider(o->navPosition_, Radius(*o));
    }
    for (const Ref<CharacterController>& ref : capsules_) {
        const CharacterController* cc = ref.get();
        if (cc && cc->isActiveAndEnabled()) {
            consider(cc->transform().position(), std::max(cc->radius(), 0.0f));
        }
    }
    if (nearest < kLookAhead) {
        const float weight = 1.0f - nearest / kLookAhead;
        a.desired_ = (dir + aside * (2.0f * weight)).Normalized() * v;
    }
}

void NavWorld::Slide(NavMeshAgent& a, Vec3 by) {
    if (by.x * by.x + by.z * by.z < 1e-12f) return;
    const Vec3 from = a.navPosition_;
    const Vec3 to = from + Flat(by);
    const float start[3] = {from.x, from.y, from.z}, end[3] = {to.x, to.y, to.z};
    // Most steps end inside the polygon they start in. Detour's walk then stops at once with
    // the end point and that polygon, and on a level polygon the height there is the
    // polygon's own: the same answer without the walk and the search of the detail triangles.
    if (Finite(from) && Finite(to)) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        mesh_->getTileAndPolyByRefUnsafe(a.polyRef_, &tile, &poly);
        const size_t index = static_cast<size_t>(poly - tile->polys);
        if (tile == levelTile_ && index < levelHeight_.size() && !std::isnan(levelHeight_[index])) {
            float verts[DT_VERTS_PER_POLYGON * 3];
            const int nv = poly->vertCount;
            for (int i = 0; i < nv; ++i) {
                // Three plain copies: a library copy of so few bytes costs more as a call.
                const float* v = &tile->verts[poly->verts[i] * 3];
                verts[i * 3] = v[0];
                verts[i * 3 + 1] = v[1];
                verts[i * 3 + 2] = v[2];
            }
            if (dtPointInPolygon(end, verts, nv)) {
                a.navPosition_ = Vec3(to.x, levelHeight_[index], to.z);
                return;
            }
        }
    }
    float result[3];
    dtPolyRef visited[kMaxVisited];
    int n = 0;
    if (dtStatusFailed(query_->moveAlongSurface(a.polyRef_, start, end, filter_.get(), result,
                                                visited, &n, kMaxVisited)) ||
        n == 0) {
        return;
    }
    a.polyRef_ = visited[n - 1];
    float h = result[1];
    if (dtStatusSucceed(query_->getPolyHeight(a.polyRef_, result, &h))) result[1] = h;
    a.navPosition_ = FromArray(result);
}

void NavWorld::FindCapsules() {
    capsules_.clear();
    for (CharacterController* c : app_.FindObjectsOfType<CharacterController>(true)) {
        capsules_.emplace_back(c);
    }
}

// Overlapping agents are pushed apart, each by its share of the overlap: the faster one the
// more, so that a walker does not shove one standing or crawling along; one squeezing past is
// not pushed (the others still make room for it). No agent walks into a player's capsule (a
// capsule mover, which agents cannot move): it stops at its surface, and only one squeezing
// past (jammed, say, by a player standing in a doorway) goes through.
void NavWorld::KeepApart(float dt) {
    for (NavMeshAgent* a : agents_) {
        if (!a->onMesh_ || a->squeezeTime_ > 0.0f) continue;
        Vec3 push;
        for (const Ref<CharacterController>& ref : capsules_) {
            const CharacterController* c = ref.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            const Vec3 feet = c->transform().position();
            if (std::fabs(feet.y - a->navPosition_.y) > std::max(c->height(), 1.0f)) continue;
            Vec3 rel = Flat(a->navPosition_ - feet);
            const float reach = Radius(*a) + std::max(c->radius(), 0.0f);
            const float d = rel.Length();
            if (d >= reach) continue;
            rel = d < 1e-4f ? Vec3(1, 0, 0) : rel / d;
            push += rel * (reach - d);
        }
        const float va = a->hasPath_ && !a->stopped_ ? Speed(*a) : 0.0f;
        for (const NavMeshAgent* o : agents_) {
            if (o == a || !o->onMesh_) continue;
            Vec3 rel = Flat(a->navPosition_ - o->navPosition_);
            const float reach = Radius(*a) + Radius(*o);
            const float d2 = rel.x * rel.x + rel.z * rel.z;
            if (d2 >= reach * reach) continue;
            const float d = std::sqrt(d2);
            // Exactly on top of each other: apart sideways, in a fixed order.
            if (d < 1e-4f)
                rel = a < o ? Vec3(1, 0, 0) : Vec3(-1, 0, 0);
            else
                rel = rel / d;
            const float vo = o->hasPath_ && !o->stopped_ ? Speed(*o) : 0.0f;
            const float share = va + vo > 0.0f ? va / (va + vo) : 0.5f;
            push += rel * ((reach - d) * share);
        }
        // At most a step's worth a frame, so a tangle comes apart smoothly.
        const float most = std::max(Speed(*a), 1.0f) * dt;
        const float len = push.Length();
        if (len > most) push = push * (most / len);
        Slide(*a, push);
    }
}

// Headway is the step made towards the corner headed for: pushed back or aside by an agent in
// its way, or held at a wall's end, the agent makes none. The last metre to the goal is left to
// the arrival rules. The squeeze lasts its full time even when the agent gets free at once, so
// two agents meeting head-on both get past.
void NavWorld::WatchForJam(NavMeshAgent& a, Vec3 before, Vec3 now, float dt) {
    if (a.squeezeTime_ > 0.0f) {
        a.squeezeTime_ -= dt;
        // Not out of it while still overlapping another agent: both would be pushed back to
        // where they jammed (two crawlers meeting head-on are still nose to nose after the
        // first squeeze).
        if (a.squeezeTime_ <= 0.0f) a.squeezeTime_ = OverlapsAnotherAgent(a) ? dt : 0.0f;
        return;
    }
    const float speed = Speed(a);
    const bool meansToMove = a.hasPath_ && !a.stopped_ && speed > 0.0f && !a.corners_.empty();
    if (!meansToMove) {
        a.jamTime_ = 0.0f;
        return;
    }
    const Vec3 corner = a.corners_[a.corner_];
    const Vec3 ahead = Flat(corner - before);
    const float toCorner = ahead.Length();
    const bool nearGoal = a.corner_ + 1 == a.corners_.size() && toCorner < kStallArriveDistance;
    if (nearGoal || toCorner < 1e-3f) {
        a.jamTime_ = 0.0f;
        return;
    }
    const Vec3 step = now - before;
    const float headway = (step.x * ahead.x + step.z * ahead.z) / toCorner;
    if (headway >= kJamHeadwayShare * speed * dt) {
        a.jamTime_ = 0.0f;
        return;
    }
    a.jamTime_ += dt;
    if (a.jamTime_ >= kJamSeconds) {
        a.jamTime_ = 0.0f;
        a.squeezeTime_ = kSqueezeSeconds;
        a.sidestep_ = -a.sidestep_;
        a.planWanted_ = true;  // the corner may be out of reach from here: plan anew
    }
}

bool NavWorld::OverlapsAnotherAgent(const NavMeshAgent& a) const {
    for (const NavMeshAgent* o : agents_) {
        if (!o || o == &a || !o->onMesh_) continue;
        const float reach = Radius(a) + Radius(*o);
        const Vec3 rel = Flat(a.navPosition_ - o->navPosition_);
        if (rel.x * rel.x + rel.z * rel.z < reach * reach) return true;
    }
    return false;
}

// After the frame's moves: the transform, the turn, arrival and the jam watch.
void NavWorld::Finish(NavMeshAgent& a, Vec3 before, float dt) {
    const Vec3 now = a.navPosition_;
    WriteTransform(a, now);
    WatchForJam(a, before, now, dt);
    // Held by a wall or another agent, it keeps only the velocity it made.
    const Vec3 moved = Flat(now - before) / dt;
    if (moved.SqrLength() < a.velocity_.SqrLength()) a.velocity_ = moved;

    if (a.updateRotation) {
        const Vec3 v = a.velocity_;
        if (v.x * v.x + v.z * v.z > 0.01f) {
            Transform& t = a.transform();
            const float current = t.rotation().Yaw();
            const float target = std::atan2(v.x, v.z) * kRad2Deg;
            const float turn =
                std::isfinite(a.angularSpeed) ? std::max(a.angularSpeed, 0.0f) * dt : 0.0f;
            const float yaw = current + std::clamp(mathf::DeltaAngle(current, target), -turn, turn);
            t.SetRotation(Quat::AngleAxis(yaw, Vec3::Up()));
        }
    }

    if (!a.hasPath_ || a.planWanted_ || a.corners_.empty() || a.corner_ + 1 != a.corners_.size()) {
        return;
    }
    const Vec3 end = a.corners_.back();
    const float d = Dist2D(now, end);
    const Vec3 was = Flat(end - before), is = Flat(end - now);
    const bool passed = was.x * is.x + was.z * is.z < 0.0f;
    const float headway = Dist2D(before, end) - d;
    if (d < kStallArriveDistance && headway < 0.01f * dt) {
        a.stallTime_ += dt;
    } else {
        a.stallTime_ = 0.0f;
    }
    if (d <= ArriveDistance(a) + 1e-3f || (passed && d < kStallArriveDistance) ||
        a.stallTime_ >= kStallArriveSeconds) {
        a.hasPath_ = false;
        a.stallTime_ = 0.0f;
        // Braking brings the agent to rest exactly there; without it the agent coasts on.
        if (a.autoBraking) a.velocity_ = Vec3{};
    }
}

void NavWorld::Step() {
    EnsureBaked();
    agents_.erase(std::remove(agents_.begin(), agents_.end(), nullptr), agents_.end());
    if (!query_) return;
    const float dt = app_.deltaTime();
    for (NavMeshAgent* a : agents_) {
        if (!a->onMesh_) {
            // Off the mesh: try again once the object has been moved somewhere else.
            Vec3 p = a->transform().position();
            if (!a->placeTried_ || (p - a->lastWritten_).SqrLength() > 1e-8f) Place(*a);
            continue;
        }
        if ((a->transform().position() - a->lastWritten_).SqrLength() > 1e-6f) {
            // Moved by hand (a teleport by game code): stand there, keep the destination.
            Leave(*a);
            if (!Place(*a)) continue;
        }
    }
    if (dt <= 0.0f) return;
    for (NavMeshAgent* a : agents_) {
        if (!a->onMesh_) continue;
        if (a->hasPath_ && a->planWanted_) Plan(*a);
        Desire(*a, dt);
    }
    for (NavMeshAgent* a : agents_) {
        if (!a->onMesh_) continue;
        a->stepStart_ = a->navPosition_;
        // Towards the wanted velocity by at most the acceleration.
        const float most = Acceleration(*a) * dt;
        Vec3 dv = a->desired_ - Flat(a->velocity_);
        const float len = dv.Length();
        if (len > most) dv = dv * (most / len);
        Vec3 v = Flat(a->velocity_) + dv;
        if (!Finite(v)) v = Vec3{};
        a->velocity_ = v;
        Slide(*a, v * dt);
    }
    KeepApart(dt);
    for (NavMeshAgent* a : agents_) {
        if (a->onMesh_) Finish(*a, a->stepStart_, dt);
    }
}

}  // namespace eng
