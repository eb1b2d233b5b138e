#include "game/match/GameSys.h"

#include <algorithm>
#include <functional>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/Text.h"
#include "game/ai/hiders/AiPlayer.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/ai/hunter/fsm/Enemy.h"
#include "game/character/CharacterManager.h"
#include "game/character/Machine.h"
#include "game/character/ThirdPersonController.h"
#include "game/framework/EventListener.h"
#include "game/framework/GameManager.h"
#include "game/framework/PathData.h"
#include "game/framework/SoundManager.h"
#include "game/framework/SoundName.h"
#include "game/match/GamePanel.h"
#include "game/match/PlayerStatusPanel.h"
#include "game/match/RepairPanel.h"

namespace {

bool HumanHides() {
    return !GameManager::Instance || GameManager::Instance->isHidden;
}

void Tip(std::string_view text) {
    if (GameManager::Instance) GameManager::Instance->ShowMissonTips(text);
}

void Effect(const std::string& name, float volume) {
    if (SoundManager::instance) SoundManager::instance->PlayEffect(name, volume);
}

void Music(const std::string& name) {
    if (SoundManager::instance) SoundManager::instance->PlayBgMusic(name, 1.0f);
}

// The heartbeat on the second other channel.
void Heartbeat(bool on) {
    if (!SoundManager::instance) return;
    if (on) {
        SoundManager::instance->PlayOther1Music(SoundName::heart, 1.0f);
    } else {
        SoundManager::instance->StopOther1Music();
    }
}

void InitHunter() {
    if (EnemyAI::Instance) EnemyAI::Instance->InitEnemy();
}

void PauseHunter(bool pause) {
    if (!EnemyAI::Instance) return;
    EnemyAI::Instance->isPause = pause;
    if (EnemyAI::Instance->agent) EnemyAI::Instance->agent->SetIsStopped(pause);
}

void SetShown(eng::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Every active transform under `t` at any depth, in hierarchy order, without `t` itself.
void CollectActive(eng::Transform* t, std::vector<eng::Transform*>& out) {
    for (eng::Transform* c : t->children()) {
        if (!c->gameObject()->activeInHierarchy()) continue;
        out.push_back(c);
        CollectActive(c, out);
    }
}

}  // namespace

void GameSys::Awake() {
    Instance = this;

    // The machines: every active one under "Machine", depth first. Their order pairs them with
    // the patrol points and with the arrival points of machinesTransList.
    machines.clear();
    machinesList.clear();
    machinesTrans.clear();
    if (eng::GameObject* root = gameObject()->app().Find("Machine")) {
        for (Machine* m : root->GetComponentsInChildren<Machine>()) {
            if (!m->enabled()) continue;
            machines.push_back(m);
            machinesList.push_back(m);
            machinesTrans.push_back(&m->transform());
        }
    }
    pathList.clear();
    if (pathTrans) CollectActive(pathTrans, pathList);

    if (repairPanel) repairPanel->SetWndState(false);
}

void GameSys::Start() {
    SystemManager::Start();
    LOG_INFO("gamesys{}", gameObject()->name());
    SetShown(endPoint, false);
    if (HumanHides()) {
        eng::GameObject* hunter = gameObject()->app().Find("Enemy");
        enemy = hunter ? hunter->GetComponent<Enemy>() : nullptr;
    }
    if (HumanHides() && CharacterManager::Instance)
        CharacterManager::Instance->ShowCharacterModel();
}

void GameSys::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameSys::EndCG() {
    LOG_INFO("EndCG");
    if (GameManager* gm = GameManager::Instance) {
        // Opening the HUD registers it here and shows the guide (IsFirstGame).
        if (gm->gamePanel) gm->gamePanel->SetWndState(true);
        if (gm->playerStatusPanel) gm->playerStatusPanel->SetWndState(true);
    }
    SetShown(tranferBg, false);
    SetShown(playerUI, true);

    CharacterManager* cm = CharacterManager::Instance;
    if (HumanHides()) {
        if (player && startPosition) {
            player->transform().SetPosition(startPosition->transform().position());
        }
        if (cm) SetShown(cm->attack_btn, false);
    } else {
        if (player && hunterPosition) {
            player->transform().SetPosition(hunterPosition->transform().position());
        }
        if (cm) {
            cm->ShowCharacterModel();
            SetShown(cm->change_btn, false);
        }
    }
    SetShown(startScene, false);
    SetShown(timeline, false);
}

void GameSys::IsFirstGame() {
    // The guide is shown every match; the keys only record that the role has been played.
    eng::Preferences& prefs = gameObject()->app().prefs();
    const std::string key = HumanHides() ? "FirstHidder" : "FirstHunter";
    if (prefs.GetInt(key, 0) != 1) prefs.SetInt(key, 1);

    StartSequence("CountDownA", CountDownA());

    GamePanel* hud = gamePanel;
    if (!hud && GameManager::Instance) hud = GameManager::Instance->gamePanel;
    if (hud && hud->guidePanel) {
        eng::Transform& guide = hud->guidePanel->transform();
        // Child 0 is the hider's page, child 1 the hunter's; the rest (buttons) stay as set.
        const int page = HumanHides() ? 0 : 1;
        for (int i = 0; i < std::min(guide.childCount(), 2); ++i) {
            guide.GetChild(i)->gameObject()->SetActive(i == page);
        }
        hud->guidePanel->SetActive(true);
    }
}

void GameSys::IntoGame() {
    SetShown(playerGo, true);
    Invoke("InvokeGame", 3.0f, [this] { InvokeGame(); });
    StartSequence("CountDown", CountDown());

    if (HumanHides()) {
        InitHunter();
        if (CharacterManager::Instance) CharacterManager::Instance->changeNum = 3;
    } else {
        // A human hunter plays without the AI one (of either kind).
        if (EnemyAI::Instance) EnemyAI::Instance->gameObject()->SetActive(false);
        if (Enemy::Instance) Enemy::Instance->gameObject()->SetActive(false);
    }

    Tip("做好准备");
    Effect(SoundName::text, 0.7f);
    Music(SoundName::gameBgm);
}

void GameSys::InvokeGame() {
    startGame = true;
    LOG_INFO("===StartGame===");
    eng::Trace::Emit("play_start");
    GamePanel* hud = GameManager::Instance ? GameManager::Instance->gamePanel : gamePanel;
    if (hud) hud->CountDown(true);
    Effect(SoundName::readyStart, 0.7f);
    StartAI();
}

void GameSys::StartAI() {
    for (eng::Transform* t : aiPlayers) {
        if (!t) continue;
        if (AiPlayer* ai = t->gameObject()->GetComponent<AiPlayer>()) ai->StartAI();
    }
}

void GameSys::PauseAI() {
    for (eng::Transform* t : aiPlayers) {
        if (!t) continue;
        AiPlayer* ai = t->gameObject()->GetComponent<AiPlayer>();
        if (!ai || !ai->agent) continue;
        ai->isPause = true;
        ai->agent->SetIsStopped(true);
    }
    // A human hunter's AI counterpart is switched off anyway.
    if (HumanHides()) PauseHunter(true);
}

void GameSys::ResumeAI() {
    for (eng::Transform* t : aiPlayers) {
        if (!t) continue;
        AiPlayer* ai = t->gameObject()->GetComponent<AiPlayer>();
        if (!ai || !ai->agent) continue;
        ai->isPause = false;
        ai->agent->SetIsStopped(false);
    }
    if (HumanHides()) PauseHunter(false);
}

void GameSys::EndAI() {
    for (eng::Transform* t : aiPlayers) {
        if (!t) continue;
        // A repairer leaves its machine: an object switched off sends no trigger exit, and the
        // machine would go on decoding for nobody.
        if (AiPlayer* ai = t->gameObject()->GetComponent<AiPlayer>(); ai && ai->currentMachine) {
            ai->currentMachine->StopRepair();
            ai->currentMachine = nullptr;
            ai->repair = false;
        }
        t->gameObject()->SetActive(false);
    }
    // The match is over (settlement or given up): an ending or the start of play still
    // pending must not reach the settlement or the clock afterwards.
    ended_ = true;
    CancelInvoke("InvokeGame");
    CancelInvoke("EndGameLostDelay");
    CancelInvoke("EndGameWinDelay");
}

void GameSys::GetRepairedMachine(Machine* machine) {
    if (ended_) return;
    addRepair = true;
    repairTotal += 1;
    if (repairTotal > 2) {
        if (repairTotal == 3) eng::Trace::Emit("gate_open");
        SetShown(endPoint, true);
        LOG_INFO("修理完毕,");
        return;
    }
    // Matched by name: the first listed machine of that name leaves, with its patrol point.
    if (machine) {
        const std::string& name = machine->gameObject()->name();
        for (size_t i = 0; i < machinesList.size(); ++i) {
            if (!machinesList[i] || machinesList[i]->gameObject()->name() != name) continue;
            if (i < pathList.size()) pathList.erase(pathList.begin() + static_cast<long>(i));
            machinesList.erase(machinesList.begin() + static_cast<long>(i));
            return;
        }
    }
    // A machine that was not collected leaves the lists as they are; the state-machine hunter
    // re-checks its machine target.
    if (eng::GameObject* hunter = gameObject()->app().Find("Enemy")) {
        if (Enemy* e = hunter->GetComponent<Enemy>()) e->DetectMachineUpdate();
    }
    LOG_INFO("修理完毕,");
}

void GameSys::AddRepairNum(int addNum) {
    if (ended_) return;
    repairNum += addNum;
    if (HumanHides()) {
        Tip(repairNum > 2 ? "已成功破译三台密码机+100,学校大门已打开" : "你成功破译一台密码机+100");
        Effect(SoundName::text, 0.7f);
        EventListener::Dispatch(PathData::Event_UpdateRepairNum, repairNum);
    } else if (repairNum > 2) {
        Tip("玩家已将密码机全部破译");
        Invoke("EndGameLostDelay", 3.0f, [this] { EndGameLostDelay(); });
    } else {
        Tip("玩家破译一台密码机，快去阻止");
        Effect(SoundName::text, 0.7f);
    }
}

void GameSys::AddKillNum(int addNum) {
    if (ended_) return;
    aiDeathNum += addNum;
    if (aiDeathNum > 3) {
        Tip("已成功阻止所有玩家破译+100,游戏胜利");
        Effect(SoundName::text, 0.7f);
        Invoke("EndGameWinDelay", 3.0f, [this] { EndGameWinDelay(); });
    } else {
        Tip("你已成功阻止一位玩家破译+100");
        Effect(SoundName::text, 0.7f);
    }
    EventListener::Dispatch(PathData::Event_UpdateRepairNum, aiDeathNum);
}

void GameSys::RemovePlayer(eng::Transform* removed) {
    if (!removed) return;
    const std::string& name = removed->gameObject()->name();
    auto it = std::find_if(aiPlayers.begin(), aiPlayers.end(),
                           [&](eng::Transform* t) { return t && t->gameObject()->name() == name; });
    if (it != aiPlayers.end()) aiPlayers.erase(it);
}

void GameSys::EndGame(bool isWin) {
    if (ended_) return;
    final = isWin;
    endReason = "clock";
    StopGame();
}

void GameSys::EndGameLostDelay() {
    if (ended_) return;
    final = false;
    endReason = "machines";
    StopGame();
}

void GameSys::EndGameWinDelay() {
    if (ended_) return;
    final = true;
    endReason = "eliminations";
    StopGame();
}

void GameSys::SetDangerView(bool isActive) {
    if (!HumanHides()) return;
    SetShown(dangerousView, isActive);
    if (isActive && !isShowDanger) {
        isShowDanger = true;
        Heartbeat(true);
    } else if (!isActive && isShowDanger) {
        isShowDanger = false;
        Heartbeat(false);
    }
}

void GameSys::StopCountDown() {
    GamePanel* hud = gamePanel;
    if (!hud && GameManager::Instance) hud = GameManager::Instance->gamePanel;
    if (hud) hud->CountDown(false);
}

void GameSys::SetCanMove(bool canMove) {
    CharacterManager* cm = CharacterManager::Instance;
    if (cm && cm->personController) cm->personController->canMove = canMove;
}

void GameSys::StopGame() {
    // The single exit of every ending: the settlement opens and reads `final`.
    if (GameManager::Instance) GameManager::Instance->StopGame();
}

eng::Sequence GameSys::CountDownA() {
    // The character waits behind the guide; the number shows only once the count runs, so no
    // "3" stands frozen behind the guide page.
    SetCanMove(false);
    if (countText) countText->gameObject()->SetActive(false);
    co_await eng::Wait(1.0f);
}

eng::Sequence GameSys::CountDown() {
    SetCanMove(false);
    if (countText) {
        countText->gameObject()->SetActive(true);
        countText->text = std::to_string(countTime);
    }
    Effect(SoundName::countDown, 1.0f);
    while (countTime > 1) {
        co_await eng::Wait(1.0f);
        countTime -= 1;
        if (countText) countText->text = std::to_string(countTime);
        Effect(SoundName::countDown, 1.0f);
    }
    co_await eng::Wait(1.0f);
    if (countText) countText->gameObject()->SetActive(false);
    SetCanMove(true);
    Effect(SoundName::countDownEnd, 1.0f);
}
