// An outline drawn around every mesh renderer of this object and its children: the selection
// highlight of copyable objects and scene props, the machines' glow and the revealing powder.
// Switched on and off with SetEnabled; the renderer draws it as an inflated back-face pass.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Outline : public ClonableComponent<Outline> {
  public:
    Color color{1.0f, 0.85f, 0.2f, 1.0f};  // outline colour; alpha fades it
    float width = 4.0f;                    // screen pixels at 720 lines [limit: 0..32]
    // Seen through walls (the revealing powder shows the hunter behind them).
    bool visibleThroughWalls = false;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
