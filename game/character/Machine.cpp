#include "game/character/Machine.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/render/Outline.h"
#include "game/ai/hiders/AiPlayer.h"
#include "game/ai/hiders/fsm/AIPlayer.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/character/CharacterManager.h"
#include "game/character/ThirdPersonController.h"
#include "game/match/GameSys.h"

void Machine::Start() {
    Interactable::Start();
    checkCollider = gameObject()->AddComponent<eng::SphereCollider>();
    checkCollider->SetRadius(1.0f);
    checkCollider->SetCenter(eng::Vec3{0.0f, 0.0f, 0.0f});
    checkCollider->SetTrigger(true);
    checkCollider->MarkShapeDirty();
    outlinable = gameObject()->GetComponent<eng::Outline>();
}

void Machine::StartRepair(eng::GameObject* repairer) {
    LOG_INFO("StartRepair");
    repairPlayer = repairer;
    isStart = true;
    isRepaired = true;
    // The hunter AI hears the machine and runs to the repairer.
    if (EnemyAI::Instance) EnemyAI::Instance->hasPlayerInRepair = true;
}

void Machine::StopRepair() {
    LOG_INFO("StopRepair");
    repairPlayer = nullptr;
    isStart = false;
}

void Machine::Update() {
    Interactable::Update();
    if (!isStart) return;
    // Nothing is decoded once the match has ended.
    if (GameSys::Instance && GameSys::Instance->IsOver()) return;
    LOG_DEBUG("===维修中===");

    if (repairTimer <= repairTime) {
        // The intelligence pill speeds every machine, whoever repairs it.
        const bool pill = CharacterManager::Instance && CharacterManager::Instance->iTill;
        repairSpeed = pill ? 1.0f : 0.5f;
        repairTimer += eng::Time::deltaTime() * repairSpeed;
    }
    if (repairTimer <= repairTime) return;

    // Decoded: the repairer is released.
    if (eng::GameObject* repairer = repairPlayer) {
        decodedBy_ = repairer->GetComponent<AiPlayer>() || repairer->GetComponent<AIPlayer>()
                         ? "ai"
                         : "human";
        if (auto* human = repairer->GetComponent<ThirdPersonController>()) {
            human->OutMachine();
            repairPlayer = nullptr;
        } else if (auto* ai = repairer->GetComponent<AiPlayer>()) {
            ai->StopRepair();
        }
    }
    // The human hider still at its repair here after a team-mate took the machine over is
    // released too: the trigger is switched off below, so no exit would ever end that repair.
    if (CharacterManager* cm = CharacterManager::Instance;
        cm && cm->repair && cm->currentMachine == this && cm->personController) {
        cm->personController->OutMachine();
    }
    if (!RepairComplete) Complete();
    // A decoded machine has nothing left to repair, even when the release above stopped a
    // different machine (an AI hider stops the first machine within its reach).
    if (isStart) StopRepair();
}

void Machine::Complete() {
    GameSys* sys = GameSys::Instance;
    if (sys) sys->GetRepairedMachine(this);
    LOG_INFO("维修完毕");
    RepairComplete = true;
    if (checkCollider) checkCollider->SetEnabled(false);
    if (outlinable) outlinable->SetEnabled(false);
    if (sys) sys->AddRepairNum(1);
    eng::Trace::Emit("machine_decoded")
        .Str("machine", gameObject()->name())
        .Int("repairNum", sys ? sys->repairNum : 0)
        .Str("by", decodedBy_);
}
