// A sight test for spotting the AI hunter, held by value inside its owner (an AI hider keeps
// one). The hunter's body is seen when it lies within `detectionRadius` horizontally, inside the
// view cone, optionally within `maxHeightDifference` vertically, and either the line to its feet
// or the line to its head (1.5 m up) is free of view blockers. So a hunter whose feet are behind
// a low wall is still seen by its head.
//
// Costs per call: up to two ray queries, only when the hunter is in range and in the cone.
#pragma once

#include "engine/physics/Layers.h"

namespace eng {
class Transform;
}

class TargetScanner {
  public:
    float heightOffset = 0.0f;         // height of the eye above the detector, m
    float detectionRadius = 10.0f;     // horizontal range, m [limit: >= 0]
    float detectionAngle = 270.0f;     // full width of the view cone, degrees [limit: 0..360]
    float maxHeightDifference = 1.0f;  // largest vertical offset with the height test, m [>= 0]
    eng::LayerMask viewBlockerLayerMask =
        eng::LayerMask::GetMask({"Default", "Wall"});  // layers that block the view (scene)

    static constexpr float kHeadHeight = 1.5f;  // the head above the hunter's body origin, m

    // The hunter's body transform when `detector` sees it, else nullptr (also without a hunter
    // or a detector).
    eng::Transform* Detect(eng::Transform* detector, bool useHeightDifference) const;
};
