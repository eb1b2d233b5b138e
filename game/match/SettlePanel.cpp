/*
 * Turns the result of a match into points and levels and saves them once. Opening the panel runs
 * InitInfo, which copies result and save into fields and starts ResultAni; that sequence counts
 * points into levelNum and ends in GetLevelPrg, where the total is banked below a level or carried
 * into ApplyLevelUp by a tween. Both ways end in Finish, whose saved_ flag guards the write.
 * OpenAwardPanel is the way out: it has CompleteNow do at once what is still pending, then shows
 * the reward or returns to the menu.
 */
#include "game/match/SettlePanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/adverts/ADManager.h"
#include "game/data/PlayerData.h"
#include "game/data/Saturating.h"
#include "game/framework/GameManager.h"
#include "game/framework/ResSvc.h"
#include "game/framework/SoundManager.h"
#include "game/framework/SoundName.h"
#include "game/match/GameSys.h"
#include "game/menus/AwardPanel.h"
#include "game/menus/MainPanel.h"

namespace {

// A win with two rows gives 900 + 2 * 100 = 1100 points, a loss with two rows 700.
constexpr int kWinPoints = 900;
constexpr int kLossPoints = 500;
constexpr int kRowPoints = 100;
constexpr int kLevelPoints = 1000;

bool HumanHides() {
    return !GameManager::Instance || GameManager::Instance->isHidden;
}

PlayerData* Save() {
    return GameManager::Instance ? GameManager::Instance->playerData : nullptr;
}

void SetNumber(eng::ui::Text* text, int n) {
    if (text) text->text = std::to_string(n);
}

void SetFill(eng::ui::Image* image, float fill) {
    if (image) image->SetFillAmount(fill);
}

}  // namespace

float SettlePanel::PrgFill(int progress) {
    // Hundredths of a level, a half going to the even neighbour (125 -> 0.12, 135 -> 0.14).
    const int p = std::max(progress, 0);
    int hundredths = p / 10;
    const int rest = p % 10;
    // 135 splits into 13 and rest 5, and the odd 13 goes up to 14; 125 stays at the even 12; 126
    // goes up to 13 because its rest is above 5.
    if (rest > 5 || (rest == 5 && hundredths % 2 == 1)) hundredths += 1;
    return static_cast<float>(hundredths) / 100.0f;
}

void SettlePanel::Start() {
    WindowManager::Start();
    settlePanel = this;
}

void SettlePanel::OnEnable() {
    InitInfo();
    Invoke("showInsert", 0.8f, [] {
        if (ADManager::_instance) ADManager::_instance->showInsert();
    });
}

void SettlePanel::InitInfo() {
    gameSys = GameManager::Instance ? GameManager::Instance->gameSys.get() : nullptr;
    if (!gameSys) gameSys = GameSys::Instance;
    levelNum = 0;
    // A panel reopened for the next match must start uncounted and unsaved, and an old level-up
    // tween must not bank the previous total.
    progressBegun_ = false;
    saved_ = false;
    progressTween_.Kill();
    // Copied so that the settlement can still count after the match's objects are gone.
    won_ = gameSys ? gameSys->final : false;
    hiderCount_ = gameSys ? gameSys->repairNum : 0;
    kills_ = gameSys ? gameSys->aiDeathNum : 0;
    if (gameSys) {
        // The settlement opens once per match: the first ending to reach it is the one kept.
        eng::Trace::Emit("match_end").Bool("final", won_).Str("reason", gameSys->endReason);
    }

    if (PlayerData* pd = Save()) {
        // Counting works on these copies; the save itself changes in SaveData.
        levelData = pd->level;
        levelPrgData = pd->levelPrg;
    }
    SetNumber(textLevelPrg, levelPrgData);
    if (levelPrg) eng::ui::KillTweens(levelPrg);
    SetFill(levelPrg, PrgFill(levelPrgData));
    SetNumber(textLevel, levelData);
    SetNumber(nextLevel, SaturatingAdd(levelData, 1));

    if (resultFinal) {
        eng::ui::KillTweens(&resultFinal->transform());
        resultFinal->transform().SetLocalScale(eng::Vec3::Zero());
    }
    const bool hider = HumanHides();
    if (aiPlayer) aiPlayer->SetActive(hider);
    AddLevel = false;
    if (youxishengli) youxishengli->SetActive(false);
    if (youxishibai) youxishibai->SetActive(false);

    if (textReason) {
        // A win, or an ending LossReason has no sentence for, such as "give_up", gives an empty
        // string and hides the text.
        const std::string why = won_ || !gameSys ? "" : LossReason(gameSys->endReason, hider);
        textReason->text = why;
        textReason->gameObject()->SetActive(!why.empty());
    }

    for (eng::GameObject* row : resultMachine) {
        if (!row) continue;
        row->SetActive(false);
        if (row->transform().childCount() > 0) {
            auto* text = row->transform().GetChild(0)->gameObject()->GetComponent<eng::ui::Text>();
            if (text) text->text = hider ? "破译一台密码机" : "成功阻止一位玩家";
        }
    }

    if (resultFinal) {
        const size_t banner = won_ ? 0 : 1;
        if (banner < imageFinal.size()) resultFinal->sprite = imageFinal[banner];
        eng::ui::ScaleTo(&resultFinal->transform(), eng::Vec3::One(), 0.8f);
    }
    StartSequence("ResultAni", ResultAni(hiderCount_));

    if (playerHead && GameManager::Instance) {
        const int id = hider ? GameManager::Instance->currentHideIndex
                             : GameManager::Instance->currentHunterIndex;
        const auto& avatars = GameManager::Instance->touxiangList;
        // An id outside the list leaves the picture unchanged.
        if (id >= 0 && id < static_cast<int>(avatars.size())) {
            playerHead->sprite = avatars[static_cast<size_t>(id)];
        }
    }
}

