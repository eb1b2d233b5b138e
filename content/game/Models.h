// The models of the match, built from primitives: the seven characters of the catalogue (four
// students, three hunters, each with its own colours, shape and headwear), the twelve disguise
// forms in their fixed order, the cipher machine and the school-gate exit sign.
//
// A character model is a pose rig: its root carries the PoseRig, its first child "Body" (pivot at
// the hips) the body renderer, with "Head" (pivot at the neck) and the two arms (pivots at the
// shoulders) under it; the legs (pivots at the hips) sit beside it. The renderer poses the parts
// from the animation controller of the character that carries the model. Feet at the origin,
// facing +z.
//
// Costs: each model's meshes are merged once per process (a few thousand vertices each).
#pragma once

#include <string>

namespace eng {
class Application;
class GameObject;
class Transform;
}  // namespace eng

namespace content::models {

inline constexpr int kCharacterCount = 7;  // catalogue ids 0..6: 0-3 students, 4-6 hunters
inline constexpr int kFormCount = 12;      // PropType values 0..11

// The model of character `id` under `parent`, named `name`. An id outside 0..6 builds student 0.
eng::GameObject* Character(eng::Application& app, int id, eng::Transform* parent,
                           const std::string& name);
// Height of character `id` in metres (students about 1.6, hunters 1.9 to 2.1).
float CharacterHeight(int id);
// The disguise form of PropType `type` under `parent`, named after the kind, feet at the origin.
eng::GameObject* Form(eng::Application& app, int type, eng::Transform* parent);
// The name of each form, in PropType order.
const char* FormName(int type);
// The cipher machine's body: a cabinet with a glowing screen, 1.4 m wide, 0.6 m deep, its
// front facing +z.
eng::GameObject* MachineModel(eng::Application& app, eng::Transform* parent);

}  // namespace content::models
