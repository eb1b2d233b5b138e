// Materials: how a surface looks. One colour plus named float properties; our single lit
// shader reads "_AlphaScale" (1 opaque, smaller values translucent: the invisibility cloak sets
// 0.3), "_Emission" (0 lit normally, 1 unlit full colour: screens, lamps), and "_Pattern" with
// "_PatternScale": a surface pattern (a Pattern of engine/render/Patterns.h; 0 none) laid
// over the colour in world space, repeating that many times a metre.
// A material with an alpha below 1 (colour alpha times "_AlphaScale") is drawn in the
// translucent pass, after every opaque object, farthest first.
// Materials are shared between renderers (`MeshRenderer::sharedMaterial`); a renderer copies
// its own on first write through `MeshRenderer::material()`.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class Material {
  public:
    explicit Material(Color color = Color::White(), std::string name = "Material");

    std::string name;
    Color color = Color::White();  // multiplied with the mesh's vertex colours

    // Stores a named float; unknown names are kept too, so game code may tag materials.
    void SetFloat(const std::string& property, float value);
    // The stored value, or `fallback` when the property was never set.
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    bool HasProperty(const std::string& property) const;
    const std::map<std::string, float>& floats() const { return floats_; }

    // Colour alpha times "_AlphaScale", clamped to 0..1.
    float EffectiveAlpha() const;
    // Drawn after the opaque pass.
    bool IsTranslucent() const { return EffectiveAlpha() < 0.999f; }

    // A copy that can be changed without touching this one.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    static constexpr const char* kAlphaScale = "_AlphaScale";
    static constexpr const char* kEmission = "_Emission";
    static constexpr const char* kPattern = "_Pattern";
    static constexpr const char* kPatternScale = "_PatternScale";

  private:
    std::map<std::string, float> floats_;
};

}  // namespace eng
