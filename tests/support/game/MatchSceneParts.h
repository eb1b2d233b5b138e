// Pieces the small match scenes of the game and content tests are built from: the floor, the
// game manager on the human's side, the human's "PlayerArmature" rig, the bodies of the AI
// hunter, the AI hiders and the machines, and the status panel's entries. Each scene adds what
// its tests read (buttons, panels, machines, forms) around these. The Add* functions create
// objects in the application being built: call them between BeginBuild and EndBuild.
#pragma once

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Math.h"
#include "engine/physics/Layers.h"
#include "tests/support/CapturedTrace.h"

namespace eng {
class CharacterController;
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace eng
class CharacterManager;
class EnemyAI;
class GameManager;
class GameSys;
class ThirdPersonController;

namespace matchscene {

inline int Layer(const char* name) {
    return eng::LayerMask::NameToLayer(name);
}

// A wide solid floor on "Ground" whose top is at y = 0.
eng::GameObject* AddFloor(eng::Application& app);

// "GameManager" with the save data, the human playing a student (`hider`) or the hunter.
GameManager* AddGameManager(eng::Application& app, bool hider);

struct PlayerRig {
    eng::GameObject* player = nullptr;  // "PlayerArmature"
    eng::CharacterController* capsule = nullptr;
    ThirdPersonController* tpc = nullptr;
    CharacterManager* cm = nullptr;
    eng::GameObject* pivot = nullptr;  // "CameraRoot", what the camera follows
    eng::GameObject* body = nullptr;   // "Body", parent of the models
};

// The human's character at `at`: capsule mover, controller walking on "Ground", character
// state, the camera pivot at head height and the empty body.
PlayerRig AddPlayerRig(eng::Application& app, eng::Vec3 at = {0.0f, 0.0f, 0.0f});

// The solid capsule a character's body is hit by: 0.4 m around its middle, 1 m up.
void AddBodyCapsule(eng::GameObject* character);

// The AI hunter's object "Enemy" at `at`, looking along +z, with its body "EnemyBody" (child 0):
// what EnemyAI needs; the caller adds the components it wants before EnemyAI.
eng::GameObject* AddHunterObject(eng::Application& app, eng::Vec3 at);
// EnemyAI on a hunter object, its body set.
EnemyAI* AddEnemyAI(eng::GameObject* hunter);

// An AI hider's object `name` at `at` on layer and tag "Player", with its body `name`+"Body" and
// its capsule; the caller adds the AI and what else its tests need.
eng::GameObject* AddHiderObject(eng::Application& app, const std::string& name, eng::Vec3 at);

// A machine's object `name` at `at` on layer and tag "Machine" (the Machine component is the
// caller's, with or without a solid body).
eng::GameObject* AddMachineObject(eng::Application& app, const std::string& name, eng::Vec3 at);

// Objects of the current application, as the panels' scenes build them.
eng::GameObject* Make(const std::string& name, eng::GameObject* parent = nullptr);
eng::ui::Text* MakeText(const std::string& name, eng::GameObject* parent);
eng::ui::Image* MakeImage(const std::string& name, eng::GameObject* parent);

// One entry of the status panel: portrait, attacked, downed, repairing, health bar (its child 0
// the fill), name.
eng::Transform* MakeStatusEntry(const std::string& name, eng::GameObject* parent);
// Whether the entry's child `child` shows (1 attacked, 2 downed, 3 repairing).
bool Shown(eng::Transform* entry, int child);
// The entry's health bar fill.
float FillOf(eng::Transform* entry);

// Presses `button`'s Button; false when there is none or it is disabled.
bool Click(eng::GameObject* button);

// A scene's application stepped at 60 frames a second, with the trace captured in memory from
// the start and released at the end.
struct SteppedScene {
    eng::Application app;
    testing_support::CapturedTrace trace;

    static constexpr double kFrame = 1.0 / 60.0;

    explicit SteppedScene(eng::AppConfig config = {}) : app(config) {}

    void Step(int frames = 1);
    void Run(double seconds);

    // The AI hunter "Enemy" at `at`, looking along +z, kept still so that only what the test
    // does to it happens; `bodyOutline` gives its body the switched-off outline of the match's.
    EnemyAI* AddHunterAI(eng::Vec3 at, bool bodyOutline = false);
};

// A small match scene around the human's character: what the character's and the disguise's
// scenes both hold. Each builds its own, in the order its tests rely on.
struct HumanScene : SteppedScene {
    GameManager* gm = nullptr;
    GameSys* sys = nullptr;
    eng::GameObject* camera = nullptr;  // "Main Camera"
    eng::GameObject* player = nullptr;  // "PlayerArmature"
    ThirdPersonController* tpc = nullptr;
    CharacterManager* cm = nullptr;
    eng::GameObject* body = nullptr;

    using SteppedScene::SteppedScene;

    // The main camera, tagged "MainCamera".
    eng::GameObject* AddMainCamera();
    // The human's rig at `at` (AddPlayerRig), kept in the fields above.
    PlayerRig AddPlayer(eng::Vec3 at = {0.0f, 0.0f, 0.0f});
    // The match controller "GameSys" with the human's character.
    GameSys* AddGameSys();

    // Puts the character at `at` (the trigger pass of the next physics step sees it there).
    void Teleport(eng::Vec3 at);
};

}  // namespace matchscene
