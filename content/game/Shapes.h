// Small helpers for placing 3D things in code: solid or walkable boxes with a colour, pure
// decorations, and a colour-keyed material cache so that a level of a few hundred boxes shares a
// handful of materials. Meshes made here are unit primitives scaled by the object.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/render/Patterns.h"

namespace eng {
class Application;
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class Transform;
}  // namespace eng

namespace content::shapes {

// The unit cube (1 m on each side, centred), shared by every box of the level.
std::shared_ptr<eng::Mesh> UnitCube();
// A material of this colour, shared by everything of that colour.
std::shared_ptr<eng::Material> Paint(eng::Color color);
// An unlit material of this colour (screens, lamps, signs), shared the same way.
std::shared_ptr<eng::Material> Glow(eng::Color color);
// Lays a surface pattern (engine/render/Patterns.h) over the object's paint, repeating
// `perMetre` times a metre; the patterned materials are shared like the plain ones.
void SetPattern(eng::GameObject* go, eng::Pattern pattern, float perMetre);

// What a box is for the physics world and the nav-mesh bake.
enum class Solid {
    None,      // decoration only: no collider
    Obstacle,  // blocks characters, sight and the camera; cut out of the nav mesh
    Walkable,  // a floor: characters stand on it, the nav mesh lies on it
};

// A box of `size` centred at `center` (world), on `layer` ("Default" when empty).
eng::GameObject* Box(eng::Application& app, const std::string& name, eng::Transform* parent,
                     eng::Vec3 center, eng::Vec3 size, eng::Color color, Solid solid,
                     const char* layer = "Default", float yawDegrees = 0.0f);
// A renderer with `mesh` on a new child object at a local position and rotation.
eng::MeshRenderer* Visual(eng::Application& app, const std::string& name, eng::Transform* parent,
                          std::shared_ptr<eng::Mesh> mesh, eng::Color tint = eng::Color::White(),
                          eng::Vec3 localPosition = {}, eng::Quat localRotation = {});

}  // namespace content::shapes
