#include "game/match/LightTimer.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"

void LightTimer::Start() {
    if (auto* light = gameObject()->GetComponent<eng::Light>()) startIntensity = light->intensity;
}

eng::Light* LightTimer::Light() {
    const uint64_t stamp = eng::GameObject::structureStamp();
    if (!lightFound_ || lightStamp_ != stamp) {
        light_ = gameObject()->GetComponent<eng::Light>();
        lightStamp_ = stamp;
        lightFound_ = true;
    }
    return light_;
}

void LightTimer::Update() {
    eng::Light* light = Light();
    if (!light || light->intensity <= 0) return;
    if (lifetime <= 0) lifetime = 0.1f;
    const float step = startIntensity * eng::Time::deltaTime() / lifetime;
    light->intensity = std::max(0.0f, light->intensity - step);
}
