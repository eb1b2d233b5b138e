#include "engine/navigation/NavWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavBake.h"
#include "engine/navigation/NavMeshAgent.h"

namespace eng {

namespace {

constexpr float kMaxAgentRadius = 2.0f;  // the crowd's neighbour grid is sized for this
constexpr float kArriveEpsilon = 0.05f;  // arrival distance when stoppingDistance is 0
// An agent held off the last metre of its path by another agent standing at the goal (the
// crowd's separation keeps them apart) counts as arrived once it has made no headway for this
// long; otherwise it would wait for good, path still set, a hand's width from its goal.
constexpr float kStallArriveSeconds = 0.5f;
constexpr float kStallArriveDistance = 1.0f;  // only this close to the goal, metres
constexpr int kQueryNodes = 4096;             // A* node pool of path queries
constexpr int kMaxPathPolys = 512;            // longer paths come back partial
constexpr int kMaxCorners = 256;
constexpr float kSlideDistance = 1.0f;    // destinations moved less than this slide the path
constexpr float kNearSampleReach = 1.0f;  // first search box of nearest-point queries, metres
// The crowd's quick first search towards a new target (as DetourCrowd makes it).
constexpr int kQuickSearchIterations = 20;
constexpr int kQuickSearchPolys = 32;
constexpr int kPlanIterationsPerFrame = 100;  // search steps the plan queue spends per frame
constexpr int kPlanQueryNodes = 4096;         // node pool of the plan queue's searches
constexpr int kCrowdPathPolys = 256;          // longest corridor the crowd holds
// An agent that means to move but makes less than this share of its speed in headway...
constexpr float kJamHeadwayShare = 0.3f;
constexpr float kJamSeconds = 1.0f;  // ...for this long is held by others (or by a corner)...
// ...and for this long neither steers round nor pushes against other agents: it squeezes past
// (two crawling students meeting in a desk aisle, the hunter behind a downed one).
constexpr float kSqueezeSeconds = 2.5f;
constexpr float kSqueezeQueryRange = 0.01f;  // neighbour search of a squeezing agent, metres

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
float Dist2D(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
Vec3 FromArray(const float* p) {
    return Vec3(p[0], p[1], p[2]);
}

dtCrowdAgentParams MakeParams(const NavMeshAgent& a, bool squeezing) {
    dtCrowdAgentParams p{};
    p.radius = std::isfinite(a.radius) ? std::clamp(a.radius, 0.05f, kMaxAgentRadius) : 0.5f;
    p.height = std::isfinite(a.height) && a.height > 0.01f ? a.height : 2.0f;
    p.maxAcceleration =
        std::isfinite(a.acceleration) ? std::clamp(a.acceleration, 0.0f, 1000.0f) : 8.0f;
    float speed = std::isfinite(a.speed) ? std::clamp(a.speed, 0.0f, 1000.0f) : 3.5f;
    p.maxSpeed = a.isStopped() ? 0.0f : speed;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    if (squeezing) {
        // No neighbours: no avoidance, no separation and no collision push from the others
        // (they still make room for it).
        p.collisionQueryRange = kSqueezeQueryRange;
        p.updateFlags &=
            static_cast<unsigned char>(~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION));
    }
    return p;
}

// How far out the agent stops following the crowd's path and steers the last straight stretch
// itself: far enough to brake from full speed at `acceleration` (Detour would otherwise crawl
// the final two radii, slowing in proportion to the distance left).
float ApproachZone(const NavMeshAgent& a, const dtCrowdAgentParams& p) {
    // The full speed even while stopped, so a pause does not change where braking starts.
    const float speed = std::isfinite(a.speed) ? std::clamp(a.speed, 0.0f, 1000.0f) : 3.5f;
    float brake = 0.0f;
    if (a.autoBraking && p.maxAcceleration > 0.0f && std::isfinite(p.maxAcceleration)) {
        brake = speed * speed / (2.0f * p.maxAcceleration);
    }
    const float stop =
        std::isfinite(a.stoppingDistance) ? std::max(a.stoppingDistance, 0.0f) : 0.0f;
    return stop + std::max(2.0f * p.radius, brake) + 0.25f;
}

float ArriveDistance(const NavMeshAgent& a) {
    return std::isfinite(a.stoppingDistance) ? std::max(a.stoppingDistance, kArriveEpsilon)
                                             : kArriveEpsilon;
}

// Every field of the bake input takes part in the comparisons below.
static_assert(sizeof(NavBox) == 11 * sizeof(float), "compare every NavBox field in SameBake");
static_assert(sizeof(NavBakeSettings) == 15 * sizeof(float),
              "compare every NavBakeSettings field in SameSettings");

bool SameBake(const std::vector<NavBox>& a, const std::vector<NavBox>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const NavBox& x, const NavBox& y) {
        return x.center == y.center && x.halfExtents == y.halfExtents && x.rotation == y.rotation &&
               x.area == y.area;
    });
}

