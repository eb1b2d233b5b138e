// The characters of the match scene and their set-up:
//   - the human's "PlayerArmature": capsule mover, controller, character state, machine
//     reach, animation, the melee weapon a human hunter swings, the camera root, the body with
//     the four student and three hunter models, the twelve disguise forms; and the on-screen
//     controls it reads (joystick, look pad, jump and sprint, the action buttons bound to their
//     operations, the prop buttons, the repair, cure and revive bars);
//   - an AI student: navigation agent, animation, rescue, outline, a solid capsule for the
//     hunter's blows and sight, a trigger sphere for machines and rescuers, one body child;
//   - the AI hunter "Enemy": navigation agent, animation whose attack swings its weapon, the
//     weapon's points and effects, a solid capsule the students' sight lines meet.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "game/ai/hiders/AIPlayerType.h"

namespace eng {
class AnimatorController;
class Application;
class GameObject;
class ParticleSystem;
}  // namespace eng

class CharacterManager;
class RepairPanel;

namespace content::actors {

// Layer and tag names the match relies on.
inline constexpr const char* kPlayerName = "PlayerArmature";

struct Player {
    eng::GameObject* root = nullptr;          // "PlayerArmature"
    eng::GameObject* cameraTarget = nullptr;  // "PlayerCameraRoot"
    eng::GameObject* controls = nullptr;      // the controls canvas (GameSys.playerUI)
    RepairPanel* repairPanel = nullptr;       // the repair bar (GameSys.repairPanel)
    CharacterManager* character = nullptr;
};

// The shared effects: the impact burst the weapons copy (`hitBurst`, kept inactive as the
// original) under the pool object "EffectPoint".
struct Effects {
    eng::GameObject* effectPoint = nullptr;
    eng::ParticleSystem* hitBurst = nullptr;
};
Effects BuildEffects(eng::Application& app);

// The human's character at `at`, facing `yawDegrees`, with its controls.
Player BuildPlayer(eng::Application& app, eng::Vec3 at, float yawDegrees, const Effects& fx);

// A student named `name` whose body child `bodyName` shows character `characterId`: agent,
// animation, colliders, outline, shadow; no AI.
eng::GameObject* BuildStudentBody(eng::Application& app, const std::string& name,
                                  const std::string& bodyName, int characterId, eng::Vec3 at,
                                  float yawDegrees);

// A hunter "Enemy" showing hunter `characterId` (4..6) with the body "EnemyBody" as its first
// child: agent, `animation`, solid capsule, outline, shadow; no AI.
eng::GameObject* BuildHunterBody(eng::Application& app, eng::Vec3 at, float yawDegrees,
                                 int characterId,
                                 const std::shared_ptr<eng::AnimatorController>& animation);

// An AI student named `name` whose body child `bodyName` shows character `characterId`.
eng::GameObject* BuildStudent(eng::Application& app, const std::string& name,
                              const std::string& bodyName, int characterId, AIPlayerType skill,
                              eng::Vec3 at, float yawDegrees);

// The AI hunter "Enemy" showing hunter `characterId` (4..6).
eng::GameObject* BuildHunter(eng::Application& app, eng::Vec3 at, float yawDegrees, int characterId,
                             const Effects& fx);

}  // namespace content::actors
