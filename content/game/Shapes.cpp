/*
 * Makes coloured boxes and mesh visuals as scene objects, and hands out the cube mesh and the
 * materials they share. Box and Visual take their material from Paint, so equal colours end up on
 * one material; Glow goes through the same Cached lookup with the unlit flag set. SetPattern needs
 * an object that already has a renderer and a material, and swaps that material for one from a
 * cache of its own. Both caches keep what they create until the program ends.
 */
#include "content/game/Shapes.h"

#include <map>
#include <tuple>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content::shapes {

std::shared_ptr<eng::Mesh> UnitCube() {
    static const std::shared_ptr<eng::Mesh> cube = [] {
        auto m = eng::Mesh::Box(eng::Vec3::One());
        m->SetName("UnitCube");
        return m;
    }();
    return cube;
}

namespace {

// Keyed by the colour in thousandths and the lighting: the level uses a few dozen colours.
std::shared_ptr<eng::Material> Cached(eng::Color color, bool unlit) {
    using Key = std::tuple<int, int, int, int, bool>;
    static std::map<Key, std::shared_ptr<eng::Material>> cache;
    // Rounds to the nearest thousandth, so 0.58 becomes 580. Colours that round alike share one
    // slot, and the first one asked for supplies its exact colour.
    const auto q = [](float v) { return static_cast<int>(v * 1000.0f + 0.5f); };
    const Key key{q(color.r), q(color.g), q(color.b), q(color.a), unlit};
    // A new key gets an empty pointer here, and the reference lets the block below fill it in
    // place.
    auto& slot = cache[key];
    if (!slot) {
        slot = std::make_shared<eng::Material>(color, unlit ? "Glow" : "Paint");
        if (unlit) slot->SetFloat(eng::Material::kEmission, 1.0f);
    }
    return slot;
}

}  // namespace

std::shared_ptr<eng::Material> Paint(eng::Color color) {
    return Cached(color, false);
}

std::shared_ptr<eng::Material> Glow(eng::Color color) {
    return Cached(color, true);
}

void SetPattern(eng::GameObject* go, eng::Pattern pattern, float perMetre) {
    auto* renderer = go ? go->GetComponent<eng::MeshRenderer>() : nullptr;
    if (!renderer || !renderer->sharedMaterial()) return;
    // The colour comes from the current material, so paint first. A second call with another
    // pattern still finds the same colour.
    const eng::Color color = renderer->sharedMaterial()->color;
    using Key = std::tuple<int, int, int, int, int, int>;
    static std::map<Key, std::shared_ptr<eng::Material>> cache;
    const auto q = [](float v) { return static_cast<int>(v * 1000.0f + 0.5f); };
    auto& slot = cache[Key{q(color.r), q(color.g), q(color.b), q(color.a),
                           static_cast<int>(pattern), q(perMetre)}];
    if (!slot) {
        slot = std::make_shared<eng::Material>(color, "Patterned");
        slot->SetFloat(eng::Material::kPattern, static_cast<float>(pattern));
        slot->SetFloat(eng::Material::kPatternScale, perMetre);
    }
    // Swaps the material instead of editing it: the painted one is shared, and an edit would show
    // on everything of that colour.
    renderer->SetSharedMaterial(slot);
}

eng::GameObject* Box(eng::Application& app, const std::string& name, eng::Transform* parent,
                     eng::Vec3 center, eng::Vec3 size, eng::Color color, Solid solid,
                     const char* layer, float yawDegrees) {
    eng::GameObject* go = app.CreateObject(name, parent);
    go->transform().SetPosition(center);
    if (yawDegrees != 0.0f) go->transform().SetRotation(eng::Quat::Euler(0.0f, yawDegrees, 0.0f));
    // The size scales a 1 m cube, so it equals metres only under a parent whose own scale is one.
    go->transform().SetLocalScale(size);
    const int layerIndex = eng::LayerMask::NameToLayer(layer && *layer ? layer : "Default");
    // A negative index from the lookup falls back to layer 0.
    go->SetLayer(layerIndex < 0 ? 0 : layerIndex);
    auto* renderer = go->AddComponent<eng::MeshRenderer>();
    renderer->mesh = UnitCube();
    renderer->SetSharedMaterial(Paint(color));
    if (solid != Solid::None) {
        auto* box = go->AddComponent<eng::BoxCollider>();  // the unit cube, scaled by the object
        box->navArea = solid == Solid::Walkable ? eng::NavArea::Walkable : eng::NavArea::Obstacle;
    }
    return go;
}

eng::MeshRenderer* Visual(eng::Application& app, const std::string& name, eng::Transform* parent,
                          std::shared_ptr<eng::Mesh> mesh, eng::Color tint, eng::Vec3 localPosition,
                          eng::Quat localRotation) {
    eng::GameObject* go = app.CreateObject(name, parent);
    go->transform().SetLocalPosition(localPosition);
    go->transform().SetLocalRotation(localRotation);
    auto* renderer = go->AddComponent<eng::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetSharedMaterial(Paint(tint));
    return renderer;
}

}  // namespace content::shapes
