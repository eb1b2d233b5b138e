// Marks a scene object as a moving body. Nothing is simulated: a Rigidbody's object is moved
// by code (a script, an animation, a navigation agent), and the mark only tells the trigger
// pass that its colliders, and those of its children, move and so meet trigger volumes.
// Navigation agents that should meet triggers carry one.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class Rigidbody : public ClonableComponent<Rigidbody> {
  public:
    // Moved by code only; dynamics are not simulated (false behaves the same).
    bool isKinematic = true;
    // Kept for scene data; gravity is not applied.
    bool useGravity = false;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace eng
