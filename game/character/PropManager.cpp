#include "game/character/PropManager.h"

#include "game/framework/GameManager.h"
#include "game/match/PlayerStatusPanel.h"

PropManager* PropManager::Instance = nullptr;

void PropManager::Awake() {
    Instance = this;
}

void PropManager::Start() {
    playerModel = GameManager::Instance && GameManager::Instance->isHidden;
}

void PropManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PropManager::Revive() {
    if (!playerModel) return;
    PlayerStatusPanel* panel = playerStatusPanel;
    if (!panel && GameManager::Instance) panel = GameManager::Instance->playerStatusPanel;
    if (panel) panel->Revive();
}
