// Lights. The renderer uses the brightest directional light as the sun (direction = the
// object's forward) plus the scene's ambient colour, and up to four point or spot lights
// nearest the camera. Effects fade lights by lowering `intensity`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class LightType { Directional, Point, Spot };

class Light : public ClonableComponent<Light> {
  public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;   // multiplier of colour [limit: >= 0; negatives draw as 0]
    float range = 10.0f;      // point and spot: metres where the light reaches zero [limit: > 0]
    float spotAngle = 30.0f;  // spot: full cone opening in degrees [limit: 1..179]

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
