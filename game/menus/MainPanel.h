// The main menu hub of "Main": the way to every other menu panel, the side choice, the avatar
// of the character on display and the platform's privacy-policy and more-games pages. It lives
// in the persistent "GameManager" template and is reopened whenever "Main" loads again.
//
// Its creation step is its own (no automatic wiring of its buttons: the scene binds them): it
// follows "Event_ChangeCharacter" with the avatar and hides the `xinx` overlay 2 s later.
#pragma once

#include "engine/core/Object.h"
#include "game/framework/EventListener.h"
#include "game/framework/WindowManager.h"

namespace eng {
class Application;
class GameObject;
namespace ui {
class Image;
}
}  // namespace eng

class ModelPanel;
class StorePanel;
class CharacterPanel;
class ChatacterStorePanel;
class TreasurePanel;
class SignPanel;
class SettingPanel;

class MainPanel : public WindowManager {
  public:
    ModelPanel* modelPanel = nullptr;                    // side choice
    StorePanel* storePanel = nullptr;                    // prop store
    CharacterPanel* characterPanel = nullptr;            // character and loadout
    ChatacterStorePanel* chatacterStorePanel = nullptr;  // character store
    TreasurePanel* treasurePanel = nullptr;              // free chests
    SignPanel* signPanel = nullptr;                      // daily sign-in
    SettingPanel* settingPanel = nullptr;                // settings
    eng::ui::Image* touxiang = nullptr;                  // avatar of the character on display
    eng::GameObject* xinx = nullptr;                     // overlay hidden 2 s after creation

    void Awake() override;
    void OnDestroy() override;

    void OpenModelPanel();
    void OpenStorePanel();
    void OpenChatacterStorePanel();
    void OpenTreasurePanel();
    void OpenSignPanel();
    void OpenSettingPanel();
    void OpenCharacterPanel();
    // Hider (true) or hunter, then the character panel.
    void ChoicePlayerGame();
    void ChoiceEnemyGame();
    // The avatar shows GameManager.touxiangList[index] (ids outside the list change nothing).
    void ChangeTouxiang(int index);
    // Hides the overlay.
    void close();
    // The platform's privacy-policy and more-games pages (nothing without a platform).
    void yszc();
    void more();

    // Loads "Main" (behind the loading panel when the loader runs), then reopens `menu` if it
    // still lives and plays the menu music again: the way back from the settlement and the
    // reward box.
    static void ReturnTo(eng::Application& app, MainPanel* menu);

  private:
    void Open(WindowManager* panel);
    EventListener::Callback<int> onChange_;
};