bool SameSettings(const NavBakeSettings& a, const NavBakeSettings& b) {
    return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight &&
           a.maxClimb == b.maxClimb && a.maxSlope == b.maxSlope && a.cellSize == b.cellSize &&
           a.cellHeight == b.cellHeight && a.minRegionArea == b.minRegionArea &&
           a.mergeRegionArea == b.mergeRegionArea && a.maxEdgeLength == b.maxEdgeLength &&
           a.maxEdgeError == b.maxEdgeError && a.detailSampleDistance == b.detailSampleDistance &&
           a.detailMaxError == b.detailMaxError && a.maxGridCells == b.maxGridCells &&
           a.maxAgents == b.maxAgents && a.snapDistance == b.snapDistance;
}

}  // namespace

NavWorld::NavWorld(Application& app) : app_(app) {
    filter_ = new dtQueryFilter();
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
        a->crowdIndex_ = -1;
    }
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(planQuery_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    delete filter_;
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
        RemoveFromCrowd(*a);
        a->hasPath_ = false;
        a->requestSent_ = false;
    }
    FreeMesh();
}

// Drops the mesh, its queries, the crowd and the planning queue (agents are the caller's).
void NavWorld::FreeMesh() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(planQuery_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    crowd_ = nullptr;
    planQuery_ = nullptr;
    query_ = nullptr;
    mesh_ = nullptr;
    polyCount = 0;
    planJobs_.clear();
    planHead_ = 0;
    planRunning_ = false;
}

bool NavWorld::BakeBoxes(const std::vector<NavBox>& boxes) {
    return Bake(boxes, false);
}

