/*
 * Shows one character at a time with its fragment progress, and offers the one action that fits
 * its state. ShowCharacter is the centre: it fills the texts, picks the visible button, switches
 * the 3D model and records the selection that the action buttons later use. Unlock flags and
 * fragment counts are read through pointers into the save data, which TakeSaveData sets on each
 * opening. Unlocks arrive from the buttons, from a finished video or from the event subscribed to
 * in OnAwake, and all end in UnlockCharacter.
 */
#include "game/menus/ChatacterStorePanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/adverts/ADManager.h"
#include "game/data/CharacterDataManager.h"
#include "game/data/PlayerData.h"
#include "game/framework/GameManager.h"
#include "game/framework/PathData.h"
#include "game/menus/CharacterModelManager.h"
#include "game/menus/CharacterPanel.h"
#include "game/menus/MenuCommon.h"

namespace {

eng::GameObject* Child(eng::GameObject* go, int index) {
    if (!go || index >= go->transform().childCount()) return nullptr;
    return go->transform().GetChild(index)->gameObject();
}

constexpr int kFull = 3;  // fragments that unlock a character

}  // namespace

// Fragment counts are stored without gaps for the ids that have them, so an id is not an index: id
// 3 uses entry 2, but id 5 uses entry 3 because 4 is skipped.
int ChatacterStorePanel::FragmentEntry(int id) {
    switch (id) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 3:
            return 2;
        case 5:
            return 3;
        case 6:
            return 4;
        default:
            return -1;
    }
}

void ChatacterStorePanel::OnAwake() {
    WindowManager::OnAwake();
    if (GameManager* gm = GameManager::Instance) {
        gm->currentHideIndex = 0;
        // The number of hider buttons is also the first hunter id, so four buttons give 4.
        gm->currentHunterIndex = static_cast<int>(playersBtn.size());
    }
    // The listener captures this, so OnDestroy must remove it before the panel goes away.
    onUnlock_ = EventListener::On<int>(PathData::EventGetCharacter,
                                       [this](int id) { UnlockCharacter(id); });
    subscribed_ = true;
}

void ChatacterStorePanel::OnDestroy() {
    if (subscribed_ && EventListener::ListenerCount(PathData::EventGetCharacter) > 0) {
        EventListener::Off<int>(PathData::EventGetCharacter, onUnlock_);
    }
    subscribed_ = false;
}

void ChatacterStorePanel::Start() {
    WindowManager::Start();
    chatacterStorePanel = this;
}

// Leaves the pointers as they were when there is no save data, so readers still test them for
// null.
void ChatacterStorePanel::TakeSaveData() {
    if (PlayerData* pd = menus::Save()) {
        unlockCharacterData = &pd->unlockCharacter;
        unlockCharacterClipData = &pd->characterChip;
    }
}

bool ChatacterStorePanel::Unlocked(int id) const {
    return unlockCharacterData && id >= 0 && id < static_cast<int>(unlockCharacterData->size()) &&
           (*unlockCharacterData)[static_cast<size_t>(id)];
}

// Gives 0 for an id without an entry as well; callers tell the two cases apart with FragmentEntry.
int ChatacterStorePanel::Fragments(int id) const {
    const int entry = FragmentEntry(id);
    if (entry < 0 || !unlockCharacterClipData ||
        entry >= static_cast<int>(unlockCharacterClipData->size())) {
        return 0;
    }
    return (*unlockCharacterClipData)[static_cast<size_t>(entry)];
}

// Only hides overlays, so a lock stays as the scene set it until its flag becomes true.
void ChatacterStorePanel::RefreshLocks() {
    for (size_t i = 0; i < allCharacters.size(); ++i) {
        if (allCharacters[i] && Unlocked(static_cast<int>(i))) {
            menus::Show(Child(allCharacters[i]->gameObject(), 1), false);
        }
    }
}

void ChatacterStorePanel::OnEnable() {
    // The pointers must be set first, since the lock overlays and ShowCharacter both read them.
    TakeSaveData();
    RefreshLocks();
    InitCharacterImage();
    ShowCharacter(GameManager::Instance ? GameManager::Instance->currentHideIndex : 0);
    menus::Show(use_btn, false);
}

void ChatacterStorePanel::InitCharacterImage() {
    CharacterDataManager* catalogue = CharacterDataManager::instance;
    if (!catalogue) return;
    for (size_t k = 0; k < allCharacters.size(); ++k) {
        auto it = catalogue->characterDic.find(static_cast<int>(k));
        if (!allCharacters[k] || it == catalogue->characterDic.end()) continue;
        eng::GameObject* portrait = Child(Child(allCharacters[k]->gameObject(), 0), 0);
        if (auto* image = portrait ? portrait->GetComponent<eng::ui::Image>() : nullptr) {
            image->sprite = menus::Icon(it->second.iconDir);
        }
    }
}

