// What the disguise, the props and the settings expect of the scenes, set up the way a level
// designer would:
//   - the twelve disguise forms of the human's character under `propListParent`, in PropType
//     order, each its own model (only when the character has no forms yet);
//   - the fixed first child of `initialPos` (copies follow it);
//   - the aim selection (RaySelectObject) on the character and the disguise buttons bound to
//     their operations (change, scene change, interact, reset), with desktop keys;
//   - scene props to turn into: layer "Prop", a trigger volume, an outline (off), a PropInteract
//     with its kind, a model that shows the kind;
//   - copyable objects: layer "Object", tag "Object", a solid collider, an outline (off);
//   - "_AlphaScale" 1 on the materials of the character models and of everything built here;
//   - the template "Effect/Smoke" (the puff of a change), unless the scene registered one;
//   - the settings panel's layout, for the menu and for a match.
// Positions are the caller's: the school's defaults are SchoolPropSpots and SchoolObjectSpots.
//
// Costs: about six objects per scene prop or copyable object; the models' meshes are merged
// once per process and shared.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Application;
class GameObject;
class Transform;
}  // namespace eng

class CharacterManager;
class PropInteract;
class SettingPanel;

namespace content {

// One scene prop: where it stands and what the hider turns into.
struct DisguisePropSpot {
    eng::Vec3 position;       // its foot, world metres
    float yawDegrees = 0.0f;  // heading
    int propType = 0;         // PropType 0..11 [other values are skipped]
};

// One copyable object: where it stands and which of the objects it is.
struct CopyableSpot {
    eng::Vec3 position;       // its foot, world metres
    float yawDegrees = 0.0f;  // heading
    int kind = 0;             // 0..kCopyableKinds-1 (traffic cone, plant, bag, ...) [wraps]
};

inline constexpr int kCopyableKinds = 6;

struct DisguiseSite {
    CharacterManager* player = nullptr;   // the human's character [required for its part]
    eng::Transform* levelRoot = nullptr;  // parent of the props and objects (nullptr: roots)
    std::vector<DisguisePropSpot> props;  // scene props to place
    std::vector<CopyableSpot> copyables;  // copyable objects to place
    bool bindKeys = true;                 // desktop keys for the disguise and prop buttons
};

struct DisguiseBuilt {
    std::vector<PropInteract*> props;         // the scene props, in spot order
    std::vector<eng::GameObject*> copyables;  // the copyable objects, in spot order
    eng::GameObject* forms = nullptr;         // `propListParent` of the character
};

// Adds everything listed above to the scene being built (or to the live one).
DisguiseBuilt BuildDisguiseContent(eng::Application& app, const DisguiseSite& site);

// Registers "Effect/Smoke" unless a template of that path exists.
void RegisterDisguiseTemplates(eng::Application& app);

// The disguise form of `propType` (0..11) under `parent`, named after its kind, feet at the
// origin, hidden or shown as `active` says.
eng::GameObject* BuildForm(eng::Application& app, int propType, eng::Transform* parent,
                           bool active);

// The settings panel under the UI object `parent` (filling it), closed. The match placement
// adds "coutinue_btn" and "return_btn" to the two switches and "cancel_btn".
SettingPanel* BuildSettingPanel(eng::Application& app, eng::GameObject* parent, bool inMatch);

// Fourteen scene props in the open places of the school (every kind at least once) and eight
// copyable objects.
std::vector<DisguisePropSpot> SchoolPropSpots();
std::vector<CopyableSpot> SchoolObjectSpots();

}  // namespace content
