/*
 * Builds the settings row for the language and handles its presses. Toggle asks Language for the
 * current state instead of keeping a copy, so a change made elsewhere can't leave the button out
 * of step.
 */
#include "content/texts/LanguageSwitch.h"

#include "content/framework/UiBuild.h"
#include "content/texts/Language.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void LanguageSwitch::Awake() {
    if (auto* button = gameObject()->GetComponent<eng::ui::Button>()) {
        button->onClick.AddListener([this] { Toggle(); });
    }
}

void LanguageSwitch::Toggle() {
    eng::Application& app = gameObject()->app();
    Language::Choose(app, Language::Current(app) == "en" ? "zh" : "en");
}

LanguageSwitch* LanguageSwitch::AddRow(eng::Application& app, eng::GameObject* window, float y) {
    namespace ui = content::ui;
    ui::AddText(ui::Rect(app, "language_btn_label", window, {0.5f, 1.0f}, {-130, y}, {260, 60}),
                "语言", 36);
    eng::GameObject* button =
        ui::Rect(app, "language_btn", window, {0.5f, 1.0f}, {130, y}, {200, 72});
    ui::AddImage(button, eng::Color(0.3f, 0.45f, 0.7f));
    // Added before LanguageSwitch, whose Awake looks for a Button on the same object and connects
    // nothing if there is none.
    button->AddComponent<eng::ui::Button>();
    auto* sw = button->AddComponent<LanguageSwitch>();
    // The caption is never rewritten: the table maps "中文" to "English" when drawn.
    sw->label = ui::AddText(ui::Fill(app, "Text", button), "中文", 32);
    return sw;
}
