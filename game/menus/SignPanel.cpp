/*
 * Runs the sign-in from two entrances, the day cell's button and the rewarded video, which both
 * end in TakeGift. Opening the panel copies the day counter from the save, reads the stored and
 * the current date, and from these decides on the cells and the video button. TakeGift grants the
 * gift, raises the counter, stores the date and saves, and then lays the cells out again from the
 * new counter.
 */
#include "game/menus/SignPanel.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/data/PlayerData.h"
#include "game/framework/EventListener.h"
#include "game/framework/PathData.h"
#include "game/framework/SoundName.h"
#include "game/menus/Calendar.h"
#include "game/menus/MenuCommon.h"

namespace {

void ShowChild(eng::Transform* cell, int index, bool shown) {
    // Cells with fewer children than expected are tolerated; the missing mark is just not shown.
    if (cell && index < cell->childCount()) cell->GetChild(index)->gameObject()->SetActive(shown);
}

void SetPressable(eng::Transform* cell, bool on) {
    if (auto* b = cell ? cell->gameObject()->GetComponent<eng::ui::Button>() : nullptr) {
        b->interactable = on;
    }
}

}  // namespace

void SignPanel::Start() {
    WindowManager::Start();
    signPanel = this;
}

void SignPanel::OnEnable() {
    PlayerData* pd = menus::Save();
    day = pd ? pd->day : 1;
    LayOutCells();
    lastDay = Calendar::ReadOrCreate(gameObject()->app().prefs(), kKey);
    today = Calendar::Today();
    // DetectTime compares lastDay, today and day, so all three must be set by now.
    menus::Show(Doublebtn, DetectTime());
    Invoke("showInsert", 0.8f, [] { menus::Interstitial(); });
}

bool SignPanel::DetectTime() const {
    return Calendar::DetectTime(lastDay, today, day);
}

void SignPanel::LayOutCells() {
    for (size_t i = 0; i < gifts.size(); ++i) {
        const int cell = static_cast<int>(i);
        // Days count from 1 and cells from 0. With day 3, cells 0 and 1 are taken and cell 2 is
        // current; with day 8 all seven are taken and none is current.
        const bool taken = cell < day - 1;
        const bool current = cell == day - 1;
        ShowChild(gifts[i], 0, current);
        ShowChild(gifts[i], 3, taken);
        // After a sign-in the next day's cell already becomes pressable; the date check in
        // SignInCurrentGitf is what refuses it until a later date.
        SetPressable(gifts[i], current);
    }
}

void SignPanel::MarkTaken(eng::Transform* cell) {
    ShowChild(cell, 0, false);
    ShowChild(cell, 3, true);
}

void SignPanel::TakeGift(eng::Transform* cell) {
    MarkTaken(cell);
    PlayerData* pd = menus::Save();
    if (day <= 6) {
        if (pd) pd->money += kCoins;
    } else if (day == 7) {
        LOG_INFO("获得新人物");
        // The character store unlocks it; when nothing follows the event (the store was never
        // opened) the character is unlocked here, so the last gift is never lost.
        if (EventListener::ListenerCount(PathData::EventGetCharacter) > 0) {
            EventListener::Dispatch(PathData::EventGetCharacter, kCharacter);
        } else if (pd && kCharacter < static_cast<int>(pd->unlockCharacter.size())) {
            // The mask is as long as the save's own list, with only the entry of the gift
            // character set.
            std::vector<bool> unlock(pd->unlockCharacter.size(), false);
            unlock[kCharacter] = true;
            pd->AddUnLockCharacter(unlock);
        }
    }
    menus::Effect(SoundName::signClick);
    // Raised only after the gift was chosen by the old value. Since callers admit days 1 to 7, it
    // is now at least 2, so the first-day exception of DetectTime no longer applies.
    ++day;
    if (pd) pd->day = day;
    Calendar::Store(gameObject()->app().prefs(), kKey, today);
    // Makes DetectTime fail from here on, so a second press on the same opening takes nothing.
    lastDay = today;
    if (pd) pd->SaveData();
    LayOutCells();
    menus::Click();
    menus::Show(Doublebtn, false);
}

void SignPanel::SignInCurrentGitf(eng::Transform* gift) {
    LOG_INFO("SignInCurrentGitf");
    // With the calendar complete no cell is today's: nothing to take.
    if (!DetectTime() || day < 1 || day > 7) return;
    TakeGift(gift);
}

void SignPanel::DoubleGitf() {
    eng::Ref<SignPanel> self(this);
    menus::RewardedVideo([self] {
        // Checked again when the video ends, because the cell's button may have taken the gift
        // meanwhile or the panel may be gone.
        if (!self || !self->DetectTime()) return;
        const int d = self->day;
        if (d < 1 || d > 7 || d > static_cast<int>(self->gifts.size())) return;
        self->TakeGift(self->gifts[static_cast<size_t>(d - 1)]);
    });
}

void SignPanel::CloseSignPanel() {
    SetWndState(false);
    menus::Click();
}
