// Fades the light of its object out: from the intensity it has when it starts down to zero in
// about `lifetime` seconds (the flash of an effect). A lifetime that is not above 0 becomes 0.1.
#pragma once

#include "engine/core/Component.h"

class LightTimer : public eng::Behaviour {
  public:
    float lifetime = 0.0f;        // seconds until the light is out (scene) [0 or less: 0.1]
    float startIntensity = 0.0f;  // the light's intensity when this started

    void Start() override;
    void Update() override;
};
