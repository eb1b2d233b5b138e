/*
 * Keeps a count of free chests that survives restarts and pays a box out through the award panel.
 * Enabling the panel loads the refill counter and both dates first, since GetNumber judges a
 * refill by them. Opening an ordinary box then spends the count in memory and writes it back,
 * while a super box leaves the count alone and waits for a rewarded video.
 */
#include "game/menus/TreasurePanel.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerData.h"
#include "game/framework/SoundName.h"
#include "game/menus/AwardPanel.h"
#include "game/menus/Calendar.h"
#include "game/menus/MenuCommon.h"

void TreasurePanel::Start() {
    WindowManager::Start();
    treasurePanel = this;
}

void TreasurePanel::OnEnable() {
    PlayerData* pd = menus::Save();
    day = pd ? pd->day2 : 1;
    lastDay = Calendar::ReadOrCreate(gameObject()->app().prefs(), kDateKey);
    today = Calendar::Today();
    GetNumber();
}

bool TreasurePanel::DetectTime() const {
    return Calendar::DetectTime(lastDay, today, day);
}

void TreasurePanel::GetNumber() {
    eng::Preferences& prefs = gameObject()->app().prefs();
    if (!prefs.HasKey(kNumberKey)) {
        // A missing count is filled without raising day or storing a date, so the next opening
        // still judges a refill by the old counter.
        prefs.SetInt(kNumberKey, kDailyBoxes);
        number = kDailyBoxes;
    } else if (DetectTime()) {
        prefs.SetInt(kNumberKey, kDailyBoxes);
        number = kDailyBoxes;
        ++day;
        PlayerData* pd = menus::Save();
        if (pd) pd->day2 = day;
        Calendar::Store(prefs, kDateKey, today);
        lastDay = today;
        if (pd) pd->SaveData();
    } else {
        number = prefs.GetInt(kNumberKey);
        if (number <= 0) SetText(explain, kLimit);
    }
}

void TreasurePanel::OpenOrdinaryBox() {
    EarnOrdinaryRewards();
    menus::Click();
}

void TreasurePanel::EarnOrdinaryRewards() {
    if (number <= 0) return;
    --number;
    if (awardPanel) {
        awardPanel->SetWndState(true);
        awardPanel->GetOrdinaryBox();
    }
    menus::Effect(SoundName::UnpackItems);
    gameObject()->app().prefs().SetInt(kNumberKey, number);
    // The last box, taking number from 1 to 0, shows the limit at once instead of at the next
    // opening.
    if (number <= 0) SetText(explain, kLimit);
}

void TreasurePanel::OpenSuperBox() {
    EarnSuperRewards();
    menus::Click();
}

void TreasurePanel::EarnSuperRewards() {
    // The callback may run after the panel is gone, so it holds a Ref it can test instead of a
    // bare this.
    eng::Ref<TreasurePanel> self(this);
    menus::RewardedVideo([self] {
        if (!self || !self->awardPanel) return;
        self->awardPanel->SetWndState(true);
        self->awardPanel->GetSuperBox();
    });
}

void TreasurePanel::CloseTreasurePanel() {
    SetWndState(false);
    menus::Click();
}
