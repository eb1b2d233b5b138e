/*
 * Flips the stored AI choice on a button press and shows it in the caption. The preference store
 * holds the only copy, so the caption is read back from it after each switch and at each opening.
 */
#include "game/menus/AiSwitch.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ai/AiGeneration.h"

void AiSwitch::Awake() {
    if (auto* button = gameObject()->GetComponent<eng::ui::Button>()) {
        button->onClick.AddListener([this] { Toggle(); });
    }
}

void AiSwitch::OnEnable() {
    ShowLabel();
}

void AiSwitch::Toggle() {
    eng::Preferences& prefs = gameObject()->app().prefs();
    // Any stored value other than fsm switches to fsm.
    SaveAiGeneration(prefs, LoadAiGeneration(prefs) == AiGeneration::fsm ? AiGeneration::direct
                                                                         : AiGeneration::fsm);
    ShowLabel();
}

void AiSwitch::ShowLabel() {
    if (!label) return;
    label->text = LoadAiGeneration(gameObject()->app().prefs()) == AiGeneration::fsm ? kFsmLabel
                                                                                     : kDirectLabel;
}
