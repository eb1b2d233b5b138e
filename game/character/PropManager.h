// The effects of the in-match props. For now it carries what the revive needs: when the human
// hider gets up after a knock-down, its status entry is refilled. The six item props plug in here
// (BloodBag, SpeedShoes, ...) when the in-match prop buttons arrive.
#pragma once

#include "engine/core/Component.h"

class PlayerStatusPanel;

class PropManager : public eng::Behaviour {
  public:
    static PropManager* Instance;
    PlayerStatusPanel* playerStatusPanel =
        nullptr;               // the status panel (scene; else the game manager's)
    bool playerModel = false;  // copy of GameManager.isHidden taken at start: the human hides

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The human hider got up: its health bar on the status panel is refilled. Hunter: nothing.
    void Revive();
};
