// One-shot effects of the match set up in code: the grey smoke of a change of form and the red
// sparks of a hunter's blow are both bursts thrown all round at the start of a cycle, often with
// a short point-light flash. Building one costs a component or two; the particles themselves are
// capped by the particle system.
#pragma once

#include "engine/core/Math.h"

namespace eng {
class GameObject;
class Light;
class ParticleSystem;
}  // namespace eng

namespace content::effects {

// How a burst looks.
struct BurstLook {
    float duration = 0.4f;   // seconds the cycle lasts [limit: > 0]
    int count = 30;          // particles thrown at the start of the cycle [limit: >= 0]
    float lifetime = 0.9f;   // seconds a particle lives [limit: > 0]
    float speed = 1.2f;      // metres per second outwards
    float startSize = 0.4f;  // metres, when thrown [limit: >= 0]
    float endSize = 0.9f;    // metres, when it dies [limit: >= 0]
    eng::Color startColor = eng::Color(0.85f, 0.85f, 0.88f, 0.9f);
    eng::Color endColor = eng::Color(0.7f, 0.7f, 0.75f, 0.0f);
    float gravity = 0.0f;  // multiplier of 9.81 m/s^2 downwards
    float drag = 0.6f;     // fraction of speed lost per second [limit: 0..1]
};

// The defaults above: the grey, slowly spreading smoke of a change of form.
inline constexpr BurstLook kSmoke{};

// Adds a particle system to `go` that throws `look` all round (no steady emission).
eng::ParticleSystem* AddBurst(eng::GameObject* go, const BurstLook& look);
// Adds a point light of `intensity` reaching `range` metres: the flash that goes with a burst.
eng::Light* AddFlash(eng::GameObject* go, eng::Color color, float intensity, float range);

}  // namespace content::effects
