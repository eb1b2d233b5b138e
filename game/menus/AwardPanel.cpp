/*
 * Draws the gifts of a reward box, credits them and reveals them slot by slot. Each box method
 * runs BeginBox, draws into its slots, fills propList and ends with EndBox, which saves. Props and
 * fragments go straight into the save data's fields as they are drawn, while coins gather in
 * `money` until SaveData adds them. Closing the panel also tears down the match when isGame is
 * set.
 */
#include "game/menus/AwardPanel.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/adverts/ADManager.h"
#include "game/data/PlayerData.h"
#include "game/data/Saturating.h"
#include "game/framework/AssetManager.h"
#include "game/framework/GameManager.h"
#include "game/framework/ResSvc.h"
#include "game/framework/SoundManager.h"
#include "game/framework/SoundName.h"
#include "game/match/GamePanel.h"
#include "game/match/GameSys.h"
#include "game/match/PlayerStatusPanel.h"
#include "game/match/SettlePanel.h"
#include "game/menus/MainPanel.h"

namespace {

// The six item props in their fixed order: the save-data count, the caption and the icon.
struct PropGift {
    // A pointer to member lets GiveProp raise whichever count the drawn row names.
    int PlayerData::*count;
    const char* caption;
    const char* icon;
};
const PropGift kPropGifts[] = {
    {&PlayerData::bloodBag, "医疗包*", "PeekIcon/sd_daoju_1"},
    {&PlayerData::speedShoes, "加速跑鞋*", "PeekIcon/sd_daoju_2"},
    {&PlayerData::perspectivePowder, "显性磷粉*", "PeekIcon/sd_daoju_5"},
    {&PlayerData::flashCamera, "闪光相机*", "PeekIcon/sd_daoju_6"},
    {&PlayerData::ITill, "智力药丸*", "PeekIcon/sd_daoju_7"},
    {&PlayerData::invisibleClothes, "隐形披风*", "PeekIcon/sd_daoju_8"},
};
// Must equal the number of rows in kPropGifts, as it bounds both the draw and the index check.
constexpr int kPropKinds = 6;
constexpr int kFragmentFull = 3;  // an entry with 3 fragments takes no more

PlayerData* Save() {
    return GameManager::Instance ? GameManager::Instance->playerData : nullptr;
}

eng::Random& Rng() {
    return eng::Application::Current().random();
}

void Effect(const std::string& name) {
    if (SoundManager::instance) SoundManager::instance->PlayEffect(name, 0.7f);
}

std::shared_ptr<eng::ui::Sprite> Icon(const std::string& path) {
    return AssetManager::instance ? AssetManager::instance->GetIconSprite2D(path) : nullptr;
}

}  // namespace

void AwardPanel::Start() {
    WindowManager::Start();
    awardPanel = this;
    if (PlayerData* pd = Save()) characterClip = &pd->characterChip;
}

void AwardPanel::OnEnable() {
    for (eng::GameObject* slot : props) {
        if (slot) slot->SetActive(false);
    }
    Invoke("showInsert", 0.8f, [] {
        if (ADManager::_instance) ADManager::_instance->showInsert();
    });
}

std::vector<int>& AwardPanel::Clips() {
    // The save data's own array: fragments drawn here are the ones the store spends.
    if (PlayerData* pd = Save()) characterClip = &pd->characterChip;
    // spareClips_ starts empty and nothing here adds entries, so a fragment drawn against it turns
    // into coins.
    if (!characterClip) characterClip = &spareClips_;
    return *characterClip;
}

// A missing slot gives null: the gift is still credited, only not shown. The index has no lower
// check, so callers must pass 0 or more.
eng::GameObject* AwardPanel::Slot(int index) const {
    return index < static_cast<int>(props.size()) ? props[static_cast<size_t>(index)] : nullptr;
}