bool NavWorld::Bake(const std::vector<NavBox>& boxes, bool mayReuse) {
    const auto t0 = std::chrono::steady_clock::now();
    needsBake_ = false;
    // Agents keep their errands across a rebake; they are placed again on the new mesh.
    for (NavMeshAgent* a : agents_) {
        if (a) RemoveFromCrowd(*a);
    }
    FreeMesh();

    navbake::Result res;
    lastBakeReused = false;
    if (mayReuse && !bakeCache_.data.empty() && SameBake(bakeCache_.boxes, boxes) &&
        SameSettings(bakeCache_.settings, settings)) {
        // Recast is deterministic: the same boxes and settings make the very same data.
        res.size = static_cast<int>(bakeCache_.data.size());
        res.data = static_cast<unsigned char*>(dtAlloc(bakeCache_.data.size(), DT_ALLOC_PERM));
        if (res.data) std::copy(bakeCache_.data.begin(), bakeCache_.data.end(), res.data);
        res.polygons = bakeCache_.polygons;
        res.boundsMin = bakeCache_.boundsMin;
        res.boundsMax = bakeCache_.boundsMax;
        lastBakeReused = res.data != nullptr;
    }
    if (!res.data) {
        res = navbake::Build(boxes, settings);
        // A bake that made nothing (the menu scene has no floor) keeps the last good one for
        // the next load of that level.
        if (res.data) {
            bakeCache_ = BakeCache{};
            bakeCache_.boxes = boxes;
            bakeCache_.settings = settings;
            bakeCache_.data.assign(res.data, res.data + res.size);
            bakeCache_.polygons = res.polygons;
            bakeCache_.boundsMin = res.boundsMin;
            bakeCache_.boundsMax = res.boundsMax;
        }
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
            if (a) a->hasPath_ = a->requestSent_ = false;
        }
        finish();
        return false;
    }
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(res.data, res.size, DT_TILE_FREE_DATA))) {
        if (mesh_) {
            dtFreeNavMesh(mesh_);
            mesh_ = nullptr;
        }
        dtFree(res.data);  // init did not take ownership
        LOG_WARN("nav mesh bake failed: Detour could not load the tile");
        finish();
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    planQuery_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    const int maxAgents = std::max(1, settings.maxAgents);
    if (!query_ || dtStatusFailed(query_->init(mesh_, kQueryNodes)) || !planQuery_ ||
        dtStatusFailed(planQuery_->init(mesh_, kPlanQueryNodes)) || !crowd_ ||
        !crowd_->init(maxAgents, kMaxAgentRadius, mesh_)) {
        dtFreeCrowd(crowd_);
        dtFreeNavMeshQuery(planQuery_);
        dtFreeNavMeshQuery(query_);
        dtFreeNavMesh(mesh_);
        crowd_ = nullptr;
        planQuery_ = nullptr;
        query_ = nullptr;
        mesh_ = nullptr;
        LOG_WARN("nav mesh bake failed: out of memory for queries");
        finish();
        return false;
    }
    // Avoidance quality: the "medium" preset of Detour's demo (adaptive sampling, 5 directions
    // in 2 rings, refined twice: 22 samples an agent and frame). The "good" one (7, 2, 3: 45
    // samples) made avoidance the dearest part of a frame, and five students in a school's
    // corridors move no better with it.
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
    polyCount = res.polygons;
    meshMin_ = res.boundsMin;
    meshMax_ = res.boundsMax;
    warnedFull_ = false;
    for (NavMeshAgent* a : agents_) {
        if (a) Place(*a);
    }
    finish();
    return true;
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
    query_->queryPolygons(center, ext, filter_, scratch_.data(), &n,
                          static_cast<int>(scratch_.size()));
    const float pos[3] = {p.x, p.y, p.z};
    best = maxDistance;
    found = 0;
    for (int i = 0; i < n; ++i) {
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
    float best = 0;
    dtPolyRef found = 0;
    Vec3 nearest;
    const float nearReach = std::min(r, kNearSampleReach);
    bool ok = NearestInBox(p, nearReach, maxDistance, best, found, nearest) && best <= nearReach;
    if (!ok && nearReach < r) ok = NearestInBox(p, r, maxDistance, best, found, nearest);
    if (!ok) return false;
    hit.position = nearest;
    hit.distance = best;
    hit.hit = true;
    if (ref) *ref = found;
    return true;
}

bool NavWorld::Path(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    NavMeshHit a, b;
    dtPolyRef ra = 0, rb = 0;
    if (!Sample(from, settings.snapDistance, a, &ra) ||
        !Sample(to, settings.snapDistance, b, &rb)) {
        return false;
    }
    std::vector<dtPolyRef>& polys = pathPolys_;
    polys.resize(kMaxPathPolys);
    int n = 0;
    const float spos[3] = {a.position.x, a.position.y, a.position.z};
    float epos[3] = {b.position.x, b.position.y, b.position.z};
    dtStatus st = query_->findPath(ra, rb, spos, epos, filter_, polys.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    bool complete =
        polys[static_cast<size_t>(n - 1)] == rb && !dtStatusDetail(st, DT_PARTIAL_RESULT);
    if (polys[static_cast<size_t>(n - 1)] != rb) {
        float c[3];
        if (dtStatusSucceed(
                query_->closestPointOnPoly(polys[static_cast<size_t>(n - 1)], epos, c, nullptr))) {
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
    for (int i = 0; i < ns; ++i) corners.push_back(FromArray(&pts[static_cast<size_t>(i) * 3]));
    return complete;
}

// ---------------------------------------------------------------- agents

void NavWorld::Register(NavMeshAgent* agent) {
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavWorld::Unregister(NavMeshAgent* agent) {
    RemoveFromCrowd(*agent);
    // Its queued plans go (the agent may be on its way out of memory).
    for (size_t i = planHead_; i < planJobs_.size(); ++i) {
        if (planJobs_[i].agent == agent) {
            planJobs_[i].agent = nullptr;
            if (i == planHead_) planRunning_ = false;
        }
    }
    std::replace(agents_.begin(), agents_.end(), agent, static_cast<NavMeshAgent*>(nullptr));
}

bool NavWorld::Place(NavMeshAgent& a) {
    if (a.crowdIndex_ >= 0) return true;
    Vec3 objectPos = a.transform().position();
    a.lastWritten_ = objectPos;
    a.placeTried_ = true;
    if (!crowd_) return false;
    const float offset = std::isfinite(a.baseOffset) ? a.baseOffset : 0.0f;
    NavMeshHit hit;
    if (!Sample(objectPos - Vec3(0, offset, 0), settings.snapDistance, hit)) return false;
    a.jamTime_ = a.squeezeTime_ = 0.0f;
    dtCrowdAgentParams params = MakeParams(a, false);
    const float pos[3] = {hit.position.x, hit.position.y, hit.position.z};
    int idx = crowd_->addAgent(pos, &params);
    if (idx < 0) {
        if (!warnedFull_) {
            LOG_WARN("navigation crowd is full ({} agents); {} stays off the mesh",
                     settings.maxAgents, a.gameObject()->name());
            warnedFull_ = true;
        }
        return false;
    }
    a.crowdIndex_ = idx;
    a.placeTried_ = false;
    a.approaching_ = false;
    if (dtCrowdAgent* ag = crowd_->getEditableAgent(idx)) {
        const float v[3] = {a.storedVelocity_.x, a.storedVelocity_.y, a.storedVelocity_.z};
        std::copy(v, v + 3, ag->vel);
    }
    WriteTransform(a, hit.position);
    if (a.hasPath_ && !RequestTarget(a)) {
        a.hasPath_ = false;
        a.requestSent_ = false;
    }
    return true;
}

void NavWorld::RemoveFromCrowd(NavMeshAgent& a) {
    if (a.crowdIndex_ < 0) return;
    if (crowd_) {
        if (const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_)) {
            a.storedVelocity_ = FromArray(ag->vel);
        }
        crowd_->removeAgent(a.crowdIndex_);
    }
    a.crowdIndex_ = -1;
    a.approaching_ = false;
    a.requestSent_ = a.hasPath_;
    CancelPlan(a);
}

void NavWorld::CancelPlan(NavMeshAgent& a) {
    a.planPending_ = false;
    ++a.planSerial_;
}

bool NavWorld::RequestTarget(NavMeshAgent& a) {
    if (a.crowdIndex_ < 0 || !crowd_) return false;
    NavMeshHit hit;
    dtPolyRef ref = 0;
    if (!Sample(a.destination_, settings.snapDistance, hit, &ref)) return false;
    const float pos[3] = {hit.position.x, hit.position.y, hit.position.z};
    if (!crowd_->requestMoveTarget(a.crowdIndex_, ref, pos)) return false;
    CancelPlan(a);
    a.destination_ = hit.position;
    a.requestSent_ = true;
    a.approaching_ = false;
    a.slideWanted_ = false;
    return true;
}

bool NavWorld::SlideTarget(NavMeshAgent& a, Vec3 target) {
    if (!a.hasPath_ || a.crowdIndex_ < 0 || !crowd_) return false;
    if (Distance(target, a.destination_) > kSlideDistance) return false;
    if (a.requestSent_) {
        // Planning a path across the level can take the crowd a few frames; asking again every
        // frame would restart it every frame. Let it finish, then slide its end.
        a.slideWanted_ = true;
        a.slideTo_ = target;
        return true;
    }
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    if (!ag) return false;
    NavMeshHit hit;
    if (!Sample(target, settings.snapDistance, hit)) return false;
    const float pos[3] = {hit.position.x, hit.position.y, hit.position.z};
    if (a.approaching_) {
        // On the last straight stretch: keep it while the new end is in plain sight.
        float t = 0.0f, normal[3];
        dtPolyRef visited[16];
        int nvisited = 0;
        const float from[3] = {ag->npos[0], ag->npos[1], ag->npos[2]};
        if (dtStatusFailed(query_->raycast(ag->corridor.getFirstPoly(), from, pos, filter_, &t,
                                           normal, visited, &nvisited, 16)) ||
            t < 1.0f) {
            return false;
        }
        a.approachTarget_ = hit.position;
        a.destination_ = hit.position;
        return true;
    }
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->corridor.getPathCount() == 0) {
        return false;
    }
    if (!ag->corridor.moveTargetPosition(pos, query_, filter_)) return false;
    const Vec3 end = FromArray(ag->corridor.getTarget());
    if (Distance(end, hit.position) > 0.1f) return false;  // the slide got blocked on the way
    std::copy(ag->corridor.getTarget(), ag->corridor.getTarget() + 3, ag->targetPos);
    ag->targetRef = ag->corridor.getLastPoly();
    a.destination_ = end;
    return true;
}

void NavWorld::StopAgent(NavMeshAgent& a) {
    a.approaching_ = false;
    CancelPlan(a);
    if (a.crowdIndex_ >= 0 && crowd_) crowd_->resetMoveTarget(a.crowdIndex_);
}

bool NavWorld::IsPlanning(const NavMeshAgent& a) const {
    if (!a.hasPath_) return false;
    if (a.crowdIndex_ < 0 || !crowd_) return a.requestSent_;
    if (a.approaching_) return false;
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    if (!ag) return false;
    return a.requestSent_ || ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavWorld::PathLength(const NavMeshAgent& a) const {
    if (!a.hasPath_) return 0.0f;
    if (a.approaching_) return Distance(a.navPosition_, a.approachTarget_);
    if (a.crowdIndex_ < 0 || !crowd_ || IsPlanning(a))
        return Distance(a.navPosition_, a.destination_);
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    const dtPathCorridor& corridor = ag->corridor;
    if (corridor.getPathCount() == 0) return Distance(a.navPosition_, a.destination_);
    std::vector<float>& pts = cornerPoints_;
    std::vector<unsigned char>& flags = cornerFlags_;
    std::vector<dtPolyRef>& refs = cornerPolys_;
    pts.resize(kMaxCorners * 3);
    flags.resize(kMaxCorners);
    refs.resize(kMaxCorners);
    int ns = 0;
    if (dtStatusFailed(query_->findStraightPath(
            corridor.getPos(), corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
            pts.data(), flags.data(), refs.data(), &ns, kMaxCorners)) ||
        ns == 0) {
        return Distance(a.navPosition_, FromArray(corridor.getTarget()));
    }
    float total = 0.0f;
    Vec3 prev = FromArray(corridor.getPos());
    for (int i = 0; i < ns; ++i) {
        Vec3 c = FromArray(&pts[static_cast<size_t>(i) * 3]);
        total += Distance(prev, c);
        prev = c;
    }
    if (ns == kMaxCorners) total += Distance(prev, FromArray(corridor.getTarget()));
    return total;
}

Vec3 NavWorld::AgentVelocity(const NavMeshAgent& a) const {
    if (a.crowdIndex_ < 0 || !crowd_) return a.storedVelocity_;
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    return ag ? FromArray(ag->vel) : Vec3{};
}

void NavWorld::SetAgentVelocity(NavMeshAgent& a, Vec3 v) {
    if (!Finite(v)) return;
    if (a.crowdIndex_ < 0 || !crowd_) {
        a.storedVelocity_ = v;
        return;
    }
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    if (!ag) return;
    const float f[3] = {v.x, v.y, v.z};
    std::copy(f, f + 3, ag->vel);
    std::copy(f, f + 3, ag->nvel);
    std::copy(f, f + 3, ag->dvel);
}

// ---------------------------------------------------------------- the frame

void NavWorld::SyncParameters(NavMeshAgent& a) {
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    if (!ag) return;
    dtCrowdAgentParams p = MakeParams(a, a.squeezeTime_ > 0.0f);
    const dtCrowdAgentParams& q = ag->params;
    if (p.radius != q.radius || p.height != q.height || p.maxAcceleration != q.maxAcceleration ||
        p.maxSpeed != q.maxSpeed || p.collisionQueryRange != q.collisionQueryRange) {
        crowd_->updateAgentParameters(a.crowdIndex_, &p);
    }
}

// The last straight stretch: head for the end at full speed, braking (with autoBraking) just
// hard enough to stop at the stopping distance.
void NavWorld::SteerApproach(NavMeshAgent& a, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    if (!ag) return;
    Vec3 to = a.approachTarget_ - a.navPosition_;
    to.y = 0.0f;
    const float d = to.Length();
    const float stop =
        std::isfinite(a.stoppingDistance) ? std::max(a.stoppingDistance, 0.0f) : 0.0f;
    const float remaining = std::max(d - stop, 0.0f);
    // The crowd's parameters are the sanitized ones (maxSpeed is 0 while stopped).
    const float accel = ag->params.maxAcceleration;
    float v = ag->params.maxSpeed;
    if (a.autoBraking) {
        if (accel > 0.0f && std::isfinite(accel))
            v = std::min(v, std::sqrt(2.0f * accel * remaining));
        if (dt > 0.0f) v = std::min(v, remaining / dt);
    }
    Vec3 vel = d > 1e-6f ? to / d * v : Vec3{};
    const float f[3] = {vel.x, 0.0f, vel.z};
    crowd_->requestMoveVelocity(a.crowdIndex_, f);
}

// Headway is the step made towards the next corner of the path: pushed back or aside by an
// agent in its way, the agent makes none. (The crowd's own desired velocity is no measure: its
// separation from the agent in the way cancels it.) The last metre to the goal is left to the
// arrival rules. The squeeze lasts its full time even when the agent gets free at once, so two
// agents meeting head-on both get past.
void NavWorld::WatchForJam(NavMeshAgent& a, const dtCrowdAgent& ag, Vec3 before, Vec3 now,
                           float dt) {
    if (dt <= 0.0f) return;
    if (a.squeezeTime_ > 0.0f) {
        a.squeezeTime_ -= dt;
        // Not out of it while still overlapping another agent: the crowd would push both back
        // to where they jammed (two crawlers meeting head-on are still nose to nose after the
        // first squeeze).
        if (a.squeezeTime_ <= 0.0f) a.squeezeTime_ = OverlapsAnotherAgent(a, ag) ? dt : 0.0f;
        return;
    }
    const bool meansToMove = a.hasPath_ && !a.stopped_ && !a.requestSent_ && !a.approaching_ &&
                             ag.params.maxSpeed > 0.0f && ag.ncorners > 0;
    Vec3 ahead = meansToMove ? FromArray(ag.cornerVerts) - before : Vec3{};
    ahead.y = 0.0f;
    const float toCorner = ahead.Length();
    const bool nearGoal =
        (ag.cornerFlags[0] & DT_STRAIGHTPATH_END) && toCorner < kStallArriveDistance;
    if (!meansToMove || nearGoal || toCorner < 1e-3f) {
        a.jamTime_ = 0.0f;
        return;
    }
    const Vec3 step = now - before;
    const float headway = (step.x * ahead.x + step.z * ahead.z) / toCorner;
    if (headway >= kJamHeadwayShare * ag.params.maxSpeed * dt) {
        a.jamTime_ = 0.0f;
        return;
    }
    a.jamTime_ += dt;
    if (a.jamTime_ >= kJamSeconds) {
        a.jamTime_ = 0.0f;
        a.squeezeTime_ = kSqueezeSeconds;
    }
}

bool NavWorld::OverlapsAnotherAgent(const NavMeshAgent& a, const dtCrowdAgent& ag) const {
    for (const NavMeshAgent* other : agents_) {
        if (!other || other == &a || other->crowdIndex_ < 0) continue;
        const dtCrowdAgent* o = crowd_->getAgent(other->crowdIndex_);
        if (!o || !o->active) continue;
        const float reach = ag.params.radius + o->params.radius;
        const float dx = ag.npos[0] - o->npos[0], dz = ag.npos[2] - o->npos[2];
        if (dx * dx + dz * dz < reach * reach) return true;
    }
    return false;
}

void NavWorld::WriteTransform(NavMeshAgent& a, Vec3 navPos) {
    a.navPosition_ = navPos;
    const float offset = std::isfinite(a.baseOffset) ? a.baseOffset : 0.0f;
    Transform& t = a.transform();
    t.SetPosition(navPos + Vec3(0, offset, 0));
    a.lastWritten_ = t.position();
}

void NavWorld::ReadBack(NavMeshAgent& a, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    if (!ag) return;
    const Vec3 before = a.navPosition_;
    const Vec3 now = FromArray(ag->npos);
    WriteTransform(a, now);
    WatchForJam(a, *ag, before, now, dt);

    if (a.updateRotation && dt > 0.0f) {
        Vec3 v = FromArray(ag->vel);
        if (v.x * v.x + v.z * v.z > 0.01f) {
            Transform& t = a.transform();
            float current = t.rotation().Yaw();
            float target = std::atan2(v.x, v.z) * kRad2Deg;
            float turn = std::isfinite(a.angularSpeed) ? std::max(a.angularSpeed, 0.0f) * dt : 0.0f;
            float yaw = current + std::clamp(mathf::DeltaAngle(current, target), -turn, turn);
            t.SetRotation(Quat::AngleAxis(yaw, Vec3::Up()));
        }
    }

    if (!a.hasPath_) return;
    if (a.requestSent_) {
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            a.hasPath_ = false;
            a.requestSent_ = false;
            a.slideWanted_ = false;
            return;
        }
        // Still planning (by the crowd, or by our plan queue while it walks a partial path).
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || a.planPending_) return;
        a.requestSent_ = false;
        if (a.slideWanted_) {
            a.slideWanted_ = false;
            if (!SlideTarget(a, a.slideTo_)) {
                a.destination_ = a.slideTo_;
                if (!RequestTarget(a)) a.hasPath_ = false;
                return;
            }
        }
    }
    const float arrive = ArriveDistance(a);
    auto arrived = [&] {
        a.hasPath_ = false;
        a.approaching_ = false;
        crowd_->resetMoveTarget(a.crowdIndex_);
        // Braking brings the agent to rest exactly there; without it the agent coasts on.
        if (a.autoBraking) SetAgentVelocity(a, Vec3{});
    };
    if (a.approaching_) {
        const float d = Dist2D(now, a.approachTarget_);
        Vec3 was = a.approachTarget_ - before, is = a.approachTarget_ - now;
        const bool passed = was.x * is.x + was.z * is.z < 0.0f;
        const float headway = Dist2D(before, a.approachTarget_) - d;
        if (d < kStallArriveDistance && headway < 0.01f * std::max(dt, 1e-3f)) {
            a.stallTime_ += dt;
        } else {
            a.stallTime_ = 0.0f;
        }
        if (d <= arrive + 1e-3f || passed || a.stallTime_ >= kStallArriveSeconds) {
            a.stallTime_ = 0.0f;
            arrived();
        } else if (d > ApproachZone(a, ag->params) + 1.0f) {
            // Pushed far off the straight stretch (by other agents): plan again.
            if (!RequestTarget(a)) a.hasPath_ = false;
        }
        return;
    }
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    if (ag->ncorners == 0) {
        arrived();
        return;
    }
    if (ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END)) {
        const Vec3 end = FromArray(ag->cornerVerts);
        const float d = Dist2D(now, end);
        if (d <= arrive) {
            arrived();
        } else if (d <= ApproachZone(a, ag->params)) {
            a.approaching_ = true;
            a.stallTime_ = 0.0f;
            a.approachTarget_ = end;
        }
    }
}

// What DetourCrowd does first with a new target: a quick search of a few iterations from the
// agent's polygon, whose best partial path the agent starts along at once while the crowd's
// path queue plans the rest. Done here, before the crowd's update, because the crowd would
// also drop the agent's list of nearby walls and search them out again, and a fleeing student
// picks a new machine to run to every frame it sees the hunter: that search cost more than all
// the rest of its steering. The walls around the agent have not moved; the crowd renews the list
// as the agent walks on.
void NavWorld::PlanRequest(NavMeshAgent& a, float dt) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    if (!ag || !ag->active || ag->state == DT_CROWDAGENT_STATE_INVALID ||
        ag->targetState != DT_CROWDAGENT_TARGET_REQUESTING || ag->corridor.getPathCount() == 0) {
        return;
    }
    const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
    const dtPolyRef* path = ag->corridor.getPath();
    const int npath = ag->corridor.getPathCount();
    dtPolyRef reqPath[kQuickSearchPolys];
    int reqCount = 0;
    float reqPos[3];
    query_->initSlicedFindPath(path[0], ag->targetRef, ag->npos, ag->targetPos, filter);
    query_->updateSlicedFindPath(kQuickSearchIterations, nullptr);
    const dtStatus status =
        ag->targetReplan ? query_->finalizeSlicedFindPathPartial(path, npath, reqPath, &reqCount,
                                                                 kQuickSearchPolys)
                         : query_->finalizeSlicedFindPath(reqPath, &reqCount, kQuickSearchPolys);
    if (!dtStatusFailed(status) && reqCount > 0) {
        if (reqPath[reqCount - 1] != ag->targetRef) {
            // Partial: aim at the point of the last polygon nearest the target.
            if (dtStatusFailed(query_->closestPointOnPoly(reqPath[reqCount - 1], ag->targetPos,
                                                          reqPos, nullptr))) {
                reqCount = 0;
            }
        } else {
            std::copy(ag->targetPos, ag->targetPos + 3, reqPos);
        }
    } else {
        reqCount = 0;
    }
    if (reqCount == 0) {
        // Nothing found yet: wait where the agent stands for the full plan.
        std::copy(ag->npos, ag->npos + 3, reqPos);
        reqPath[0] = path[0];
        reqCount = 1;
    }
    ag->corridor.setCorridor(reqPos, reqPath, reqCount);
    ag->partial = false;
    // The crowd's update first adds this frame's time and would then have set 0.
    ag->targetReplanTime = -dt;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    CancelPlan(a);
    if (reqPath[reqCount - 1] != ag->targetRef) {
        // The rest goes to our plan queue; the agent sets off along the partial path.
        PlanJob job;
        job.agent = &a;
        job.serial = a.planSerial_;
        job.startFrame = app_.frameCount() + 1;
        job.startRef = ag->corridor.getLastPoly();
        job.endRef = ag->targetRef;
        std::copy(ag->corridor.getTarget(), ag->corridor.getTarget() + 3, job.startPos);
        std::copy(ag->targetPos, ag->targetPos + 3, job.endPos);
        planJobs_.push_back(job);
        a.planPending_ = true;
    }
}

