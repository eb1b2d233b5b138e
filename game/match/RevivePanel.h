// The knock-down bar of the human hider: full when the character goes down, running empty over
// the window the character has left to get up (CharacterManager.reviveTime counts it down).
// Hiding it restores the window, so the next knock-down gives the full time again.
#pragma once

#include "engine/core/Component.h"

namespace eng::ui {
class Image;
}

class RevivePanel : public eng::Behaviour {
  public:
    eng::ui::Image* image_Prg = nullptr;  // the filled bar (scene)
    bool isDeathing = false;              // the window runs
    float countNum = 10.0f;               // the window's full length, seconds

    void Update() override;

    // The character went down: the panel shows a full bar and remembers the window's length.
    void ShowDeathPanel();
    // The character got up or the window ran out: the panel goes and the window is restored.
    void HideDeathPanel();
};
