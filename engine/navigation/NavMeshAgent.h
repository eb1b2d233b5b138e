// A character that walks the nav mesh: the AI students and the hunter. Give it a destination and
// it follows the shortest path there, at `speed`, changing speed by at most `acceleration`; it
// writes its object's position (and, with `updateRotation`, its yaw) in the Navigation phase of
// every frame (after Update, delayed calls, sequences and tweens).
//
// Path state: SetDestination starts a path (pathPending until the frame's Navigation phase plans
// it); hasPath stays true until the agent arrives (within `stoppingDistance`, or 5 cm when that
// is 0), ResetPath or Warp. Arrival clears the path: hasPath false, remainingDistance 0. A path
// is planned once per destination: a destination less than 1 m from the one the path was
// planned for moves the end of the path there instead, so a chase may set one every frame.
//
// Every step slides along the mesh surface, so an agent never leaves the mesh nor passes a
// wall. Agents keep apart and step aside for one ahead of them; one that means to move but is
// held without headway for a second (two students crawling into each other in a desk aisle,
// the hunter behind a downed student) plans its path again from where it stands and squeezes
// past for 2.5 s: it neither steps aside for nor pushes against the others, who still make room
// for it. Walls always hold.
//
// Lifecycle: the agent stands on the mesh when its object is active and a mesh exists (agents
// created before the bake are placed right after it), leaves it while the object is inactive
// and comes back where the object stands. Moving the object's transform by hand places the
// agent there (keeping its destination). Costs: see NavMesh.h.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class NavWorld;

class NavMeshAgent : public ClonableComponent<NavMeshAgent> {
  public:
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    float speed = 3.5f;             // top speed along the path, m/s [limit: >= 0]
    float acceleration = 8.0f;      // how fast the speed changes, m/s² [limit: >= 0]
    float angularSpeed = 120.0f;    // turning rate with updateRotation, degrees/s [limit: >= 0]
    float stoppingDistance = 0.0f;  // arrive this far from the destination, metres [>= 0]
    bool autoBraking = true;        // slow down so as to stop at the destination
    bool updateRotation = true;     // turn the object towards its direction of travel
    float radius = 0.5f;            // for avoiding other agents, metres [limit: 0.05..2]
    float height = 2.0f;            // metres [limit: > 0]
    float baseOffset = 0.0f;        // the object's origin sits this high above the mesh, metres

    // Heads for the mesh point nearest `target`. False (and nothing changes) when the agent
    // is not on a mesh or no mesh point lies within the snap distance of `target`.
    bool SetDestination(Vec3 target);
    // Where the agent is heading: the mesh point chosen for the last destination.
    Vec3 destination() const { return destination_; }
    // Stopping brakes the agent and keeps its path; resuming continues along it.
    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stopped);
    // The agent's velocity, m/s; writing it replaces the current velocity (the agent then
    // accelerates from it towards the path again).
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    // Heading somewhere (also while the path is still being planned).
    bool hasPath() const { return hasPath_; }
    // A destination was set and its path is not planned yet.
    bool pathPending() const;
    // Distance left along the path, metres (straight-line while pending; 0 without a path).
    float remainingDistance() const;
    // Forgets the destination; the agent brakes to a halt.
    void ResetPath();
    // Moves the agent to the mesh point nearest `position` at once, dropping its path.
    bool Warp(Vec3 position);
    // Standing on the mesh.
    bool isOnNavMesh() const { return onMesh_; }
    // Where the agent stands on the mesh (the object's position minus baseOffset).
    Vec3 nextPosition() const { return navPosition_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavWorld;

    NavWorld* world_ = nullptr;
    bool onMesh_ = false;
    unsigned int polyRef_ = 0;  // the mesh polygon the agent stands on
    Vec3 destination_;
    Vec3 plannedTo_;  // the destination the current path was planned for
    bool hasPath_ = false;
    bool planWanted_ = false;  // a destination waits for the frame's planning
    bool stopped_ = false;
    std::vector<Vec3> corners_;  // the path's corners after the start, the end last
    size_t corner_ = 0;          // the corner headed for
    Vec3 velocity_;
    Vec3 desired_;    // this frame's wanted velocity
    Vec3 stepStart_;  // where this frame's step began
    Vec3 navPosition_;
    Vec3 lastWritten_;          // object position written last frame (to notice manual moves)
    bool placeTried_ = false;   // placement failed at lastWritten_; retried when the object moves
    float stallTime_ = 0.0f;    // seconds the final metre has made no headway
    float jamTime_ = 0.0f;      // seconds meant to move without headway
    float squeezeTime_ = 0.0f;  // seconds left passing through other agents instead of round
    float sidestep_ = 1.0f;     // 1: steps aside away from one ahead, -1: the other way (jams)
};

}  // namespace eng
