// A soft dark disc on the ground under a character, so that its position reads in space
// without shadow maps. Drawn at the object's origin (our characters stand on it).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class ShadowBlob : public ClonableComponent<ShadowBlob> {
  public:
    float radius = 0.45f;    // metres [limit: > 0]
    float darkness = 0.45f;  // 0 invisible .. 1 black centre
    float height = 0.02f;    // metres above the object's origin, against z-fighting

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