std::string SettlePanel::LossReason(const std::string& endReason, bool hider) {
    if (endReason == "clock")
        return hider ? "时间到了，你没能逃出学校" : "时间到了，还有躲藏者没被抓到";
    if (endReason == "knocked_out") return "你被击倒后没能及时挣脱";
    if (endReason == "machines") return "躲藏者破译了三台密码机";
    if (endReason == "gate") return "躲藏者从学校大门逃走了";
    if (endReason == "eliminations") return "躲藏者全部被淘汰了";
    return "";
}

int SettlePanel::RowCount(int hiderCount) const {
    if (HumanHides()) return hiderCount;
    // The hunter's rows follow the match while it still exists.
    return GameSys::Instance ? GameSys::Instance->aiDeathNum : kills_;
}

void SettlePanel::ShowRow(int index) {
    // Rows beyond the list are not shown, but the callers have added their points already.
    if (index >= 0 && index < static_cast<int>(resultMachine.size())) {
        if (eng::GameObject* row = resultMachine[static_cast<size_t>(index)]) row->SetActive(true);
    }
}

eng::Sequence SettlePanel::ResultAni(int count) {
    if (won_) {
        if (youxishengli) youxishengli->SetActive(true);
        levelNum += kWinPoints;
    } else {
        if (youxishibai) youxishibai->SetActive(true);
        levelNum += kLossPoints;
    }
    co_await eng::Wait(0.3f);
    // RowCount is asked again on each pass, so an elimination that arrives while a hunter's rows
    // appear still gets its row and points.
    for (int i = 0; i < RowCount(count); ++i) {
        levelNum += kRowPoints;
        ShowRow(i);
        co_await eng::Wait(0.3f);
    }
    co_await eng::Wait(0.3f);
    GetLevelPrg();
}

void SettlePanel::GetLevelPrg() {
    // From here on levelNum is final, and CompleteNow must not count the rows a second time.
    progressBegun_ = true;
    const int total = SaturatingAdd(levelPrgData, levelNum);
    // Starting from 600, a win with two rows makes 1700: ApplyLevelUp adds one level and keeps
    // 700. Starting from 100, a loss with two rows makes 800, which is banked here.
    if (BankBelowLevel(total, true)) return;
    // The bar fills up first; the level is gained and saved when it is full. The tween lives
    // on this panel, which lasts the whole run, so the save happens even if the bar's image
    // is missing or the panel is closed meanwhile.
    pendingTotal_ = total;
    const float from = levelPrg ? levelPrg->fillAmount() : 0.0f;
    eng::Ref<eng::ui::Image> bar(levelPrg);
    progressTween_ = eng::ui::TweenFloat(this, from, 1.0f, 1.0f, [bar](float v) {
                         if (bar) bar->SetFillAmount(v);
                     }).OnComplete([this] { ApplyLevelUp(); });
}

