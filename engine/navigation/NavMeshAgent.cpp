/*
 * Keeps an agent's state and its tie to NavWorld, which does the walking and writes these private
 * fields. OnEnable registers the agent and OnDisable undoes it, so `world_` is null while it is
 * unregistered. SetDestination only files a request; planning waits for the Navigation phase.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavWorld.h"

namespace eng {

// Registration, mesh place and path start empty: with a copied `world_` a clone would seem
// registered without being in NavWorld's list.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : ClonableComponent<NavMeshAgent>(o),
      speed(o.speed),
      acceleration(o.acceleration),
      angularSpeed(o.angularSpeed),
      stoppingDistance(o.stoppingDistance),
      autoBraking(o.autoBraking),
      updateRotation(o.updateRotation),
      radius(o.radius),
      height(o.height),
      baseOffset(o.baseOffset),
      stopped_(o.stopped_) {}

NavMeshAgent::~NavMeshAgent() {
    if (world_) world_->Unregister(this);
}

void NavMeshAgent::OnEnable() {
    world_ = &gameObject()->app().GetService<NavWorld>();
    world_->Register(this);
    placeTried_ = false;
    // Stand on the mesh at once when there is one, so a destination can be set right away.
    world_->Place(*this);
}

void NavMeshAgent::OnDisable() {
    if (!world_) return;
    // An inactive character drops its errand; it starts afresh where it is re-enabled.
    hasPath_ = false;
    planWanted_ = false;
    world_->Unregister(this);
    world_ = nullptr;
    velocity_ = Vec3{};
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!world_ || !onMesh_) return false;
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        return false;
    }
    return world_->RequestTarget(*this, target);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    stopped_ = stopped;
}

Vec3 NavMeshAgent::velocity() const {
    return velocity_;
}

void NavMeshAgent::SetVelocity(Vec3 v) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) velocity_ = v;
}

// Also true while an agent under way waits to be planned again, after a jam or a new placement.
bool NavMeshAgent::pathPending() const {
    return hasPath_ && planWanted_;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0.0f;
    return world_ ? world_->PathLength(*this) : 0.0f;
}

// `velocity_` stays, so the following steps brake it by at most `acceleration`.
void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    planWanted_ = false;
}

bool NavMeshAgent::Warp(Vec3 position) {
    Application& app = gameObject()->app();
    NavWorld& world = app.GetService<NavWorld>();
    world.EnsureBaked();
    NavMeshHit hit;
    if (!world.Sample(position, world.settings.snapDistance, hit)) return false;
    hasPath_ = false;
    planWanted_ = false;
    velocity_ = Vec3{};
    const float offset = std::isfinite(baseOffset) ? baseOffset : 0.0f;
    // Place returns at once for an agent already on the mesh, so it has to leave first.
    if (world_) world_->Leave(*this);
    // Must precede Place, which samples at the object's position less the offset: with the mesh at
    // y = 2 and an offset of 0.5, the object goes to 2.5 and Place looks at 2.
    transform().SetPosition(hit.position + Vec3(0, offset, 0));
    navPosition_ = hit.position;
    if (world_) world_->Place(*this);
    return true;
}

}  // namespace eng
