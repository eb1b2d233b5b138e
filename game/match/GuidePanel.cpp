/*
 * Connects the guide page to the match: its close button hands control to GameSys, and each
 * opening schedules one advert request.
 */
#include "game/match/GuidePanel.h"

#include "engine/core/GameObject.h"
#include "game/adverts/ADManager.h"
#include "game/match/GameSys.h"

void GuidePanel::OnEnable() {
    Invoke("showInsert", 0.8f, [] {
        if (ADManager::_instance) ADManager::_instance->showInsert();
    });
}

void GuidePanel::OnBtnClick(eng::GameObject* go) {
    if (!go || go->name() != "cancel_btn") return;
    SetWndState(false);
    if (GameSys::Instance) GameSys::Instance->IntoGame();
}
