// The follow camera rig on the main camera: after all frame updates it puts the camera behind
// and above the character's camera target, looking along the target's yaw and pitch (set by
// ThirdPersonController.CameraRotation). A sphere cast from the target towards the camera pulls
// the camera in front of any wall in between, so it never looks through walls; once the way is
// free again it eases back out to full distance.
//
// Order: the rig must come after the player's controller in the scene (LateUpdate runs in
// creation order), so it sees this frame's camera rotation.
//
// Costs: one sphere cast per frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Layers.h"

namespace eng {
class Transform;
}

class FollowCamera : public eng::Behaviour {
  public:
    eng::Transform* target = nullptr;  // the character's camera target (its rotation aims)
    float distance = 4.0f;             // camera distance behind the target, metres [limit: > 0]
    eng::Vec3 targetOffset{0.0f, 0.0f, 0.0f};  // added to the target's position, world metres
    float collisionRadius = 0.2f;              // radius of the sphere kept clear of walls, m [>= 0]
    float wallPadding = 0.1f;  // gap kept in front of a wall that was hit, metres [>= 0]
    float minDistance = 0.4f;  // closest the camera comes to the target, m [>= 0]
    float returnSpeed = 6.0f;  // how fast it moves back out after a wall, m/s [> 0]
    // Layers that block the camera (walls, floors, furniture); characters and triggers do not.
    eng::LayerMask collisionLayers = eng::LayerMask::GetMask({"Default", "Ground", "Wall"});

    void LateUpdate() override;
    // Places the camera now (also used right after a teleport, without easing).
    void Snap();
    // The distance used in the last placement.
    float currentDistance() const { return currentDistance_; }

  private:
    void Place(bool ease);
    float currentDistance_ = -1.0f;
};
