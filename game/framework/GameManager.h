// The persistent hub of the game, made once per run from the "GameManager" template by the
// start-up hook: the chosen role and characters, the save data, the panels that outlive every
// scene change (main menu, HUD, status panel, settlement, loading panel, tip box) and the match
// controller of the loaded match. A new tip replaces the shown one at once and stays 3 s.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "game/framework/SingletonMono.h"

namespace eng::ui {
class Text;
struct Sprite;
}  // namespace eng::ui

class GameSys;
class PlayerData;
class SettlePanel;
class GamePanel;
class LoadingPanel;
class PlayerStatusPanel;
class MainPanel;

class GameManager : public SingletonMono<GameManager> {
  public:
    // The match controller of the loaded match scene; empty outside a match (and it empties
    // itself when that scene goes).
    eng::Ref<GameSys> gameSys;
    PlayerData* playerData = nullptr;  // the save data on this object
    bool isHidden = true;              // the human's role: true hider, false hunter
    SettlePanel* settlePanel = nullptr;
    GamePanel* gamePanel = nullptr;
    LoadingPanel* loadingPanel = nullptr;
    PlayerStatusPanel* playerStatusPanel = nullptr;
    eng::ui::Text* tipsText = nullptr;                           // the tip box is its parent object
    int currentHideIndex = 0;                                    // chosen hider, catalogue id 0..3
    int currentHunterIndex = 4;                                  // chosen hunter, catalogue id 4..6
    std::vector<std::shared_ptr<eng::ui::Sprite>> touxiangList;  // avatar per character id 0..6
    MainPanel* mainPanel = nullptr;

    // Publishes the hub, loads the save data (creating it on the first start) and resets the
    // chosen characters.
    void Awake() override;

    // gameSys = the GameSys of the scene object named "GameSys" (right after "Game" loads).
    void FindGameSys();
    // Shows `tipsMessage` in the tip box, above its siblings, for 3 s from now.
    void ShowMissonTips(std::string_view tipsMessage);
    void HideMissonTips();
    // Destroys the hub's object; nothing calls it.
    void DestroyObj();
    // The single exit of every ending (the caller has set GameSys.final first): hides the
    // match's controls, closes the HUD and the status panel, opens the settlement, stops the
    // AI and the running/decoding/heartbeat loops. The match music keeps playing. Two endings
    // may both arrive here; the settlement shows what the first one set.
    void StopGame();
};
