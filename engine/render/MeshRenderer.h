// Draws a mesh with one or more materials at its object's transform. Submeshes are not
// split: the first material colours the whole mesh (vertex colours carry the parts' colours);
// further materials are kept for game code that sets a property on "every material" of a model.
//
// `sharedMaterial` is the material as the scene or template set it, possibly shared with many
// renderers. `material()` gives this renderer its own copy on first use (copy on write), so
// making one character translucent leaves the others opaque. A deep copy of the object starts
// sharing the original's current materials and copies again on its own first write.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshRenderer : public ClonableComponent<MeshRenderer> {
  public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);
    MeshRenderer& operator=(const MeshRenderer&) = delete;

    std::shared_ptr<Mesh> mesh;  // nothing is drawn without one
    bool castShadows = true;     // kept for content; our blob shadows come from ShadowBlob
    // Drawn after the opaque objects even when fully opaque (overlays, glass).
    bool forceTranslucent = false;
    // Draw with that renderer's first material instead of this one's: the parts of a posed
    // character follow its body renderer, so making the body see-through takes the whole
    // model along. A deep copy points at the copied renderer.
    MeshRenderer* materialsFrom = nullptr;

    // ---- materials
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    // This renderer's own first material (created, from a white one when none was set).
    Material* material();
    // All materials, each made this renderer's own.
    std::vector<Material*> materials();
    // Sets a float on every material of this renderer (copying shared ones first).
    void SetFloatOnAll(const std::string& property, float value);

    // Helper for content: mesh and one fresh material of this colour.
    void Set(std::shared_ptr<Mesh> m, Color c);

    // The material the renderer draws with (following `materialsFrom`; nullptr: plain white).
    const Material* drawMaterial() const;

    // World-space bounds of the mesh at the current transform (a point when there is no mesh).
    void GetWorldBounds(Vec3& min, Vec3& max) const;

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;  // per slot: already this renderer's own copy
};

// A character's body renderer. Our models are rigid parts posed by the renderer, so it adds
// nothing to MeshRenderer; it exists so that game code can look for the body by this type.
class SkinnedMeshRenderer : public ClonableComponent<SkinnedMeshRenderer, MeshRenderer> {};

}  // namespace eng
