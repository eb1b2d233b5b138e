/*
 * Turns a look or a few light values into components on an object the caller supplies, and returns
 * them for further tuning; placing and hiding the object stay with the caller.
 */
#include "content/game/Effects.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

namespace content::effects {

eng::ParticleSystem* AddBurst(eng::GameObject* go, const BurstLook& look) {
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->duration = look.duration;
    // With no steady rate, the burst count is all that a cycle emits.
    ps->rateOverTime = 0.0f;
    ps->burstCount = look.count;
    ps->startLifetime = look.lifetime;
    ps->startSpeed = look.speed;
    ps->startSize = look.startSize;
    ps->endSize = look.endSize;
    ps->startColor = look.startColor;
    ps->endColor = look.endColor;
    ps->spreadAngle = 180.0f;
    ps->gravity = look.gravity;
    ps->drag = look.drag;
    return ps;
}

// The light stays at full intensity unless something dims it, as BuildSmoke does with a
// LightTimer.
eng::Light* AddFlash(eng::GameObject* go, eng::Color color, float intensity, float range) {
    auto* flash = go->AddComponent<eng::Light>();
    flash->type = eng::LightType::Point;
    flash->color = color;
    flash->intensity = intensity;
    flash->range = range;
    return flash;
}

}  // namespace content::effects