// DetourCrowd plans the rest of a path in a queue of sliced searches, a hundred search steps a
// frame, and on success drops the agent's list of nearby walls again. A fleeing student asks
// for a new machine every frame: its earlier searches would still run to the end, unread, and
// every finished one would cost a new wall search. Our queue does what the crowd's does (one
// search at a time, in request order, the same step budget, the same merge of the result into
// the path) but starts a search only in the frame after its request, skips the searches a newer
// request made pointless, and keeps the walls.
void NavWorld::RunPlanQueue(float dt) {
    int budget = kPlanIterationsPerFrame;
    while (planHead_ < planJobs_.size() && budget > 0) {
        const PlanJob& job = planJobs_[planHead_];
        if (!job.agent || job.serial != job.agent->planSerial_ || !job.agent->planPending_) {
            ++planHead_;  // overtaken by a newer request, or the agent left
            planRunning_ = false;
            continue;
        }
        // A request gets its full plan from the frame after it was made: a student fleeing
        // the hunter picks another machine next frame, and that plan would never be used.
        if (!planRunning_ && job.startFrame > app_.frameCount()) break;
        if (!planRunning_) {
            planStatus_ = planQuery_->initSlicedFindPath(job.startRef, job.endRef, job.startPos,
                                                         job.endPos, crowd_->getFilter(0));
            planRunning_ = true;
        }
        if (dtStatusInProgress(planStatus_)) {
            int iterations = 0;
            planStatus_ = planQuery_->updateSlicedFindPath(budget, &iterations);
            budget -= std::max(iterations, 1);
        }
        if (dtStatusInProgress(planStatus_)) break;  // out of steps for this frame
        int count = 0;
        if (dtStatusSucceed(planStatus_)) {
            planPath_.resize(kCrowdPathPolys);
            planStatus_ =
                planQuery_->finalizeSlicedFindPath(planPath_.data(), &count, kCrowdPathPolys);
        }
        const PlanJob done = job;
        ++planHead_;
        planRunning_ = false;
        ApplyPlan(done, planStatus_, count, dt);
    }
    // Drop the finished jobs once they make up half the list (the running one moves along).
    if (planHead_ > 0 && planHead_ * 2 >= planJobs_.size()) {
        planJobs_.erase(planJobs_.begin(),
                        planJobs_.begin() + static_cast<std::ptrdiff_t>(planHead_));
        planHead_ = 0;
    }
}

