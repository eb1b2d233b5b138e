#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

namespace eng {

Material::Material(Color c, std::string n) : name(std::move(n)), color(c) {
    // Every material of ours runs the one shader that knows these.
    floats_[kAlphaScale] = 1.0f;
    floats_[kEmission] = 0.0f;
}

void Material::SetFloat(const std::string& property, float value) {
    // A NaN alpha would make the whole object vanish or sort badly: keep the last good value.
    if (!std::isfinite(value)) return;
    floats_[property] = value;
}

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

bool Material::HasProperty(const std::string& property) const {
    return floats_.count(property) != 0;
}

float Material::EffectiveAlpha() const {
    float a = color.a * GetFloat(kAlphaScale, 1.0f);
    return std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 1.0f;
}

}  // namespace eng
