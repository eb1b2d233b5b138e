// The repair bar of the human hider: while open it shows how far the machine the character
// stands at is decoded (values above full show full), and closes itself when the character
// knows no machine.
#pragma once

#include "game/framework/WindowManager.h"

namespace eng::ui {
class Image;
}

class RepairPanel : public WindowManager {
  public:
    eng::ui::Image* image_Prg = nullptr;  // the filled bar (scene)
    bool isRepair = false;                // the bar follows the machine

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
};
