/*
 * Runs character selection and the prop loadout, and hands both on when a match starts. OnEnable
 * copies the stock, empties the loadout and refreshes the model and locks; button presses then
 * change the choice in GameManager or the loadout. The loadout lives in three places that must
 * change together: the slot icons, usedPropList and usedPropIndex. Unlock flags are reached
 * through a pointer into the save data, so writing them changes the save directly. StartGame
 * copies the keys, and stock is taken only after the scene has loaded.
 */
#include "game/menus/CharacterPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/character/CharacterManager.h"
#include "game/data/PlayerData.h"
#include "game/framework/GameManager.h"
#include "game/framework/ResSvc.h"
#include "game/menus/CharacterModelManager.h"
#include "game/menus/MainPanel.h"
#include "game/menus/MenuCommon.h"

namespace {

// The save-data stock of each prop, in the prop order of the buttons.
int PlayerData::*const kStock[6] = {
    &PlayerData::bloodBag,    &PlayerData::speedShoes, &PlayerData::perspectivePowder,
    &PlayerData::flashCamera, &PlayerData::ITill,      &PlayerData::invisibleClothes};
// Shares its index with kStock: key i names the prop whose stock is member i, so both orders must
// change together.
const auto& kKeys = Data::kPropKeys;

// Passes null through, so calls can be nested to reach a grandchild without a check at each level.
eng::GameObject* Child(eng::GameObject* go, int index) {
    if (!go || index >= go->transform().childCount()) return nullptr;
    return go->transform().GetChild(index)->gameObject();
}

eng::ui::Image* ImageOf(eng::GameObject* go) {
    return go ? go->GetComponent<eng::ui::Image>() : nullptr;
}

}  // namespace

void CharacterPanel::OnAwake() {
    nullSprite = menus::Icon("PeekIcon/null");
    selectImage = menus::Icon("PeekIcon/xzjs_daoju_2");
    cancelImage = menus::Icon("PeekIcon/xzjs_daoju_1");
    WindowManager::OnAwake();
}

void CharacterPanel::Start() {
    WindowManager::Start();
    characterPanel = this;
    InitCharacterBtn();
}

void CharacterPanel::InitCharacterBtn() {
    // Listeners add up on a button, so a second wiring would run OnCharacterButton twice for one
    // press.
    if (wired_) return;
    wired_ = true;
    auto wire = [this](eng::GameObject* go, int id) {
        auto* button = go ? go->GetComponent<eng::ui::Button>() : nullptr;
        if (button) button->onClick.AddListener([this, id] { OnCharacterButton(id); });
    };
    for (size_t i = 0; i < hiderBtn.size(); ++i) wire(hiderBtn[i], static_cast<int>(i));
    // Hunter ids follow the four hiders: hunterBtn[0] reports id 4 and hunterBtn[2] reports id 6.
    for (size_t i = 0; i < hunterBtn.size(); ++i) wire(hunterBtn[i], static_cast<int>(i) + 4);
}

void CharacterPanel::OnEnable() {
    PlayerData* pd = menus::Save();
    // propsNum is a copy for this opening; later changes of the stock do not reach it until the
    // panel is enabled again. The limit of 6 keeps the index inside kStock.
    for (size_t i = 0; i < propsNum.size() && i < 6; ++i) propsNum[i] = pd ? pd->*kStock[i] : 0;
    for (size_t i = 0; i < allProp.size() && i < propsNum.size(); ++i) {
        if (allProp[i]) allProp[i]->gameObject()->SetActive(propsNum[i] != 0);
    }
    // The icons are reset along with the list and the count, because SlotEmpty judges a slot by
    // its sprite alone.
    for (size_t k = 0; k < usedProp.size(); ++k) SetSlot(k, nullSprite);
    usedPropList.clear();
    usedPropIndex = 0;
    ShowCharacterModel();
    ShowHiderOrHunter();
    InitCharacterInfo();
    Invoke("showInsert", 0.8f, [] { menus::Interstitial(); });
}

void CharacterPanel::ShowCharacterModel() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !CharacterModelManager::instance) return;
    CharacterModelManager::instance->ShowCharacterModel(gm->isHidden ? gm->currentHideIndex
                                                                     : gm->currentHunterIndex);
}

void CharacterPanel::ShowHiderOrHunter() {
    const bool hider = !GameManager::Instance || GameManager::Instance->isHidden;
    menus::Show(hiderBtnParent, hider);
    menus::Show(hunterBtnParent, !hider);
}

