// The heal bar of the human hider rescuing a downed AI team-mate: it follows the cure's
// progress and closes itself at once when the cure stops; a new heal starts it at 0.
#pragma once

#include "engine/core/Object.h"
#include "game/framework/WindowManager.h"

namespace eng::ui {
class Image;
}

class AiInteractable;

class CurePanel : public WindowManager {
  public:
    eng::ui::Image* image_Prg = nullptr;  // the filled bar (scene)
    eng::Ref<AiInteractable> ai;          // the rescue being shown
    float CureTotalTime = 10.0f;          // seconds the cure needs

    // Takes the rescue in reach of the character and its length.
    void SetCureTime();
    void Update() override;
    void OnDisable() override;
};