// The crowd's merge of a finished plan: the path walked so far up to where the plan starts,
// then the plan, without back-and-forth steps; a plan that ends short aims at its last polygon.
void NavWorld::ApplyPlan(const PlanJob& job, unsigned int status, int count, float dt) {
    NavMeshAgent& a = *job.agent;
    a.planPending_ = false;
    if (a.crowdIndex_ < 0) return;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    // The crowd planned anew on its own meanwhile (a blocked corridor): that plan stands.
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    const dtPolyRef* path = ag->corridor.getPath();
    const int npath = ag->corridor.getPathCount();
    std::vector<dtPolyRef>& res = planPath_;
    res.resize(kCrowdPathPolys);
    int nres = count;
    bool valid = !dtStatusFailed(status) && nres > 0 && npath > 0;
    ag->partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (valid && path[npath - 1] != res[0]) valid = false;
    float target[3];
    std::copy(ag->targetPos, ag->targetPos + 3, target);
    if (valid) {
        if (npath > 1) {
            if ((npath - 1) + nres > kCrowdPathPolys) nres = kCrowdPathPolys - (npath - 1);
            std::copy_backward(res.begin(), res.begin() + nres, res.begin() + (npath - 1) + nres);
            std::copy(path, path + (npath - 1), res.begin());
            nres += npath - 1;
            for (int j = 0; j < nres; ++j) {
                if (j - 1 >= 0 && j + 1 < nres &&
                    res[static_cast<size_t>(j - 1)] == res[static_cast<size_t>(j + 1)]) {
                    std::copy(res.begin() + (j + 1), res.begin() + nres, res.begin() + (j - 1));
                    nres -= 2;
                    j -= 2;
                }
            }
        }
        if (res[static_cast<size_t>(nres - 1)] != ag->targetRef) {
            float nearest[3];
            if (dtStatusSucceed(query_->closestPointOnPoly(res[static_cast<size_t>(nres - 1)],
                                                           target, nearest, nullptr))) {
                std::copy(nearest, nearest + 3, target);
            } else {
                valid = false;
            }
        }
    }
    if (valid) {
        ag->corridor.setCorridor(target, res.data(), nres);
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    } else {
        ag->targetState = DT_CROWDAGENT_TARGET_FAILED;
    }
    ag->targetReplanTime = -dt;
}

