// Three animated hints of the match screen, each a fade in and, after a short hold, out again:
// the start hint, the task hint (image, mode text and task text together) and a short tip. No
// part of the match flow plays them yet; they are there for the flow to call.
#pragma once

#include "game/framework/WindowManager.h"

namespace eng {
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace eng

class TipPanel : public WindowManager {
  public:
    TipPanel* tipPanel = nullptr;           // itself, set when started
    eng::ui::Text* textStartTip = nullptr;  // (scene)
    eng::ui::Text* textModel = nullptr;
    eng::ui::Image* imageTask = nullptr;
    eng::ui::Text* textTask = nullptr;
    eng::ui::Text* textTip = nullptr;
    eng::ui::Image* imageTip = nullptr;

    void Start() override;

    // Start hint: in over 0.8 s, hold 0.5 s, out over 0.8 s.
    void SetSartTipAni();
    // Task hint: image, mode and task in over 0.8 s, hold 0.5 s, out over 0.8 s.
    void SetTaskAni();
    // Tip: text and image in over 0.5 s, hold 0.5 s, out over 0.5 s.
    void SetTipAni();
};
