#include "game/match/GamePanel.h"

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/adverts/ADManager.h"
#include "game/framework/EventListener.h"
#include "game/framework/GameManager.h"
#include "game/framework/PathData.h"
#include "game/match/GameSys.h"

namespace {

// The hider's second task line, made once so that a count update in play builds no string.
const std::string kEscapeLine = "逃出学校大门";

void ShowInsert() {
    if (ADManager::_instance) ADManager::_instance->showInsert();
}

// The text of task line `line` (each line holds its text as child 1).
eng::ui::Text* TaskText(eng::GameObject* block, int line) {
    if (!block || block->transform().childCount() <= line) return nullptr;
    eng::Transform* row = block->transform().GetChild(line);
    if (row->childCount() < 2) return nullptr;
    return row->GetChild(1)->gameObject()->GetComponent<eng::ui::Text>();
}

std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

void GamePanel::OnEnable() {
    gameSys = GameSys::Instance;
    if (gameSys) {
        gameSys->gamePanel = this;
        gameSys->IsFirstGame();
    }
    for (eng::GameObject* icon : repairMachie) {
        if (icon) icon->SetActive(false);
    }
    SetText(timeMin, "10");
    SetText(timeSce, "00");
    repairIndex = 0;
    InitTaskInfo(0);
}

void GamePanel::Start() {
    WindowManager::Start();
    gamePanel = this;
    taskListener_ = EventListener::On<int>(PathData::Event_UpdateRepairNum,
                                           [this](int count) { InitTaskInfo(count); });
    subscribed_ = true;
}

void GamePanel::OnDestroy() {
    // The HUD lives for the whole run; only a torn-down application gets here, and then the
    // bus must not keep calling into a freed panel.
    if (subscribed_) {
        EventListener::Off<int>(PathData::Event_UpdateRepairNum, taskListener_);
        subscribed_ = false;
    }
}

void GamePanel::FixedUpdate() {
    ListenStatus();
}

void GamePanel::ListenStatus() {
    if (!gameSys || !gameSys->addRepair) return;
    gameSys->addRepair = false;
    if (repairIndex <= 4 && repairIndex < static_cast<int>(repairMachie.size())) {
        if (eng::GameObject* icon = repairMachie[static_cast<size_t>(repairIndex)]) {
            icon->SetActive(true);
        }
        repairIndex += 1;
    }
}

void GamePanel::CountDown(bool start) {
    isStart = start;
    // One clock at a time: a second start must not make it tick twice as fast.
    StopSequence("Clock");
    if (isStart) StartSequence("Clock", Clock());
}

eng::Sequence GamePanel::Clock() {
    while (isStart) {
        SetTime();
        if (!isStart) break;
        co_await eng::Wait(1.0f);
    }
}

void GamePanel::SetTime() {
    GameSys* gs = gameSys ? gameSys.get() : GameSys::Instance;
    if (!gs) return;
    gs->sce -= 1;
    if (gs->min == 10) {
        gs->min = 9;
        gs->sce = 59;
        SetText(timeMin, "09");
        SetText(timeSce, "59");
        return;
    }
    if (gs->sce >= 0) {
        SetText(timeSce, TwoDigits(gs->sce));
        return;
    }
    if (gs->min == 0) {
        // Time is up: the clock stops here, whatever the ending does with the panel.
        isStart = false;
        gs->EndGame(false);
        return;
    }
    gs->min -= 1;
    SetText(timeMin, "0" + std::to_string(gs->min));
    SetText(timeSce, "59");
    gs->sce = 59;
}

void GamePanel::InitTaskInfo(int count) {
    eng::ui::Text* first = TaskText(playerTaskUI, 0);
    const bool hider = !GameManager::Instance || GameManager::Instance->isHidden;
    eng::GameObject* secondLine = playerTaskUI && playerTaskUI->transform().childCount() > 1
                                      ? playerTaskUI->transform().GetChild(1)->gameObject()
                                      : nullptr;
    // The line is built in a buffer the panel keeps, so an update in play allocates nothing.
    auto countLine = [&](const char* head, const char* tail) -> const std::string& {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", count);
        taskLine_.assign(head).append(digits).append(tail);
        return taskLine_;
    };
    if (hider) {
        SetText(first, countLine("破译密码机（<color=#0EFF00>", "</color> / 3）"));
        // The panel serves every match: a hunter's match before this one hid the line.
        if (secondLine) secondLine->SetActive(true);
        SetText(TaskText(playerTaskUI, 1), kEscapeLine);
    } else {
        SetText(first, countLine("阻止玩家破译（<color=#0EFF00>", "</color> /4）"));
        if (secondLine) secondLine->SetActive(false);
    }
}

void GamePanel::SettingClick() {
    if (settingPanel) settingPanel->SetActive(true);
    GameSys* gs = gameSys ? gameSys.get() : GameSys::Instance;
    if (gs) {
        if (gs->playerUI) gs->playerUI->SetActive(false);
        gs->PauseAI();
    }
    Invoke("showInsert", 0.8f, [] { ShowInsert(); });
}
