// The side choice: hider or hunter. Every opening starts on hider. The two side images show
// the choice by their alpha (chosen 1, the other 0.5, faded over 0.3 s).
#pragma once

#include "game/framework/WindowManager.h"

namespace eng::ui {
class Image;
}

class CharacterPanel;

class ModelPanel : public WindowManager {
  public:
    ModelPanel* modelPanel = nullptr;          // itself, set when started
    CharacterPanel* characterPanel = nullptr;  // opened by IntoChoiceCharPanel
    eng::ui::Image* player = nullptr;          // the hider side's image
    eng::ui::Image* enemy = nullptr;           // the hunter side's image

    void Start() override;
    void OnEnable() override;

    // Hider chosen: GameManager.isHidden = true.
    void ChoicePlayer();
    // Hunter chosen: GameManager.isHidden = false.
    void ChoiceEnemy();
    void CloseModelPanel();
    // Closes this panel and opens the character panel.
    void IntoChoiceCharPanel();

  private:
    void Choose(bool hider);
};
