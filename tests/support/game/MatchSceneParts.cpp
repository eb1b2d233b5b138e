#include "tests/support/game/MatchSceneParts.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Outline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/character/CharacterManager.h"
#include "game/character/ThirdPersonController.h"
#include "game/data/PlayerData.h"
#include "game/framework/GameManager.h"
#include "game/match/GameSys.h"

namespace matchscene {

namespace {

// An object `name` at `at` whose layer and tag are both `layer`.
eng::GameObject* AddOnLayer(eng::Application& app, const std::string& name, const char* layer,
                            eng::Vec3 at) {
    auto* go = app.CreateObject(name);
    go->SetLayer(Layer(layer));
    go->SetTag(layer);
    go->transform().SetPosition(at);
    return go;
}

}  // namespace

eng::GameObject* AddFloor(eng::Application& app) {
    auto* floor = app.CreateObject("Floor");
    floor->SetLayer(Layer("Ground"));
    floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<eng::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
    return floor;
}

GameManager* AddGameManager(eng::Application& app, bool hider) {
    auto* manager = app.CreateObject("GameManager");
    manager->AddComponent<PlayerData>();
    GameManager* gm = manager->AddComponent<GameManager>();
    gm->isHidden = hider;
    return gm;
}

PlayerRig AddPlayerRig(eng::Application& app, eng::Vec3 at) {
    PlayerRig r;
    r.player = AddOnLayer(app, "PlayerArmature", "Player", at);
    r.capsule = r.player->AddComponent<eng::CharacterController>();
    r.tpc = r.player->AddComponent<ThirdPersonController>();
    r.cm = r.player->AddComponent<CharacterManager>();
    // Only "Ground" counts as something to stand on, so colliders on the rig's own "Player" layer
    // do not.
    r.tpc->GroundLayers = eng::LayerMask::GetMask({"Ground"});
    r.pivot = app.CreateObject("CameraRoot", &r.player->transform());
    // Relative to the player: a rig at (2, 0, 3) has its pivot at (2, 1.375, 3).
    r.pivot->transform().SetLocalPosition({0.0f, 1.375f, 0.0f});
    r.tpc->cameraTarget = r.pivot;
    r.cm->cameraPivot = r.pivot;
    r.body = app.CreateObject("Body", &r.player->transform());
    r.cm->body = r.body;
    return r;
}

void AddBodyCapsule(eng::GameObject* character) {
    auto* capsule = character->AddComponent<eng::CapsuleCollider>();
    capsule->SetCenter({0.0f, 1.0f, 0.0f});
    capsule->SetRadius(0.4f);
}

eng::GameObject* AddHunterObject(eng::Application& app, eng::Vec3 at) {
    auto* go = app.CreateObject("Enemy");
    go->transform().SetPosition(at);
    app.CreateObject("EnemyBody", &go->transform());
    return go;
}

EnemyAI* AddEnemyAI(eng::GameObject* hunter) {
    EnemyAI* enemy = hunter->AddComponent<EnemyAI>();
    // Relies on the body being the first child, as AddHunterObject makes it; a hunter without
    // children does not meet this precondition.
    enemy->enemyBody = hunter->transform().GetChild(0)->gameObject();
    return enemy;
}

eng::GameObject* AddHiderObject(eng::Application& app, const std::string& name, eng::Vec3 at) {
    auto* go = AddOnLayer(app, name, "Player", at);
    app.CreateObject(name + "Body", &go->transform());
    AddBodyCapsule(go);
    return go;
}

eng::GameObject* AddMachineObject(eng::Application& app, const std::string& name, eng::Vec3 at) {
    return AddOnLayer(app, name, "Machine", at);
}

eng::GameObject* Make(const std::string& name, eng::GameObject* parent) {
    // Without a parent the object is created at the top level.
    return eng::Application::Current().CreateObject(name, parent ? &parent->transform() : nullptr);
}

eng::ui::Text* MakeText(const std::string& name, eng::GameObject* parent) {
    return Make(name, parent)->AddComponent<eng::ui::Text>();
}

eng::ui::Image* MakeImage(const std::string& name, eng::GameObject* parent) {
    return Make(name, parent)->AddComponent<eng::ui::Image>();
}

eng::Transform* MakeStatusEntry(const std::string& name, eng::GameObject* parent) {
    // The order of the children is a contract with Shown and FillOf, which find them by index:
    // portrait 0, attacked 1, downed 2, repairing 3, bar 4, name 5. A child inserted before the
    // bar would break both.
    eng::GameObject* entry = Make(name, parent);
    MakeImage("portrait", entry);
    Make("attacked", entry);
    Make("downed", entry);
    Make("repairing", entry);
    MakeImage("fill", Make("bar", entry));
    MakeText("name", entry);
    return &entry->transform();
}

bool Shown(eng::Transform* entry, int child) {
    // Reads the child's own switch, so it can be true while the panel above it is inactive.
    return entry->GetChild(child)->gameObject()->activeSelf();
}

float FillOf(eng::Transform* entry) {
    return entry->GetChild(4)
        ->GetChild(0)
        ->gameObject()
        ->GetComponent<eng::ui::Image>()
        ->fillAmount();
}

bool Click(eng::GameObject* button) {
    // A null object or one without a Button gives false before any click is tried.
    auto* b = button ? button->GetComponent<eng::ui::Button>() : nullptr;
    return b && b->Click();
}

void SteppedScene::Step(int frames) {
    for (int i = 0; i < frames; ++i) app.Step(kFrame);
}

void SteppedScene::Run(double seconds) {
    // Rounds to the nearest frame, because a quotient just below a whole number would lose a frame
    // if cut off. Run(0.5) steps 30 frames; Run(0.008) is 0.48 of a frame and steps none.
    Step(static_cast<int>(std::lround(seconds / kFrame)));
}

EnemyAI* SteppedScene::AddHunterAI(eng::Vec3 at, bool bodyOutline) {
    // Opens and closes its own build and then steps a frame, so call it outside a BeginBuild and
    // EndBuild pair, unlike the free Add* functions.
    app.BeginBuild();
    eng::GameObject* go = AddHunterObject(app, at);
    if (bodyOutline) {
        // Added before EnemyAI, so the body already has its outline when that component is
        // created.
        go->transform().GetChild(0)->gameObject()->AddComponent<eng::Outline>()->SetEnabled(false);
    }
    EnemyAI* enemy = AddEnemyAI(go);
    app.EndBuild();
    // Set before the first Step, so the hunter is already paused in the frame that follows.
    enemy->isPause = true;
    Step();
    return enemy;
}

eng::GameObject* HumanScene::AddMainCamera() {
    camera = app.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    return camera;
}

PlayerRig HumanScene::AddPlayer(eng::Vec3 at) {
    // The returned rig also holds the capsule and the pivot, which the scene's fields do not keep.
    PlayerRig rig = AddPlayerRig(app, at);
    player = rig.player;
    tpc = rig.tpc;
    cm = rig.cm;
    body = rig.body;
    return rig;
}

GameSys* HumanScene::AddGameSys() {
    sys = app.CreateObject("GameSys")->AddComponent<GameSys>();
    // Copies the pointer as it is now: without an earlier AddPlayer it stays null.
    sys->player = player;
    return sys;
}

void HumanScene::Teleport(eng::Vec3 at) {
    player->transform().SetPosition(at);
    // Two frames, 1/30 s, have run at the new place on return, so the character may have moved on
    // from the given point.
    Step(2);
}

}  // namespace matchscene
