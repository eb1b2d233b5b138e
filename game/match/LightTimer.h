// Fades the light of its object out: from the intensity it has when it starts down to zero in
// about `lifetime` seconds (the flash of an effect). A lifetime that is not above 0 becomes 0.1.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace eng {
class Light;
}

class LightTimer : public eng::Behaviour {
  public:
    float lifetime = 0.0f;        // seconds until the light is out (scene) [0 or less: 0.1]
    float startIntensity = 0.0f;  // the light's intensity when this started

    void Start() override;
    void Update() override;

  private:
    // The object's light, looked up again only after a component came or went somewhere.
    eng::Light* Light();
    eng::Light* light_ = nullptr;
    uint64_t lightStamp_ = 0;
    bool lightFound_ = false;
};