void NavWorld::Step() {
    EnsureBaked();
    agents_.erase(std::remove(agents_.begin(), agents_.end(), nullptr), agents_.end());
    if (!crowd_) return;
    const float dt = app_.deltaTime();
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) {
            // Off the mesh: try again once the object has been moved somewhere else.
            Vec3 p = a->transform().position();
            if (!a->placeTried_ || (p - a->lastWritten_).SqrLength() > 1e-8f) Place(*a);
            continue;
        }
        if ((a->transform().position() - a->lastWritten_).SqrLength() > 1e-6f) {
            // Moved by hand (a teleport by game code): stand there, keep the destination.
            RemoveFromCrowd(*a);
            if (!Place(*a)) continue;
        }
        SyncParameters(*a);
        if (a->approaching_) SteerApproach(*a, dt);
        if (dt > 0.0f) PlanRequest(*a, dt);
        // An agent held at zero speed (stopped, or told to stand by its own steering) gets no
        // velocity from the avoidance sampling: every sample is zero. Leaving it out gives the
        // same zero velocity without the cost.
        if (dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_)) {
            const bool byVelocity = ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY;
            const bool standing =
                ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
                (byVelocity ? ag->targetPos[0] == 0.0f && ag->targetPos[1] == 0.0f &&
                                  ag->targetPos[2] == 0.0f
                            : ag->params.maxSpeed == 0.0f);
            if (standing || a->squeezeTime_ > 0.0f) {
                ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
            } else {
                ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            }
        }
    }
    if (dt > 0.0f) {
        RunPlanQueue(dt);
        crowd_->update(dt, nullptr);
    }
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ >= 0) ReadBack(*a, dt);
    }
}

}  // namespace eng
