// The character store: all seven characters with portrait, name and description, the fragment
// progress of the one on display (three fragments unlock a character) and one action for it:
// unlock with fragments, unlock by a rewarded video, or use. Showing an unlocked character puts
// it in use at once. Unlocking does not spend the fragments.
//
// Buttons report to OnBtnClick through the panel base and act by name:
//   "player1".."player4"  show character 0..3      "enemy1".."enemy3"  show character 4..6
//   "unlock_btn"          unlock with fragments    "unlock_btn_video"  unlock after a video
//   "use_btn"             use the character on display
// Every press under the panel plays the click sound. The panel also receives the unlocks sent
// on "EventGetCharacter" (the seventh sign-in) from its first opening on; its first opening
// also resets the chosen characters to 0 and 4.
#pragma once

#include <vector>

#include "game/framework/EventListener.h"
#include "game/framework/WindowManager.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace eng

class ChatacterStorePanel : public WindowManager {
  public:
    ChatacterStorePanel* chatacterStorePanel = nullptr;  // itself, set when started
    eng::ui::Text* clip = nullptr;                       // "N/3"
    eng::ui::Image* imageClip = nullptr;                 // the same as a fill, 0..1
    eng::ui::Text* name = nullptr;                       // the character's Chinese name
    eng::ui::Text* info = nullptr;                       // its description
    eng::GameObject* unlockBtnObj = nullptr;             // "unlock_btn"
    eng::GameObject* unlockBtnObj_video = nullptr;       // "unlock_btn_video"
    eng::GameObject* use_btn = nullptr;                  // "use_btn"
    std::vector<eng::ui::Button*> playersBtn;            // [4] the hider buttons (length only)
    // [7] by id: child 0 the frame, child 0 of it the portrait, child 1 the lock overlay.
    std::vector<eng::ui::Button*> allCharacters;
    std::vector<bool>* unlockCharacterData = nullptr;     // the save data's unlockCharacter
    std::vector<int>* unlockCharacterClipData = nullptr;  // the save data's characterChip
    int currentUseIndex = 0;
    int currentSelectIndex = 0;

    // The base's wiring, the chosen characters reset, the unlock event followed.
    void OnAwake() override;
    void OnDestroy() override;
    void Start() override;
    void OnEnable() override;
    void OnBtnClick(eng::GameObject* go) override;

    void ShowCharacter(int index);
    void SetUnLockObjActive(int index);
    // Three or more fragments (ids without fragments always count as full).
    bool DetectClipData(int index);
    void UnlockCharacter(int i);
    void UseCharacter(int index);
    void InitCharacterImage();
    void CloseChatacterStorePanel();

    // The fragment entry of a character id, -1 for ids 0 and 4 (and any other id).
    static int FragmentEntry(int id);

  private:
    void TakeSaveData();
    void RefreshLocks();
    void SetChooseImage(int index);
    bool Unlocked(int id) const;
    int Fragments(int id) const;
    EventListener::Callback<int> onUnlock_;
    bool subscribed_ = false;
};