// Takes the flags from the save data and hides the lock overlay of each unlocked character on the
// chosen side. It never shows an overlay again, so it can be repeated after every unlock.
void CharacterPanel::InitCharacterInfo() {
    if (PlayerData* pd = menus::Save()) unlockCharacterData = &pd->unlockCharacter;
    ShowHiderOrHunter();
    if (!unlockCharacterData) return;
    const std::vector<bool>& unlocked = *unlockCharacterData;
    const bool hider = !GameManager::Instance || GameManager::Instance->isHidden;
    const std::vector<eng::GameObject*>& buttons = hider ? hiderBtn : hunterBtn;
    // Turns a button position into a character id: for hunters, position 1 is id 4 + 1 = 5 in the
    // unlock flags.
    const size_t first = hider ? 0 : hiderBtn.size();
    for (size_t i = 0; i < buttons.size(); ++i) {
        const size_t id = first + i;
        if (id < unlocked.size() && unlocked[id]) menus::Show(Child(buttons[i], 2), false);
    }
}

void CharacterPanel::OnCharacterButton(int j) {
    if (!unlockCharacterData) InitCharacterInfo();
    // An id outside the flags counts as locked, and so do all ids while there is no save data.
    const bool unlocked = unlockCharacterData && j >= 0 &&
                          j < static_cast<int>(unlockCharacterData->size()) &&
                          (*unlockCharacterData)[static_cast<size_t>(j)];
    if (!unlocked) {
        UnlockCharacterVideo(j);
        return;
    }
    SetChooseImage(j);
    UseCharacter(j);
    if (CharacterModelManager::instance) CharacterModelManager::instance->ShowCharacterModel(j);
}

void CharacterPanel::UnlockCharacterVideo(int i) {
    LOG_INFO("视频解锁{}", i);
    // The video can end after the panel is gone, so the callback holds a Ref and tests it before
    // touching members.
    eng::Ref<CharacterPanel> self(this);
    menus::RewardedVideo([self, i] {
        if (!self) return;
        if (!self->unlockCharacterData) {
            if (PlayerData* pd = menus::Save()) self->unlockCharacterData = &pd->unlockCharacter;
        }
        if (self->unlockCharacterData && i >= 0 &&
            i < static_cast<int>(self->unlockCharacterData->size())) {
            (*self->unlockCharacterData)[static_cast<size_t>(i)] = true;
        }
        self->InitCharacterInfo();
    });
}

void CharacterPanel::SetChooseImage(int index) {
    LOG_INFO("SetChooseImage{}", index);
    for (size_t a = 0; a < allCharacter.size(); ++a) {
        if (!allCharacter[a]) continue;
        eng::GameObject* frame = Child(allCharacter[a]->gameObject(), 0);
        const bool chosen = static_cast<int>(a) == index;
        menus::Show(frame, chosen);
        if (eng::ui::Image* image = ImageOf(frame)) {
            image->sprite = menus::Icon(chosen ? kFrameChosen : kFrameOther);
        }
    }
}

void CharacterPanel::UseCharacter(int index) {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // With four hider buttons, ids up to 3 set the hider choice and ids from 4 the hunter choice.
    // The size is cast before the subtraction so that an empty list gives -1 and not a huge
    // unsigned value.
    if (index > static_cast<int>(hiderBtn.size()) - 1) {
        gm->currentHunterIndex = index;
    } else {
        gm->currentHideIndex = index;
    }
}

// Adds a prop to the loadout by its button name. A fourth prop or one already chosen is ignored
// without a click sound.
void CharacterPanel::ChoiceProp(eng::ui::Button* prop) {
    if (!prop) return;
    if (usedPropIndex > 2) return;
    const std::string& name = prop->gameObject()->name();
    if (std::find(usedPropList.begin(), usedPropList.end(), name) != usedPropList.end()) return;
    LOG_INFO("prop.name{}", name);
    eng::ui::Image* icon = ImageOf(Child(Child(prop->gameObject(), 0), 0));
    AddUsedProp(icon ? icon->sprite : nullptr);
    // The key is appended right after its icon is placed, so usedPropList[k] belongs to slot k;
    // RemoveUsedProp relies on this.
    usedPropList.push_back(name);
    // All frames are reset before the pressed one is marked, so the mark shows the latest choice
    // and not the whole loadout.
    for (eng::ui::Button* b : allProp) {
        if (eng::ui::Image* frame = b ? ImageOf(Child(b->gameObject(), 0)) : nullptr) {
            frame->sprite = cancelImage;
        }
    }
    if (eng::ui::Image* frame = ImageOf(Child(prop->gameObject(), 0))) frame->sprite = selectImage;
    menus::Click();
}

