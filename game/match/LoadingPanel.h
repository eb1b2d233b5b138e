// The loading panel: open while a scene loads behind it, showing the load's progress as a
// percentage and a filled bar. The scene loader (ResSvc) opens it, feeds it and closes it.
#pragma once

#include "game/framework/WindowManager.h"

class LoadingPanel : public WindowManager {
  public:
    eng::ui::Text* textPrg = nullptr;         // "37%" (set in the template)
    eng::ui::Image* imageProgress = nullptr;  // the filled bar (set in the template)

    // Each opening starts from "0%" and an empty bar.
    void OnEnable() override;
    // prg 0..1: the text shows the whole part of prg * 100 and "%", the bar fills to prg.
    void SetProgress(float prg);
};
