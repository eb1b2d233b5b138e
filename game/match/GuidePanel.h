// The role's instructions before a match: one page (the hider's or the hunter's), shown by the
// match controller every match. Its close button "cancel_btn" hides it and starts the
// count-down of the match.
#pragma once

#include "game/framework/WindowManager.h"

class GamePanel;

class GuidePanel : public WindowManager {
  public:
    GamePanel* gamePanel = nullptr;  // the match HUD this guide belongs to (scene)

    // Each opening asks for an interstitial advert 0.8 s later.
    void OnEnable() override;
    // "cancel_btn": hide the guide and enter play (GameSys.IntoGame). Other buttons: nothing.
    void OnBtnClick(eng::GameObject* go) override;
};
