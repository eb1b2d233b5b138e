// The AI button of the settings panel: it shows which AI plays the matches ("经典" for the
// direct-switch pair, "状态机" for the state-machine pair) and switches to the other one when
// pressed. The choice is kept in the preference store and takes effect from the next match.
#pragma once

#include "engine/core/Component.h"

namespace eng::ui {
class Text;
}

class AiSwitch : public eng::Behaviour {
  public:
    eng::ui::Text* label = nullptr;  // the button's caption (scene)

    void Awake() override;
    void OnEnable() override;
    // Switches to the other AI.
    void Toggle();
    void ShowLabel();

    static constexpr const char* kDirectLabel = "经典";
    static constexpr const char* kFsmLabel = "状态机";
};
