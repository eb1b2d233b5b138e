// Per-application navigation state behind NavMesh and NavMeshAgent: the baked Detour mesh, its
// query object and the agents that walk it. Internal to engine/navigation (game code uses
// NavMesh and NavMeshAgent); Detour types are only forward-declared here.
//
// It hooks itself into the application when first used: a bake after every scene load, and
// the agents' step in Phase::Navigation (see NavWorld.cpp for how agents follow their paths).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMesh.h"

class dtNavMesh;
class dtNavMeshQuery;
struct dtMeshTile;
struct dtQueryFilter;

namespace eng {

class NavMeshAgent;
class CharacterController;

// Frees a Detour object with Detour's own free function: what holds the mesh, the query and the
// filter, so that each is freed on one path whoever drops it.
struct DetourFree {
    void operator()(dtNavMesh* p) const;
    void operator()(dtNavMeshQuery* p) const;
    void operator()(dtQueryFilter* p) const;
};
template <class T>
using DetourPtr = std::unique_ptr<T, DetourFree>;

class NavWorld : public Service {
  public:
    explicit NavWorld(Application& app);
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // Replaces the mesh with one baked from `boxes`; false (and no mesh) when nothing walkable
    // came out or the input was unusable.
    bool BakeBoxes(const std::vector<NavBox>& boxes);
    // Bakes the scene's colliders if a scene load (or our own creation) asked for it.
    void EnsureBaked();
    // The bake of a scene load: the same level loaded again reuses the last bake's data.
    bool BakeScene();
    void Clear();
    bool baked() const { return mesh_ != nullptr; }

    // Nearest mesh point within `maxDistance`; `ref` gets its polygon.
    bool Sample(Vec3 p, float maxDistance, NavMeshHit& hit, unsigned int* ref = nullptr) const;
    bool Path(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

    // Agents: registered while enabled, on the mesh while one exists and they stand on it.
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    // Stands the agent on the mesh at its object's position; false when off the mesh.
    bool Place(NavMeshAgent& agent);
    void Leave(NavMeshAgent& agent);
    // A new destination for the agent: slides the end of its path there when it lies near the
    // destination the path was planned for, otherwise asks for a plan in the frame's step.
    bool RequestTarget(NavMeshAgent& agent, Vec3 target);
    float PathLength(const NavMeshAgent& agent) const;

    // The frame's agent step (Phase::Navigation).
    void Step();

    NavBakeSettings settings;
    double lastBakeMs = 0.0;
    bool lastBakeReused = false;
    int polyCount = 0;

  private:
    // Drops the mesh and its query (agents are the caller's): the one place they are freed.
    void FreeMesh();
    bool Bake(const std::vector<NavBox>& boxes, bool mayReuse);
    // Notes the height of each level polygon of the new mesh and every polygon's bounds.
    void NotePolygons();
    // No point of polygon `ref` lies nearer `p` than this (0 when its bounds are not known).
    float NearestPossible(unsigned int ref, Vec3 p) const;
    // Nearest point among the polygons overlapping the box of half size `reach` around `p`
    // (clipped to the mesh), no further than `maxDistance`; false when there is none.
    bool NearestInBox(Vec3 p, float reach, float maxDistance, float& best, unsigned int& found,
                      Vec3& nearest) const;
    // Shortest path over the mesh from polygon `startRef` at `from` to `to` (its polygon
    // `endRef`): the corners after the start, ending at `to` or, when `to` cannot be reached,
    // at the reachable point nearest it. False when there is no path at all.
    bool PlanCorners(unsigned int startRef, Vec3 from, unsigned int endRef, Vec3 to,
                     std::vector<Vec3>& corners, bool* complete) const;
    void Plan(NavMeshAgent& agent);
    void Desire(NavMeshAgent& agent, float dt);
    void KeepApart(float dt);
    // The capsule movers (the player) standing at a bake, which agents keep out of.
    void FindCapsules();
    // Moves the agent along the mesh surface towards `by`, stopping at walls.
    void Slide(NavMeshAgent& agent, Vec3 by);
    void Finish(NavMeshAgent& agent, Vec3 before, float dt);
    void WatchForJam(NavMeshAgent& agent, Vec3 before, Vec3 now, float dt);
    bool OverlapsAnotherAgent(const NavMeshAgent& agent) const;
    void WriteTransform(NavMeshAgent& agent, Vec3 navPos);

    Application& app_;
    bool needsBake_ = true;
    DetourPtr<dtNavMesh> mesh_;
    DetourPtr<dtNavMeshQuery> query_;
    DetourPtr<dtQueryFilter> filter_;
    std::vector<NavMeshAgent*> agents_;  // registration order; null entries compacted per step
    Vec3 meshMin_, meshMax_;             // bounds of the baked geometry
    // Per polygon of the mesh's tile: its height when it is level, NaN when it is not.
    std::vector<float> levelHeight_;
    struct Bounds {
        Vec3 lo, hi;
    };
    std::vector<Bounds> polyBounds_;  // per polygon of the tile, a little larger than it
    const dtMeshTile* levelTile_ = nullptr;
    mutable std::vector<unsigned int> scratch_;  // polygon list of nearest-point queries
    // The last few nearest-point answers that took more than a glance at the polygons right
    // there (a machine's front off the mesh, a point with no mesh near): the same point asked
    // about again gets the same answer without the search. Dropped with the mesh.
    struct SampleMemo {
        Vec3 p;
        float maxDistance = 0.0f;
        NavMeshHit hit;
        unsigned int ref = 0;
        bool ok = false;
    };
    static constexpr size_t kSampleMemos = 8;
    mutable std::array<SampleMemo, kSampleMemos> sampleMemos_{};
    mutable size_t sampleMemoCount_ = 0;
    mutable size_t sampleMemoNext_ = 0;
    // Straight-path buffers of PathLength and Path, kept so that a query allocates nothing.
    mutable std::vector<float> cornerPoints_;
    mutable std::vector<unsigned char> cornerFlags_;
    mutable std::vector<unsigned int> cornerPolys_;
    mutable std::vector<unsigned int> pathPolys_;
    int onMesh_ = 0;  // agents standing on the mesh (at most settings.maxAgents)
    std::vector<Ref<CharacterController>> capsules_;  // found at each bake
    bool warnedFull_ = false;
};

}  // namespace eng
