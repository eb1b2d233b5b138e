// The language button of the settings panel: it shows the language on screen by its own name
// (its caption "中文" reads "English" in English) and switches to the other one when pressed,
// keeping the choice for the next starts (Language::Choose).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Application;
class GameObject;
}  // namespace eng
namespace eng::ui {
class Text;
}

class LanguageSwitch : public eng::Behaviour {
  public:
    eng::ui::Text* label = nullptr;  // the button's caption (scene)

    void Awake() override;
    // Switches to the other language.
    void Toggle();

    // The settings panel's row: the caption "语言" and the button "language_btn", centred on
    // `y` below the top of `window` (the panel's layout units).
    static LanguageSwitch* AddRow(eng::Application& app, eng::GameObject* window, float y);
};