bool SettlePanel::BankBelowLevel(int total, bool animate) {
    // Exactly 1000 points make a level.
    if (total >= kLevelPoints) return false;
    levelPrgData = total;
    if (animate && levelPrg) {
        eng::ui::FillTo(levelPrg, PrgFill(total), 1.0f);
    } else {
        SetFill(levelPrg, PrgFill(total));
    }
    SetNumber(textLevelPrg, total);
    Finish();
    return true;
}

void SettlePanel::ApplyLevelUp() {
    // The tween's end and CompleteNow can both lead here; the flag keeps the level from being
    // gained twice.
    if (saved_) return;
    AddLevel = true;
    levelPrgData = pendingTotal_ - kLevelPoints;
    LOG_INFO("levelPrgData{}", levelPrgData);
    levelData = SaturatingAdd(levelData, 1);
    SetFill(levelPrg, 0.0f);
    // nextLevel still shows the old level plus one, so its text moves over before it is raised.
    if (textLevel && nextLevel) textLevel->text = nextLevel->text;
    SetNumber(nextLevel, SaturatingAdd(levelData, 1));
    SetNumber(textLevelPrg, levelPrgData);
    if (levelPrg) eng::ui::FillTo(levelPrg, PrgFill(levelPrgData), 1.0f);
    Finish();
}

void SettlePanel::CompleteNow() {
    // Sequence and tween are stopped first, or they would go on counting into levelNum while it is
    // rebuilt.
    StopSequence("ResultAni");
    progressTween_.Kill();
    // If counting had already reached GetLevelPrg without saving, a level-up is pending and
    // pendingTotal_ holds its total, so this block is skipped.
    if (!progressBegun_) {
        // Count what the sequence had still to count: the result and every row.
        levelNum = won_ ? kWinPoints : kLossPoints;
        if (won_ && youxishengli) youxishengli->SetActive(true);
        if (!won_ && youxishibai) youxishibai->SetActive(true);
        const int rows = RowCount(hiderCount_);
        for (int i = 0; i < rows; ++i) {
            levelNum += kRowPoints;
            ShowRow(i);
        }
        const int total = SaturatingAdd(levelPrgData, levelNum);
        if (BankBelowLevel(total, false)) return;
        pendingTotal_ = total;
    }
    ApplyLevelUp();
    // ApplyLevelUp has just started a fill animation; it is dropped and the bar set to its final
    // value, since the count is to end now.
    if (levelPrg) eng::ui::KillTweens(levelPrg);
    SetFill(levelPrg, PrgFill(levelPrgData));
}

void SettlePanel::Finish() {
    if (saved_) return;
    saved_ = true;
    SaveData();
    eng::Trace::Emit("settlement")
        .Int("points", levelNum)
        .Int("level", levelData)
        .Int("levelPrg", levelPrgData);
}

void SettlePanel::SaveData() {
    PlayerData* pd = Save();
    if (!pd) return;
    LOG_INFO("GameManager.Instance.playerData.levelPrg:{}", pd->levelPrg);
    pd->levelPrg = levelPrgData;
    pd->level = levelData;
    LOG_INFO("GameManager.Instance.playerData.levelPrg:{}", pd->levelPrg);
    pd->SaveData();
}

void SettlePanel::OpenAwardPanel() {
    // An early confirm would end the count with the panel and lose the match's points (and a
    // level-up box): the settlement is completed at once instead.
    if (!saved_) CompleteNow();
    // AddLevel is read only after CompleteNow, which may set it.
    if (!AddLevel) {
        BackToMain();
        return;
    }
    if (awardPanel) {
        awardPanel->SetWndState(true);
        awardPanel->GetLevelUpBox(levelData);
        awardPanel->IsGame();
    }
    // The level-up reward is opened once; another confirm then goes to the menu.
    AddLevel = false;
}

void SettlePanel::BackToMain() {
    SetWndState(false);
    MainPanel* menu = mainPanel;
    if (!menu && GameManager::Instance) menu = GameManager::Instance->mainPanel;
    // Back in the menu the menu music plays again, as after the reward box or a given-up match.
    MainPanel::ReturnTo(gameObject()->app(), menu);
}
