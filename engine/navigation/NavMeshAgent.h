// A character that walks the nav mesh: the AI students and the hunter. Give it a destination and
// DetourCrowd steers it there around walls and the other agents, at `speed`, changing speed by at
// most `acceleration`; it writes its object's position (and, with `updateRotation`, its yaw)
// in the Navigation phase of every frame (after Update, delayed calls, sequences and tweens).
//
// Path state: SetDestination starts a path (pathPending until the crowd has planned it, which
// happens in the same frame's Navigation phase for most paths, over a few frames for long ones
// across a crowded level); hasPath stays true until the agent arrives (within
// `stoppingDistance`, or 5 cm when that is 0), ResetPath or Warp. Arrival clears the path:
// hasPath false, remainingDistance 0. A destination less than 1 m from the current one slides
// the end of the planned path there instead of planning again, so a chase may set one every
// frame.
//
// Agents steer round each other; one that means to move but is held without headway for a
// second (two students crawling into each other in a desk aisle, the hunter behind a downed
// student) squeezes past for 2.5 s: it neither steers round nor pushes against the others,
// who still make room for it. Walls always hold.
//
// Lifecycle: the agent joins the crowd when its object is active and a mesh exists (agents
// created before the bake join right after it), leaves it while the object is inactive and
// comes back where the object stands. Moving the object's transform by hand places the agent
// there (keeping its destination). Costs: see NavMesh.h.
#pragma once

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
    // The agent's velocity, m/s; writing it replaces the current velocity (the crowd then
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
    // In the crowd, standing on the mesh.
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    // Where the agent stands on the mesh (the object's position minus baseOffset).
    Vec3 nextPosition() const { return navPosition_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavWorld;

    NavWorld* world_ = nullptr;
    int crowdIndex_ = -1;
    Vec3 destination_;
    bool hasPath_ = false;
    bool requestSent_ = false;  // a destination waits for the crowd's planner
    bool stopped_ = false;
    bool approaching_ = false;  // steering the last straight stretch ourselves (see .cpp)
    Vec3 approachTarget_;
    float stallTime_ = 0.0f;    // seconds the final approach has made no headway
    bool slideWanted_ = false;  // a nearby destination arrived while the path was being planned
    Vec3 slideTo_;
    Vec3 navPosition_;
    Vec3 lastWritten_;          // object position written last frame (to notice manual moves)
    bool placeTried_ = false;   // placement failed at lastWritten_; retried when the object moves
    Vec3 storedVelocity_;       // velocity while off the crowd
    float jamTime_ = 0.0f;      // seconds meant to move without headway
    float squeezeTime_ = 0.0f;  // seconds left passing through other agents instead of round
    bool planPending_ = false;  // walking a partial path while the full one is being planned
    unsigned planSerial_ = 0;   // numbers the agent's plans; a newer one drops the older
};

}  // namespace eng
