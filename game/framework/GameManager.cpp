#include "game/framework/GameManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/ui/Text.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/ai/hunter/fsm/Enemy.h"
#include "game/data/PlayerData.h"
#include "game/framework/SoundManager.h"
#include "game/match/GamePanel.h"
#include "game/match/GameSys.h"
#include "game/match/PlayerStatusPanel.h"
#include "game/match/SettlePanel.h"

void GameManager::Awake() {
    // The base call publishes Instance and keeps the object across scene loads; without it
    // Instance would stay null.
    SingletonMono<GameManager>::Awake();
    playerData = gameObject()->GetComponent<PlayerData>();
    if (playerData) {
        playerData->GetData();
    } else {
        LOG_ERROR("GameManager: no PlayerData on {}", gameObject()->name());
    }
    currentHideIndex = 0;
    currentHunterIndex = 4;
}

void GameManager::FindGameSys() {
    eng::GameObject* g = gameObject()->app().Find("GameSys");
    // A missing object empties the reference instead of leaving the previous one in place.
    gameSys = g ? g->GetComponent<GameSys>() : nullptr;
}

void GameManager::ShowMissonTips(std::string_view tipsMessage) {
    eng::Trace::Emit("tip").Str("text", tipsMessage);
    if (!tipsText) return;
    eng::Transform* box = tipsText->transform().parent();
    if (box) box->gameObject()->SetActive(true);
    tipsText->text = tipsMessage;
    if (box) box->SetAsLastSibling();
    CancelInvoke("HideMissonTips");
    Invoke("HideMissonTips", 3.0f, [this] { HideMissonTips(); });
}

void GameManager::HideMissonTips() {
    if (!tipsText) return;
    if (eng::Transform* box = tipsText->transform().parent()) box->gameObject()->SetActive(false);
}

void GameManager::StopGame() {
    // Falls back to the static instance when FindGameSys has not filled the reference or it has
    // emptied.
    GameSys* gs = gameSys ? gameSys.get() : GameSys::Instance;
    // A match that has ended already (settled, given up) is not settled again by a late ending.
    if (gs && gs->IsOver()) return;
    if (gs && gs->playerUI) gs->playerUI->SetActive(false);
    if (gamePanel) gamePanel->SetWndState(false);
    if (playerStatusPanel) playerStatusPanel->SetWndState(false);
    if (settlePanel) settlePanel->SetWndState(true);
    if (EnemyAI::Instance) EnemyAI::Instance->gameObject()->SetActive(false);
    if (Enemy::Instance) Enemy::Instance->gameObject()->SetActive(false);
    if (GameSys::Instance) GameSys::Instance->EndAI();
    LOG_INFO("打开面板");
    if (SoundManager::instance) {
        SoundManager::instance->StopOtherMusic();
        SoundManager::instance->StopOther1Music();
    }
}

void GameManager::DestroyObj() {
    gameObject()->app().Destroy(gameObject());
}