void AwardPanel::BeginBox() {
    // A box opened while the last one is still being revealed starts from hidden slots.
    StopSequence("GiftAni");
    for (eng::GameObject* slot : props) {
        if (slot) slot->SetActive(false);
    }
    // The coin total must restart at 0, or SaveData would pay the previous box's coins again.
    money = 0;
    propList.clear();
    Clips();
}

// propList must be filled before this call, because GiftAni takes its slots from there.
void AwardPanel::EndBox(bool reveal) {
    if (reveal) StartSequence("GiftAni", GiftAni());
    SaveData();
}

void AwardPanel::ShowGift(eng::GameObject* gift, const std::shared_ptr<eng::ui::Sprite>& icon,
                          const std::string& caption) {
    if (!gift) return;
    eng::Transform& t = gift->transform();
    // A slot without the expected nesting keeps its icon but still gets the caption.
    if (t.childCount() > 0 && t.GetChild(0)->childCount() > 0) {
        eng::GameObject* iconObject = t.GetChild(0)->GetChild(0)->gameObject();
        if (auto* image = iconObject->GetComponent<eng::ui::Image>()) image->sprite = icon;
    }
    if (auto* text = gift->GetComponentInChildren<eng::ui::Text>(true)) text->text = caption;
}

void AwardPanel::GiveProp(eng::GameObject* gift, int draw) {
    if (draw < 0 || draw >= kPropKinds) return;
    const PropGift& prop = kPropGifts[draw];
    // The count is raised before and apart from the display, so a null gift does not lose the
    // prop.
    if (PlayerData* pd = Save()) pd->*prop.count = SaturatingAdd(pd->*prop.count, 1);
    ShowGift(gift, Icon(prop.icon), std::string(prop.caption) + "1");
}

// One draw picks the band by the first limit it stays below, so the order of the tests matters.
// For example, r = 70 fails 60 and 65 and passes 80, giving 100 to 199 coins. Range leaves out its
// upper bound.
void AwardPanel::OrdinaryPool(eng::GameObject* gift) {
    const int r = Rng().Range(0, 100);
    if (r < 60) {
        GiveProp(gift, Rng().Range(0, kPropKinds));
    } else if (r < 65) {
        GetMoneyByNum(gift, 1000);
    } else if (r < 80) {
        GetMoneyByNum(gift, Rng().Range(100, 200));
    } else if (r < 95) {
        GetMoneyByNum(gift, Rng().Range(200, 300));
    } else {
        GetMoneyByNum(gift, 1999);
    }
}

// Adds `num` fragments to one random entry that is not yet full, or gives coins when there is
// none.
void AwardPanel::GetCharacterClip(eng::GameObject* gift, int num) {
    LOG_INFO("GetCharacterClip次数");
    std::vector<int>& clips = Clips();
    bool anyOpen = false;
    // This scan must come before the draw loop, which could not end with every entry full. An
    // empty array also leaves anyOpen false and so never reaches the draw.
    for (int c : clips) anyOpen = anyOpen || c < kFragmentFull;
    if (!anyOpen) {
        // Every character's fragments are complete: the gift is coins rather than nothing.
        GetMoneyByNum(gift, kFullFragmentsCoins);
        return;
    }
    int entry = 0;
    // Redraws until it hits an open entry: with counts 3, 2, 3 only entry 1 ends the loop, and one
    // fragment brings it to 3.
    do {
        entry = Rng().Range(0, static_cast<int>(clips.size()));
    } while (clips[static_cast<size_t>(entry)] >= kFragmentFull);
    LOG_INFO("获得碎片:{}", entry);
    clips[static_cast<size_t>(entry)] += num;
    const auto icon = entry < static_cast<int>(imageCharacterClip.size())
                          ? imageCharacterClip[static_cast<size_t>(entry)]
                          : nullptr;
    ShowGift(gift, icon, "碎片*" + std::to_string(num));
}

