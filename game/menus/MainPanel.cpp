/*
 * Sends the menu's buttons through one helper that shows the target panel and plays the click, and
 * keeps the avatar in step with the character-change event. Awake subscribes to that event and
 * OnDestroy unsubscribes with the handle kept in between. The side choices write their flag to the
 * GameManager before the character panel opens. ReturnTo is static, so other screens can load the
 * menu scene and have a given menu shown again once loading completes.
 */
#include "game/menus/MainPanel.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/adverts/ADManager.h"
#include "game/framework/GameManager.h"
#include "game/framework/PathData.h"
#include "game/framework/ResSvc.h"
#include "game/framework/SoundManager.h"
#include "game/framework/SoundName.h"
#include "game/menus/CharacterPanel.h"
#include "game/menus/ChatacterStorePanel.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/ModelPanel.h"
#include "game/menus/SettingPanel.h"
#include "game/menus/SignPanel.h"
#include "game/menus/StorePanel.h"
#include "game/menus/TreasurePanel.h"

void MainPanel::Awake() {
    // The lambda captures this, so the handle is kept: OnDestroy needs it to remove the listener
    // before the panel is gone.
    onChange_ = EventListener::On<int>(PathData::Event_ChangeCharacter,
                                       [this](int index) { ChangeTouxiang(index); });
    Invoke("close", 2.0f, [this] { close(); });
}

void MainPanel::OnDestroy() {
    if (onChange_ && EventListener::ListenerCount(PathData::Event_ChangeCharacter) > 0) {
        EventListener::Off<int>(PathData::Event_ChangeCharacter, onChange_);
    }
}

void MainPanel::Open(WindowManager* panel) {
    // A panel pointer left unset still gives the click sound, but nothing opens.
    if (panel) panel->SetWndState(true);
    menus::Click();
}

void MainPanel::OpenModelPanel() {
    Open(modelPanel);
}
void MainPanel::OpenStorePanel() {
    Open(storePanel);
}
void MainPanel::OpenChatacterStorePanel() {
    Open(chatacterStorePanel);
}
void MainPanel::OpenTreasurePanel() {
    Open(treasurePanel);
}
void MainPanel::OpenSignPanel() {
    Open(signPanel);
}
void MainPanel::OpenSettingPanel() {
    Open(settingPanel);
}
void MainPanel::OpenCharacterPanel() {
    Open(characterPanel);
}

void MainPanel::ChoicePlayerGame() {
    // Set before the panel opens, so code that runs on its opening already sees the new side.
    if (GameManager::Instance) GameManager::Instance->isHidden = true;
    OpenCharacterPanel();
}

void MainPanel::ChoiceEnemyGame() {
    if (GameManager::Instance) GameManager::Instance->isHidden = false;
    OpenCharacterPanel();
}

void MainPanel::ChangeTouxiang(int index) {
    GameManager* gm = GameManager::Instance;
    // The range is checked while the index is still signed; -1 cast to size_t would become a huge
    // position.
    if (!touxiang || !gm || index < 0 || index >= static_cast<int>(gm->touxiangList.size())) {
        return;
    }
    touxiang->sprite = gm->touxiangList[static_cast<size_t>(index)];
}

void MainPanel::close() {
    menus::Show(xinx, false);
}

void MainPanel::yszc() {
    if (ADManager::_instance) ADManager::_instance->yizc();
}

void MainPanel::more() {
    if (ADManager::_instance) ADManager::_instance->more();
}

void MainPanel::ReturnTo(eng::Application& app, MainPanel* menu) {
    // Loading ends later, when the menu may have been destroyed, so the callback holds a Ref and
    // tests it instead of keeping the raw pointer.
    eng::Ref<MainPanel> target(menu);
    auto loaded = [target] {
        if (target) target->SetWndState(true);
        if (SoundManager::instance) SoundManager::instance->PlayBgMusic(SoundName::mainBgm, 1.0f);
    };
    if (ResSvc::Instance) {
        ResSvc::Instance->AsyncLoadScene("Main", loaded);
    } else {
        app.LoadSceneAsync("Main")->completed = loaded;
    }
}
