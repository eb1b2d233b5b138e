// A small match scene for the character's tests: a floor, the main camera, the game manager,
// the match controller, the advert bridge and the human's character "PlayerArmature" with its
// buttons and panels. Helpers add machines, AI hiders, triggers and the AI hunter.
#pragma once

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/adverts/ADManager.h"
#include "game/ai/hiders/AiPlayer.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/character/AiInteractable.h"
#include "game/character/CharacterManager.h"
#include "game/character/Machine.h"
#include "game/character/RepairMachine.h"
#include "game/character/ThirdPersonController.h"
#include "game/data/PlayerData.h"
#include "game/framework/GameManager.h"
#include "game/match/GameSys.h"
#include "game/match/RevivePanel.h"
#include "tests/support/game/MatchSceneParts.h"

namespace chartest {

using matchscene::Layer;
using testing_support::TraceCount;
using testing_support::TraceHas;

struct CharacterScene : matchscene::HumanScene {
    RepairMachine* rm = nullptr;
    eng::CharacterController* capsule = nullptr;
    RevivePanel* revivePanel = nullptr;
    eng::GameObject* form = nullptr;

    explicit CharacterScene(bool hider = true, eng::Vec3 start = {0.0f, 0.0f, 0.0f}) {
        app.BeginBuild();

        matchscene::AddFloor(app);
        AddMainCamera();
        gm = matchscene::AddGameManager(app, hider);
        app.CreateObject("ADManager")->AddComponent<ADManager>();

        capsule = AddPlayer(start).capsule;
        rm = player->AddComponent<RepairMachine>();
        auto* forms = app.CreateObject("Forms", &player->transform());
        form = app.CreateObject("Box", &forms->transform());
        form->SetActive(false);
        cm->propListParent = forms;
        auto* canvas = app.CreateObject("PlayerCanvas", &player->transform());
        cm->canvas = canvas;
        cm->help_btn = app.CreateObject("help_btn", &canvas->transform());
        cm->revive_btn = app.CreateObject("revive_btn", &canvas->transform());
        cm->repair_btn = app.CreateObject("repair_btn", &canvas->transform());
        cm->heal_btn = app.CreateObject("heal_btn", &canvas->transform());
        cm->sceneChange_btn = app.CreateObject("sceneChange_btn", &canvas->transform());
        app.CreateObject("marker", &cm->sceneChange_btn->transform());
        cm->attack_btn = app.CreateObject("attack_btn", &canvas->transform());
        auto* revive = app.CreateObject("RevivePanel", &canvas->transform());
        revivePanel = revive->AddComponent<RevivePanel>();
        revive->SetActive(false);
        cm->revivePanel = revivePanel;

        AddGameSys();

        app.EndBuild();
        Step();
    }

    eng::InputState& input() { return app.input(); }

    // A machine with its solid body on layer "Machine", tag "Machine".
    Machine* AddMachine(const std::string& name, eng::Vec3 at) {
        eng::GameObject* go = matchscene::AddMachineObject(app, name, at);
        go->AddComponent<eng::BoxCollider>()->SetSize({0.6f, 1.0f, 0.6f});
        Machine* m = go->AddComponent<Machine>();
        Step();  // Start adds the trigger sphere
        return m;
    }

    // An AI hider standing at `at`: a solid capsule on layer "Player", tag "Player", paused so
    // that only what the test does to it happens.
    AiPlayer* AddAiHider(const std::string& name, eng::Vec3 at) {
        app.BeginBuild();
        // The capsule is what the weapon hits, the sphere what the rescuer meets.
        eng::GameObject* go = matchscene::AddHiderObject(app, name, at);
        auto* reach = go->AddComponent<eng::SphereCollider>();
        reach->SetCenter({0.0f, 1.0f, 0.0f});
        reach->SetRadius(1.2f);
        reach->SetTrigger(true);
        go->AddComponent<eng::Rigidbody>();
        go->AddComponent<AiInteractable>();
        AiPlayer* ai = go->AddComponent<AiPlayer>();
        app.EndBuild();
        ai->isPause = true;
        Step();
        return ai;
    }

    // A trigger box of `size` at `at`, on `layer`.
    eng::GameObject* AddTrigger(const std::string& name, eng::Vec3 at,
                                const char* layer = "Default") {
        auto* go = app.CreateObject(name);
        go->SetLayer(Layer(layer));
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->SetSize({1.0f, 2.0f, 1.0f});
        box->SetCenter({0.0f, 1.0f, 0.0f});
        box->SetTrigger(true);
        return go;
    }

    // Gives the player an animation controller with every parameter the controller writes.
    eng::Animator* AddPlayerAnimator() {
        auto controller = std::make_shared<eng::AnimatorController>();
        controller->AddFloat("Speed").AddFloat("MotionSpeed");
        controller->AddBool("Grounded", true).AddBool("Jump").AddBool("FreeFall");
        controller->AddBool("Repair").AddBool("Hurt").AddBool("Death").AddBool("Heal");
        controller->AddTrigger("Camera");
        controller->AddState("Idle", 1.0f, true).AddState("Attack", 0.8f);
        auto* animator = player->AddComponent<eng::Animator>();
        animator->controller = controller;
        return animator;
    }
};

}  // namespace chartest