void ChatacterStorePanel::OnBtnClick(eng::GameObject* go) {
    // A null object gets a name that matches no action, but the press still clicks.
    const std::string& n = go ? go->name() : std::string();
    static const char* const kShow[7] = {"player1", "player2", "player3", "player4",
                                         "enemy1",  "enemy2",  "enemy3"};
    // The position in kShow is the character id: "player1" shows 0 and "enemy1" shows 4.
    for (int id = 0; id < 7; ++id) {
        if (n == kShow[id]) ShowCharacter(id);
    }
    if (n == "unlock_btn") {
        UnlockCharacter(currentSelectIndex);
    } else if (n == "unlock_btn_video") {
        // The Ref lets the callback notice that the panel was destroyed while the video ran.
        eng::Ref<ChatacterStorePanel> self(this);
        menus::RewardedVideo([self] {
            if (self) self->UnlockCharacter(self->currentSelectIndex);
        });
    } else if (n == "use_btn") {
        UseCharacter(currentSelectIndex);
    }
    menus::Click();
}

void ChatacterStorePanel::ShowCharacter(int index) {
    if (index < 0 || index > 6) return;
    // Characters without fragments show a full bar; the others show their count, so 2 fragments
    // give "2/3" and a fill of about 0.67. The cast there keeps the division from being done in
    // integers.
    if (FragmentEntry(index) < 0) {
        SetText(clip, "3/3");
        if (imageClip) imageClip->SetFillAmount(1.0f);
        menus::Show(unlockBtnObj, false);
    } else {
        const int count = Fragments(index);
        SetText(clip, std::to_string(count) + "/3");
        if (imageClip) imageClip->SetFillAmount(static_cast<float>(count) / kFull);
    }
    SetUnLockObjActive(index);
    if (CharacterDataManager* catalogue = CharacterDataManager::instance) {
        auto it = catalogue->characterDic.find(index);
        if (it != catalogue->characterDic.end()) {
            SetText(info, it->second.Description);
            SetText(name, it->second.chineseName);
        }
    }
    if (CharacterModelManager::instance) CharacterModelManager::instance->ShowCharacterModel(index);
    // Set for locked characters too, because the unlock buttons act on this index.
    currentSelectIndex = index;
    // Runs after SetUnLockObjActive, which has just shown the use button; UseCharacter hides it
    // again because the character is now in use.
    if (Unlocked(index)) {
        SetChooseImage(index);
        UseCharacter(index);
    }
}

void ChatacterStorePanel::SetChooseImage(int index) {
    for (size_t a = 0; a < allCharacters.size(); ++a) {
        eng::GameObject* frame =
            allCharacters[a] ? Child(allCharacters[a]->gameObject(), 0) : nullptr;
        if (auto* image = frame ? frame->GetComponent<eng::ui::Image>() : nullptr) {
            image->sprite = menus::Icon(static_cast<int>(a) == index ? CharacterPanel::kFrameChosen
                                                                     : CharacterPanel::kFrameOther);
        }
    }
}

// Shows one of the three buttons and hides the other two. For locked id 2, two fragments bring up
// the video button and three the fragment button; once it is unlocked, only the use button
// remains.
void ChatacterStorePanel::SetUnLockObjActive(int index) {
    const bool unlocked = Unlocked(index);
    const bool byFragments = !unlocked && DetectClipData(index);
    menus::Show(unlockBtnObj, byFragments);
    menus::Show(unlockBtnObj_video, !unlocked && !byFragments);
    menus::Show(use_btn, unlocked);
}

bool ChatacterStorePanel::DetectClipData(int index) {
    // Tested before counting, because Fragments would report 0 for these ids and make them look
    // incomplete.
    if (FragmentEntry(index) < 0) return true;
    const int count = Fragments(index);
    LOG_INFO("{}", count);
    return count > 2;
}

void ChatacterStorePanel::UseCharacter(int index) {
    if (GameManager* gm = GameManager::Instance) {
        // Ids 0 to 3 set the hider choice and ids from 4 the hunter choice, so picking one side
        // keeps the other side's character.
        if (index > static_cast<int>(playersBtn.size()) - 1) {
            gm->currentHunterIndex = index;
        } else {
            gm->currentHideIndex = index;
        }
    }
    currentUseIndex = index;
    menus::Show(use_btn, false);
}

void ChatacterStorePanel::UnlockCharacter(int i) {
    // An unlock event can come before OnEnable has set the pointers.
    if (!unlockCharacterData) TakeSaveData();
    LOG_INFO("解锁新人物！！！{}", i);
    if (!unlockCharacterData || i < 0 || i >= static_cast<int>(unlockCharacterData->size())) return;
    (*unlockCharacterData)[static_cast<size_t>(i)] = true;
    RefreshLocks();
    if (PlayerData* pd = menus::Save()) pd->AddUnLockCharacter(*unlockCharacterData);
    // The use button now appears, since unlocking alone does not put the character in use.
    SetUnLockObjActive(i);
}

void ChatacterStorePanel::CloseChatacterStorePanel() {
    SetWndState(false);
    // Browsing may have left another model on display, so the character in use is shown again on
    // closing.
    ShowCharacter(currentUseIndex);
}
