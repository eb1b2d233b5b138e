/*
 * Applies the effects of the match's items, one method per item. Timed items switch their effect
 * on and schedule a matching End method through Invoke, while the others act at once.
 * `playerModel`, read in Start, tells the hider role from the hunter role and decides whom an item
 * serves; missing managers, controllers or panels make the affected step a no-op.
 */
#include "game/character/PropManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Outline.h"
#include "game/ai/hiders/AiPlayer.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/ai/hunter/fsm/Enemy.h"
#include "game/character/CharacterManager.h"
#include "game/character/ThirdPersonController.h"
#include "game/framework/GameManager.h"
#include "game/match/GameSys.h"
#include "game/match/PlayerStatusPanel.h"

PropManager* PropManager::Instance = nullptr;

namespace {

ThirdPersonController* Controller() {
    // The character manager's controller comes first; the controller's own singleton is the
    // fallback.
    if (CharacterManager* cm = CharacterManager::Instance; cm && cm->personController) {
        return cm->personController;
    }
    return ThirdPersonController::Instance;
}

// The AI hunter of the match, when it is in play (a human hunter's match has it switched off).
EnemyAI* LiveHunterAI() {
    EnemyAI* enemy = EnemyAI::Instance;
    return enemy && enemy->gameObject()->activeInHierarchy() ? enemy : nullptr;
}

void SetOutline(eng::Outline* outline, bool on) {
    if (outline) outline->SetEnabled(on);
}

}  // namespace

void PropManager::Awake() {
    Instance = this;
}

void PropManager::Start() {
    // The role is read once, so a later change of `isHidden` does not reach this object. Without a
    // GameManager it counts as the hunter role.
    playerModel = GameManager::Instance && GameManager::Instance->isHidden;
}

void PropManager::OnDestroy() {
    // The check keeps a newer manager registered when an older one is destroyed after it.
    if (Instance == this) Instance = nullptr;
}

PlayerStatusPanel* PropManager::StatusPanel() const {
    // A panel set on this object wins over the one the GameManager holds.
    if (playerStatusPanel) return playerStatusPanel;
    return GameManager::Instance ? GameManager::Instance->playerStatusPanel : nullptr;
}

void PropManager::BloodBag() {
    if (!playerModel) return;
    // The life value and the panel are raised separately and must stay in step; in the hunter role
    // neither changes.
    if (CharacterManager::Instance) CharacterManager::Instance->lifeValue += 1;
    if (PlayerStatusPanel* panel = StatusPanel()) panel->AddBlood();
}

void PropManager::SpeedShoes() {
    // Cancelling the pending end gives a second pair its full duration; otherwise the first pair's
    // timer would end it early.
    CancelInvoke("EndSpeedShoes");
    if (ThirdPersonController* tpc = Controller()) tpc->MoveSpeed = kSpeedShoesSpeed;
    Invoke("EndSpeedShoes", kSpeedShoesSeconds, [this] { EndSpeedShoes(); });
}

void PropManager::EndSpeedShoes() {
    if (ThirdPersonController* tpc = Controller()) {
        // The speed goes to a fixed constant, not to whatever it was before the shoes.
        tpc->MoveSpeed = kSpeedAfterShoes;
        tpc->sprintProp = false;
    }
}

void PropManager::SetPowderOutlines(bool on) {
    // Each role sees the other side: a hider outlines the hunter, a hunter outlines the AI hiders
    // listed in GameSys.
    if (playerModel) {
        // The hunter's outline lies on its object or on one of its parts.
        if (EnemyAI* enemy = EnemyAI::Instance) {
            SetOutline(enemy->gameObject()->GetComponentInChildren<eng::Outline>(true), on);
        }
        return;
    }
    if (!GameSys::Instance) return;
    for (eng::Transform* t : GameSys::Instance->aiPlayers) {
        if (!t) continue;
        // Entries without an AiPlayer component are passed over.
        if (AiPlayer* ai = t->gameObject()->GetComponent<AiPlayer>()) SetOutline(ai->outline, on);
    }
}

void PropManager::PerspectivePowder() {
    SetPowderOutlines(true);
    Invoke("EndPerspectivePowder", kPowderSeconds, [this] { EndPerspectivePowder(); });
}

void PropManager::EndPerspectivePowder() {
    SetPowderOutlines(false);
}

void PropManager::FlashCamera() {
    if (ThirdPersonController* tpc = Controller()) tpc->Camera();
    if (EnemyAI* enemy = LiveHunterAI()) enemy->Dazzy();
    // The state-machine hunter, where the match has it, is dazzled the same way.
    if (Enemy* fsmHunter = Enemy::Instance;
        fsmHunter && fsmHunter->gameObject()->activeInHierarchy()) {
        fsmHunter->Dazzy();
    }
    Invoke("EndFlashCamera", kFlashSeconds, [this] { EndFlashCamera(); });
}

void PropManager::EndFlashCamera() {}

void PropManager::ITill() {
    // Machine::Update reads this flag every frame, so a repair already running changes speed at
    // once, both here and when the pill ends.
    if (CharacterManager::Instance) CharacterManager::Instance->iTill = true;
    Invoke("EndITill", kPillSeconds, [this] { EndITill(); });
}

void PropManager::EndITill() {
    if (CharacterManager::Instance) CharacterManager::Instance->iTill = false;
}

void PropManager::InvisibleClothes() {
    LOG_INFO("隐身");
    if (CharacterManager::Instance) CharacterManager::Instance->Invisible();
}

void PropManager::Revive() {
    if (!playerModel) return;
    if (PlayerStatusPanel* panel = StatusPanel()) panel->Revive();
}
