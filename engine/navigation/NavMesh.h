// The navigation mesh of the loaded scene: where the AI students and the hunter can walk.
//
// One mesh is baked per scene load (Recast), from the colliders whose `navArea` is Walkable
// (floors, stairs: their upward faces become walkable) or Obstacle (walls, desks, machines:
// solid, never walked on). The bake keeps `agentRadius` away from every obstacle, so a path
// never scrapes a wall. Queries (nearest point, path) use Detour; agents (NavMeshAgent) follow
// their paths over the mesh in the Navigation phase of the frame.
//
// Costs and limits: the bake is one tile over the whole level; a 60 x 40 m school at the default
// 0.2 m cells takes about 20-40 ms (see bench/navigation) and refuses levels wider than
// `maxGridCells` cells on a side; loading the same level again (the next match) reuses the
// last bake. Queries cost microseconds. Up to `maxAgents` agents stand on the mesh; each new
// destination (one more than a metre from the last planned one) costs one path search and its
// corners in the next Navigation phase, and a frame of walking costs each agent a step along
// the mesh surface and, near a corner, a straight-line test (see bench/navigation).
// Every static call works on the current application (Application::Current()).
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace eng {

class Application;

// Result of a nearest-point query.
struct NavMeshHit {
    Vec3 position;          // the point on the mesh (the query point when nothing was found)
    float distance = 0.0f;  // from the query point to `position`, metres
    bool hit = false;       // a point was found within the radius
};

// How the mesh is baked. The defaults suit our students (a 0.4 m wide, 1.8 m tall capsule).
struct NavBakeSettings {
    float agentRadius = 0.4f;      // clearance kept from obstacles, metres [limit: >= 0]
    float agentHeight = 1.8f;      // headroom needed to pass under something, metres [limit: > 0]
    float maxClimb = 0.3f;         // highest step walked up without a ramp, metres [limit: >= 0]
    float maxSlope = 45.0f;        // steepest walkable surface, degrees [limit: 0..89]
    float cellSize = 0.2f;         // horizontal voxel size, metres [limit: > 0]
    float cellHeight = 0.1f;       // vertical voxel size, metres [limit: > 0]
    float minRegionArea = 2.0f;    // islands smaller than this are dropped, square metres [>= 0]
    float mergeRegionArea = 8.0f;  // regions smaller than this merge into neighbours, m² [>= 0]
    float maxEdgeLength = 12.0f;   // longest polygon edge along walls, metres [limit: >= 0]
    float maxEdgeError = 1.3f;     // how far outlines may stray from walls, cells [limit: >= 0]
    float detailSampleDistance = 6.0f;  // height sampling step of the detail mesh, cells [>= 0]
    float detailMaxError = 1.0f;        // height error allowed in the detail mesh, cells [>= 0]
    int maxGridCells = 2048;            // largest grid side accepted, cells [limit: > 0]
    int maxAgents = 128;                // agents on the mesh at once [limit: > 0]
    // Agents and destinations further than this from the mesh are refused, metres [> 0].
    float snapDistance = 5.0f;
};

// One solid box of bake input: an oriented box in world space.
struct NavBox {
    Vec3 center;
    Vec3 halfExtents;  // half sizes along the box's own axes [limit: >= 0]
    Quat rotation;
    NavArea area = NavArea::Obstacle;  // None is ignored
};

// The scene's nav mesh (static API, like the engine the game was first written for).
class NavMesh {
  public:
    // Nearest point on the mesh within `maxDistance` of `p`; false when there is none.
    static bool SamplePosition(Vec3 p, NavMeshHit& hit, float maxDistance);
    // Path over the mesh from the point nearest `from` to the point nearest `to`: corners
    // (start and end included). True only when the path reaches `to`; a partial path (the
    // goal lies on an island) still fills `corners` but answers false.
    static bool CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);
    // Most corners a path holds: a list with room for this many never grows in a plan.
    static constexpr size_t kMaxPathCorners = 256;
    // A mesh exists for the loaded scene.
    static bool IsBaked();

    // Bakes from the current scene's Walkable and Obstacle colliders (done at every scene load).
    static bool Bake(Application& app);
    // Bakes from plain boxes (tests, tools); the collider bake goes through this too.
    static bool BakeFromBoxes(Application& app, const std::vector<NavBox>& boxes);
    // Drops the mesh; agents leave it until the next bake.
    static void Clear(Application& app);
    // Settings used by the next bake (per application).
    static void SetBakeSettings(Application& app, const NavBakeSettings& settings);
    static const NavBakeSettings& BakeSettings(Application& app);
    // Milliseconds the last bake took, and its polygon count (0 without a mesh).
    static double LastBakeMilliseconds(Application& app);
    static int PolygonCount(Application& app);
    // The last bake took the data of an earlier bake of the same input instead of running Recast.
    static bool LastBakeReused(Application& app);

    // Colliders of the current scene as bake input (active, enabled, navArea not None).
    static std::vector<NavBox> CollectSceneBoxes(Application& app);
};

}  // namespace eng
