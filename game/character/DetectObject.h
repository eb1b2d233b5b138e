// The second selector of the copy disguise: instead of the aim, it picks one of the copyable
// objects (layer "Object") around the player, drawn at random every frame, and offers the
// interact button unless a copy is already worn. The scene uses either this or RaySelectObject.
//
// Costs per frame: one sphere overlap of 3 m on layer "Object" and one random draw.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Collider;
}

class DetectObject : public eng::Behaviour {
  public:
    std::vector<eng::Collider*> currentColliderObj;  // found by the last scan (this frame only)
    eng::Collider* colliderChoice = nullptr;         // the one chosen this frame

    static constexpr float kScanRadius = 3.0f;  // metres around the player
    static constexpr int kMaxFound = 32;        // objects looked at per scan

    // Scans and chooses.
    void Update() override;
    // Chooses from `currentColliderObj` and tells the character.
    void ChoiceObject();
};
