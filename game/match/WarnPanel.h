// A warning pulse over the match screen: the warning image brightens to half opacity and dims
// to 0.2, half a second each. How often it repeats is up to the caller.
#pragma once

#include "game/framework/WindowManager.h"

namespace eng::ui {
class Image;
}

class WarnPanel : public WindowManager {
  public:
    WarnPanel* warnPanel = nullptr;       // itself, set when started
    eng::ui::Image* imageWarn = nullptr;  // the warning image (scene)

    void Start() override;

    // One pulse: alpha to 0.5 over 0.5 s, then to 0.2 over 0.5 s.
    void WarnAni();
};
