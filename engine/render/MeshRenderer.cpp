/*
 * Keeps a renderer's material slots with copy on write, and registers the renderer with a render
 * world while it is enabled. The vectors materials_ and owned_ run in parallel: owned_[i] tells
 * whether slot i already holds a private copy, so a change to one must be matched in the other.
 * Handing in materials clears the flags, while asking for a writable pointer clones the slot and
 * sets its flag.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace eng {

namespace detail {
RenderWorld* RenderWorldOf(const Component& c, bool create);
}

// The copied slots start unowned, so the copy's first material() call clones instead of writing to
// a material both renderers hold.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ClonableComponent<MeshRenderer>(other),
      mesh(other.mesh),
      castShadows(other.castShadows),
      forceTranslucent(other.forceTranslucent),
      materialsFrom(other.materialsFrom),
      materials_(other.materials_),
      owned_(other.materials_.size(), false) {}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        owned_[0] = false;
    }
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials_ = std::move(list);
    owned_.assign(materials_.size(), false);
}

Material* MeshRenderer::material() {
    if (materials_.empty()) {
        materials_.push_back(std::make_shared<Material>());
        owned_.push_back(true);
    }
    // A setter may have stored null here; such a slot gets a new material, as there is nothing to
    // clone.
    if (!owned_[0]) {
        materials_[0] = materials_[0] ? materials_[0]->Clone() : std::make_shared<Material>();
        owned_[0] = true;
    }
    return materials_[0].get();
}

std::vector<Material*> MeshRenderer::materials() {
    // Ensures at least one slot, so SetFloatOnAll takes effect even on a renderer without
    // materials.
    if (materials_.empty()) material();
    std::vector<Material*> out;
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (!owned_[i]) {
            materials_[i] = materials_[i] ? materials_[i]->Clone() : std::make_shared<Material>();
            owned_[i] = true;
        }
        out.push_back(materials_[i].get());
    }
    return out;
}

void MeshRenderer::SetFloatOnAll(const std::string& property, float value) {
    for (Material* m : materials()) m->SetFloat(property, value);
}

void MeshRenderer::Set(std::shared_ptr<Mesh> m, Color c) {
    mesh = std::move(m);
    // Stored as shared, so the first material() call still clones it.
    SetSharedMaterials({std::make_shared<Material>(c)});
}

void MeshRenderer::GetWorldBounds(Vec3& min, Vec3& max) const {
    const Transform& t = transform();
    Vec3 p = t.position();
    if (!mesh || mesh->vertices().empty()) {
        min = max = p;
        return;
    }
    Vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
    Quat r = t.rotation();
    Vec3 s = t.lossyScale();
    min = Vec3{1e30f, 1e30f, 1e30f};
    max = Vec3{-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 (binary 101) gives hi.x, lo.y, hi.z. All eight are
        // tested because rotation changes which are outermost: a unit box turned 45 degrees about
        // Y spans about 1.41 along X.
        Vec3 c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Vec3 w = p + r * Scale(c, s);
        min = {std::min(min.x, w.x), std::min(min.y, w.y), std::min(min.z, w.z)};
        max = {std::max(max.x, w.x), std::max(max.y, w.y), std::max(max.z, w.z)};
    }
}

const Material* MeshRenderer::drawMaterial() const {
    const MeshRenderer* r = this;
    // A short chain at most; a loop set up by mistake ends at the renderer itself.
    for (int hops = 0; hops < 8 && r->materialsFrom && r->materialsFrom != this; ++hops) {
        r = r->materialsFrom;
    }
    return r->materials_.empty() ? nullptr : r->materials_[0].get();
}

void MeshRenderer::RemapReferences(const CloneMap& map) {
    if (materialsFrom) materialsFrom = map.Map(materialsFrom);
}

void MeshRenderer::OnEnable() {
    if (auto* w = detail::RenderWorldOf(*this, true)) w->Add(this);
}

void MeshRenderer::OnDisable() {
    // Passes false for create, since leaving a world is no reason to make one.
    if (auto* w = detail::RenderWorldOf(*this, false)) w->Remove(this);
}

}  // namespace eng