// Only adds to the box's total, so several coin gifts in one box sum up: 500 and 1999 make 2499,
// paid together by SaveData.
void AwardPanel::GetMoneyByNum(eng::GameObject* gift, int num) {
    money = SaturatingAdd(money, num);
    ShowGift(gift, imageMoney, "金币*" + std::to_string(num));
}

void AwardPanel::GetOrdinaryBox() {
    LOG_INFO("得到普通箱子");
    BeginBox();
    OrdinaryPool(Slot(0));
    GetCharacterClip(Slot(1), 1);
    propList = {Slot(0), Slot(1)};
    EndBox(true);
}

void AwardPanel::GetSuperBox() {
    LOG_INFO("得到超级箱子");
    BeginBox();
    OrdinaryPool(Slot(0));
    OrdinaryPool(Slot(1));
    GetCharacterClip(Slot(2), 1);
    propList = {Slot(0), Slot(1), Slot(2)};
    EndBox(true);
}

void AwardPanel::GetLevelUpBox(int level) {
    LOG_INFO("得到普通箱子");
    LOG_INFO("{}", level);
    eng::Trace::Emit("level_up_box").Int("level", level);
    // Level 20 still gets the super box; level 21 is the first to get the fixed 500 coins. The
    // early return matters because GetSuperBox already begins, reveals and saves a box of its own.
    if (level <= 20) {
        GetSuperBox();
        return;
    }
    BeginBox();
    GetMoneyByNum(Slot(0), 500);
    OrdinaryPool(Slot(1));
    GetCharacterClip(Slot(2), 1);
    propList = {Slot(0), Slot(1), Slot(2)};
    EndBox(true);
}

void AwardPanel::GetMoney() {
    BeginBox();
    GetMoneyByNum(Slot(0), 2000);
    propList = {Slot(0)};
    // BeginBox hid the slot and EndBox(false) starts no reveal, so it is shown here.
    if (Slot(0)) Slot(0)->SetActive(true);
    EndBox(false);
}

void AwardPanel::IsGame() {
    isGame = true;
}

// Must run once per box, since each call adds `money` to the saved coins again. Without save data
// the box is shown but nothing is kept.
void AwardPanel::SaveData() {
    PlayerData* pd = Save();
    if (!pd) return;
    pd->money = SaturatingAdd(pd->money, money);
    pd->AddCharacterClip(Clips());
    pd->SaveData();
}

eng::Sequence AwardPanel::GiftAni() {
    // Works on a copy, because a new box may clear or refill propList while this sequence waits
    // between slots. Three slots appear 0.2 s apart, the last about 0.4 s after the first; a null
    // slot still takes its sound and its wait.
    const std::vector<eng::GameObject*> slots = propList;
    for (eng::GameObject* slot : slots) {
        if (slot) slot->SetActive(true);
        Effect(SoundName::UnpackItems);
        co_await eng::Wait(0.2f);
    }
}

// Outside a match only the box closes. After a match its panels close too, the GameManager lets go
// of the ended match and the game returns to the main menu.
void AwardPanel::CloseAwardPanel() {
    SetWndState(false);
    Effect(SoundName::click);
    if (!isGame) return;

    GameManager* gm = GameManager::Instance;
    // A panel set on this object wins over the GameManager's; with neither, the entry is null and
    // is skipped below.
    WindowManager* matchPanels[] = {settlePanel ? settlePanel
                                    : gm        ? gm->settlePanel
                                                : nullptr,
                                    gamePanel ? gamePanel
                                    : gm      ? gm->gamePanel
                                              : nullptr,
                                    statusPanel ? statusPanel
                                    : gm        ? gm->playerStatusPanel
                                                : nullptr};
    for (WindowManager* panel : matchPanels) {
        if (panel) panel->SetWndState(false);
    }
    if (gm) gm->gameSys = nullptr;
    // Cleared so that the next box, if opened from the menu, does not trigger another return to
    // "Main".
    isGame = false;

    MainPanel::ReturnTo(gameObject()->app(), mainPanel ? mainPanel : gm ? gm->mainPanel : nullptr);
}
