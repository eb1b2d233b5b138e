#include "game/character/AiInteractable.h"

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/hiders/AiPlayer.h"
#include "game/ai/hiders/AiPlayerState.h"
#include "game/character/CharacterManager.h"
#include "game/framework/EventListener.h"
#include "game/framework/GameManager.h"
#include "game/framework/PathData.h"
#include "game/match/CurePanel.h"

namespace {

void SetAgentSpeed(AiPlayer* ai, float speed) {
    if (!ai) return;
    eng::NavMeshAgent* agent =
        ai->agent ? ai->agent : ai->gameObject()->GetComponent<eng::NavMeshAgent>();
    if (agent) agent->speed = speed;
}

void ShowCurePanel(bool on) {
    CharacterManager* cm = CharacterManager::Instance;
    if (cm && cm->curePanel) cm->curePanel->gameObject()->SetActive(on);
}

}  // namespace

void AiInteractable::Start() {
    Interactable::Start();
    aiplayer = gameObject()->GetComponent<AiPlayer>();
    cureTimer = 0.0f;
    revivedTip_.reserve(64);
}

void AiInteractable::Interact() {
    LOG_INFO("治疗===");
    Interactable::Interact();
    SetAgentSpeed(aiplayer, 0.0f);
    // The downed team-mate turns to face its rescuer.
    CharacterManager* cm = CharacterManager::Instance;
    if (aiplayer && cm && cm->body) {
        eng::Transform& t = aiplayer->transform();
        eng::Vec3 to = cm->body->transform().position() - t.position();
        to.y = 0.0f;
        // Flattening y keeps the body upright, and the length test skips a rescuer standing right
        // on or above the hider, where no direction is left to look along.
        if (to.SqrLength() > 1e-8f) t.SetRotation(eng::Quat::LookRotation(to));
    }
    // A second press during a running cure keeps its cureTimer and adds no second start to the
    // trace.
    if (!isCuring) eng::Trace::Emit("rescue_start").Str("who", gameObject()->name());
    isCuring = true;
    ShowCurePanel(true);
}

void AiInteractable::Update() {
    Interactable::Update();
    if (!isCuring || cureTimer > cureTime) return;
    cureTimer += eng::Time::deltaTime();
    if (cureTimer >= cureTime) {
        eng::Trace::Emit("rescue_end").Str("who", gameObject()->name()).Bool("finished", true);
        isCuring = false;
        // isDying must be false by the time ExitHeal below calls back into exitInteract, which
        // would otherwise take this for a broken-off cure and put the revived hider down again.
        if (aiplayer) aiplayer->isDying = false;
        CureOver(aiplayer);
        if (CharacterManager::Instance) CharacterManager::Instance->ExitHeal();
    }
}

void AiInteractable::CureOver(AiPlayer* ai) {
    if (ai) {
        ai->isDying = false;
        eng::Animator* animator =
            ai->animator ? ai->animator : ai->gameObject()->GetComponent<eng::Animator>();
        if (animator) animator->SetBool("Death", false);
        SetAgentSpeed(ai, 4.0f);
        ai->hpValue = 3;
        ai->SetAIState(AiPlayerState::Search);
    }
    EventListener::Dispatch(PathData::Event_UpdatePlayerStatus, gameObject()->name());
    isCuring = false;
    ShowCurePanel(false);
    cureTimer = 0.0f;
    Interactable::exitInteract();
    if (ai) {
        const std::string& name = ai->body ? ai->body->name() : ai->gameObject()->name();
        revivedTip_.assign(name).append("已复活!!!");
        if (GameManager::Instance) GameManager::Instance->ShowMissonTips(revivedTip_);
        eng::Trace::Emit("revived").Str("who", ai->gameObject()->name());
    }
}

void AiInteractable::exitInteract() {
    LOG_INFO("离开===");
    if (aiplayer && aiplayer->isDying) {
        if (isCuring) {
            eng::Trace::Emit("rescue_end").Str("who", gameObject()->name()).Bool("finished", false);
        }
        aiplayer->SetAIState(AiPlayerState::Dying);
        // Then on as a downed hider does, crawling in Search (Dying has no per-frame logic: a
        // hider left there would lie frozen for the rest of the match).
        aiplayer->SetAIState(AiPlayerState::RunAway);
        isCuring = false;
        ShowCurePanel(false);
        cureTimer = 0.0f;
    }
}
