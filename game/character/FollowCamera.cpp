#include "game/character/FollowCamera.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

void FollowCamera::LateUpdate() {
    Place(true);
}

void FollowCamera::Snap() {
    Place(false);
}

void FollowCamera::Place(bool ease) {
    if (!target) return;
    const eng::Quat aim = target->rotation();
    const eng::Vec3 pivot = target->position() + targetOffset;
    const eng::Vec3 back = aim * eng::Vec3::Back();

    float wanted = distance;
    eng::RaycastHit hit;
    const bool blocked = collisionRadius > 0.0f
                             ? eng::Physics::SphereCast(pivot, collisionRadius, back, hit, distance,
                                                        collisionLayers, eng::QueryTriggers::Ignore)
                             : eng::Physics::Raycast(pivot, back, hit, distance, collisionLayers,
                                                     eng::QueryTriggers::Ignore);
    if (blocked) wanted = std::clamp(hit.distance - wallPadding, 0.0f, distance);

    // Pulled in at once in front of a wall; eased back out once the way is free.
    if (ease && currentDistance_ >= 0.0f && wanted > currentDistance_) {
        wanted = std::min(wanted, currentDistance_ + returnSpeed * eng::Time::deltaTime());
    }
    currentDistance_ = wanted;
    transform().SetPosition(pivot + back * wanted);
    transform().SetRotation(aim);
}
