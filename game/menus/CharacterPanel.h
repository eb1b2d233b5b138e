// The last screen before a match: the characters of the chosen side with their locks, a
// loadout of up to three props from the stock, and the start button.
//
// Widgets (set in the scene): each character button has its selection frame as child 0 and its
// lock overlay as child 2; each prop button is named by its prop key, with its frame as child
// 0 and the prop's icon as child 0 of that; each loadout slot has its icon as child 0.
// The loadout lists the chosen keys in slot order (one of each kind at most); a removal closes
// the gap, so the filled slots stay at the front. Every opening starts with an empty loadout.
// A locked character is never selected: pressing it asks for a rewarded video, which unlocks
// it (in the save data's own flags) without selecting it.
// Starting loads "Game"; once it has loaded, one of each chosen prop leaves the save data, the
// save is written and the loadout goes to the character.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/framework/WindowManager.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
struct Sprite;
}  // namespace ui
}  // namespace eng

class MainPanel;

class CharacterPanel : public WindowManager {
  public:
    CharacterPanel* characterPanel = nullptr;            // itself, set when started
    MainPanel* mainPanel = nullptr;                      // hidden when the match starts
    int usedPropIndex = 0;                               // filled loadout slots, 0..3
    std::vector<eng::ui::Button*> allCharacter;          // [7] by character id
    std::vector<eng::ui::Button*> allProp;               // [6] in the prop order, named by key
    std::vector<eng::ui::Button*> usedProp;              // [3] the loadout slots
    std::vector<int> propsNum = std::vector<int>(6, 0);  // stock, in the prop order
    std::vector<std::string> usedPropList;               // loadout keys in slot order
    std::shared_ptr<eng::ui::Sprite> nullSprite;         // "PeekIcon/null"
    std::shared_ptr<eng::ui::Sprite> selectImage;        // "PeekIcon/xzjs_daoju_2"
    std::shared_ptr<eng::ui::Sprite> cancelImage;        // "PeekIcon/xzjs_daoju_1"
    std::vector<bool>* unlockCharacterData = nullptr;    // the save data's unlockCharacter
    eng::GameObject* hiderBtnParent = nullptr;
    eng::GameObject* hunterBtnParent = nullptr;
    std::vector<eng::GameObject*> hiderBtn;   // [4] characters 0..3
    std::vector<eng::GameObject*> hunterBtn;  // [3] characters 4..6

    static constexpr const char* kFrameChosen = "PeekIcon/xzjs_juese1_2";
    static constexpr const char* kFrameOther = "PeekIcon/xzjs_juese1_1";

    // Loads the three sprites, then the base's wiring.
    void OnAwake() override;
    // The base's start, then the character buttons are wired.
    void Start() override;
    // Stock, prop buttons, empty loadout, the side's model and buttons, an interstitial 0.8 s on.
    void OnEnable() override;

    void ChoiceProp(eng::ui::Button* prop);
    void RemoveUsedProp(eng::ui::Button* usedPropBtn);
    // Click sound only.
    void SetDisplayModelImage(eng::ui::Button* head);
    void CloseCharacterPanel();
    void StartGame();

    void ShowHiderOrHunter();
    void InitCharacterInfo();
    void InitCharacterBtn();
    // A character button (id j) pressed: locked asks for the video; unlocked is selected.
    void OnCharacterButton(int j);
    void UnlockCharacterVideo(int i);
    void UseCharacter(int index);
    void ShowCharacterModel();
    void AddUsedProp(const std::shared_ptr<eng::ui::Sprite>& choiceProp);
    void SetChooseImage(int index);
    void SetPropOrder();
    // One of the prop `name` leaves the save data; unknown names change nothing.
    static void SwitchPropName(const std::string& name);

  private:
    bool SlotEmpty(size_t slot) const;
    void SetSlot(size_t slot, std::shared_ptr<eng::ui::Sprite> sprite);
    std::shared_ptr<eng::ui::Sprite> SlotSprite(size_t slot) const;
    bool wired_ = false;
};