void CharacterPanel::AddUsedProp(const std::shared_ptr<eng::ui::Sprite>& choiceProp) {
    if (usedPropIndex < 0 || usedPropIndex > 2 ||
        static_cast<size_t>(usedPropIndex) >= usedProp.size()) {
        LOG_INFO("背包满了！");
        return;
    }
    SetSlot(static_cast<size_t>(usedPropIndex), choiceProp);
    ++usedPropIndex;
}

void CharacterPanel::RemoveUsedProp(eng::ui::Button* usedPropBtn) {
    LOG_INFO("Remove");
    auto it = std::find(usedProp.begin(), usedProp.end(), usedPropBtn);
    if (it != usedProp.end()) {
        const size_t slot = static_cast<size_t>(it - usedProp.begin());
        // Pressing an empty slot must not lower the count or erase a key.
        if (!SlotEmpty(slot)) {
            SetSlot(slot, nullSprite);
            --usedPropIndex;
            // The list closes its own gap, while the icons wait for SetPropOrder: removing slot 1
            // from A, B, C leaves the keys A, C, and C's icon then moves from slot 2 to slot 1.
            if (slot < usedPropList.size()) usedPropList.erase(usedPropList.begin() + slot);
        }
    }
    SetPropOrder();
    menus::Click();
}

// One pass is enough because a removal leaves a single gap. With slot 0 empty before B and C, B
// moves to slot 0, which empties slot 1, and C then moves there.
void CharacterPanel::SetPropOrder() {
    for (size_t k = 0; k + 1 < usedProp.size(); ++k) {
        if (SlotEmpty(k)) {
            SetSlot(k, SlotSprite(k + 1));
            SetSlot(k + 1, nullSprite);
        }
    }
}

void CharacterPanel::SetDisplayModelImage(eng::ui::Button*) {
    menus::Click();
}

void CharacterPanel::CloseCharacterPanel() {
    SetWndState(false);
    menus::Click();
}

void CharacterPanel::StartGame() {
    CloseCharacterPanel();
    if (mainPanel) mainPanel->SetWndState(false);
    // The loadout as it is now: the panel is closed when the scene has loaded.
    const std::vector<std::string> loadout(
        usedPropList.begin(),
        usedPropList.begin() +
            std::min<size_t>(usedPropList.size(), static_cast<size_t>(std::max(0, usedPropIndex))));
    // Captures the copied keys and not the panel, so it works whatever has happened to the panel
    // by then. The props are taken off before SaveData, so the written save already has the lower
    // stock.
    auto loaded = [loadout] {
        GameManager* gm = GameManager::Instance;
        if (!gm) return;
        gm->FindGameSys();
        for (const std::string& key : loadout) SwitchPropName(key);
        if (gm->playerData) gm->playerData->SaveData();
        if (CharacterManager::Instance) CharacterManager::Instance->SetPropInGame(loadout);
    };
    // Without a ResSvc no scene loads and no prop is taken from the stock.
    if (ResSvc::Instance) ResSvc::Instance->AsyncLoadScene("Game", loaded);
}

void CharacterPanel::SwitchPropName(const std::string& name) {
    LOG_INFO("==SwitchPropName==");
    PlayerData* pd = menus::Save();
    if (!pd) return;
    for (int i = 0; i < 6; ++i) {
        if (name == kKeys[i]) {
            pd->*kStock[i] -= 1;
            return;
        }
    }
}

bool CharacterPanel::SlotEmpty(size_t slot) const {
    // The empty sprite is "null" (under its folder, "PeekIcon/null").
    std::shared_ptr<eng::ui::Sprite> s = SlotSprite(slot);
    if (!s) return true;
    const std::string& n = s->name;
    // Matches the bare name or a path ending in "/null", such as "PeekIcon/null". The length test
    // comes first because size() - 5 would wrap around for shorter names.
    return n == "null" || (n.size() > 5 && n.compare(n.size() - 5, 5, "/null") == 0);
}

// Gives null for a slot, button or icon that is not there, which SlotEmpty then reads as empty.
std::shared_ptr<eng::ui::Sprite> CharacterPanel::SlotSprite(size_t slot) const {
    if (slot >= usedProp.size() || !usedProp[slot]) return nullptr;
    eng::ui::Image* icon = ImageOf(Child(usedProp[slot]->gameObject(), 0));
    return icon ? icon->sprite : nullptr;
}

void CharacterPanel::SetSlot(size_t slot, std::shared_ptr<eng::ui::Sprite> sprite) {
    if (slot >= usedProp.size() || !usedProp[slot]) return;
    if (eng::ui::Image* icon = ImageOf(Child(usedProp[slot]->gameObject(), 0))) {
        icon->sprite = std::move(sprite);
    }
}
