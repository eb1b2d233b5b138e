// Per-application navigation state behind NavMesh and NavMeshAgent: the baked Detour mesh, its
// query object, the crowd and the agents that want to be in it. Internal to engine/navigation
// (game code uses NavMesh and NavMeshAgent); Detour types are only forward-declared here.
//
// It hooks itself into the application when first used: a bake after every scene load, and
// the crowd update in Phase::Navigation. Before the crowd's update it makes the crowd's first
// search for new targets and plans long paths in its own queue (see NavWorld.cpp), so that a
// new target does not cost a new search of the walls around the agent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/navigation/NavMesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
struct dtCrowdAgent;
struct dtQueryFilter;

namespace eng {

class NavMeshAgent;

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

    // Agents: registered while enabled, in the crowd while a mesh exists and they stand on it.
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    // Puts the agent into the crowd at its object's position; false when off the mesh.
    bool Place(NavMeshAgent& agent);
    void RemoveFromCrowd(NavMeshAgent& agent);
    bool RequestTarget(NavMeshAgent& agent);  // asks the crowd to plan to agent.destination_
    // A destination a short way from the current one: slides the end of the planned path
    // there instead of planning anew (a chase sets one every frame). False: plan anew.
    bool SlideTarget(NavMeshAgent& agent, Vec3 target);
    float PathLength(const NavMeshAgent& agent) const;
    bool IsPlanning(const NavMeshAgent& agent) const;
    Vec3 AgentVelocity(const NavMeshAgent& agent) const;
    void SetAgentVelocity(NavMeshAgent& agent, Vec3 v);
    void StopAgent(NavMeshAgent& agent);  // drops the crowd's move target

    // The frame's crowd step (Phase::Navigation).
    void Step();

    NavBakeSettings settings;
    double lastBakeMs = 0.0;
    bool lastBakeReused = false;
    int polyCount = 0;

  private:
    void FreeMesh();
    bool Bake(const std::vector<NavBox>& boxes, bool mayReuse);
    // Nearest point among the polygons overlapping the box of half size `reach` around `p`
    // (clipped to the mesh), no further than `maxDistance`; false when there is none.
    bool NearestInBox(Vec3 p, float reach, float maxDistance, float& best, unsigned int& found,
                      Vec3& nearest) const;
    // The crowd's quick first search towards a newly requested target (see .cpp).
    void PlanRequest(NavMeshAgent& agent, float dt);
    // Full plans for targets the quick search did not reach (see .cpp).
    struct PlanJob {
        NavMeshAgent* agent = nullptr;
        unsigned serial = 0;
        uint64_t startFrame = 0;  // the first frame the search may run in
        unsigned int startRef = 0, endRef = 0;
        float startPos[3] = {0, 0, 0}, endPos[3] = {0, 0, 0};
    };
    void CancelPlan(NavMeshAgent& agent);
    void RunPlanQueue(float dt);
    void ApplyPlan(const PlanJob& job, unsigned int status, int count, float dt);
    void SyncParameters(NavMeshAgent& agent);
    void SteerApproach(NavMeshAgent& agent, float dt);
    void ReadBack(NavMeshAgent& agent, float dt);
    // An agent held without headway for a while squeezes past the others (see .cpp).
    bool OverlapsAnotherAgent(const NavMeshAgent& agent, const dtCrowdAgent& crowdAgent) const;
    void WatchForJam(NavMeshAgent& agent, const dtCrowdAgent& crowdAgent, Vec3 before, Vec3 now,
                     float dt);
    void WriteTransform(NavMeshAgent& agent, Vec3 navPos);

    Application& app_;
    bool needsBake_ = true;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtQueryFilter* filter_ = nullptr;
    std::vector<NavMeshAgent*> agents_;  // registration order; null entries compacted per step
    Vec3 meshMin_, meshMax_;             // bounds of the baked geometry
    mutable std::vector<unsigned int> scratch_;  // polygon list of nearest-point queries
    // Straight-path buffers of PathLength and Path, kept so that a query allocates nothing.
    mutable std::vector<float> cornerPoints_;
    mutable std::vector<unsigned char> cornerFlags_;
    mutable std::vector<unsigned int> cornerPolys_;
    mutable std::vector<unsigned int> pathPolys_;
    // The last bake's input and its Detour data: loading the same level again (the next match)
    // reuses the data instead of running Recast once more on the same boxes.
    struct BakeCache {
        std::vector<NavBox> boxes;
        NavBakeSettings settings;
        std::vector<unsigned char> data;
        int polygons = 0;
        Vec3 boundsMin, boundsMax;
    } bakeCache_;
    // The plan queue: one sliced search at a time in its own query, jobs in request order.
    dtNavMeshQuery* planQuery_ = nullptr;
    std::vector<PlanJob> planJobs_;
    size_t planHead_ = 0;       // first job not yet done
    bool planRunning_ = false;  // the head job's search is under way in planQuery_
    unsigned int planStatus_ = 0;
    std::vector<unsigned int> planPath_;  // the finished search, then the merged corridor
    bool warnedFull_ = false;
};

}  // namespace eng
