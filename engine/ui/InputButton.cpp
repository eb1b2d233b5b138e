/*
 * Turns presses, from a pointer or straight from code, into writes on one flag of the app's input
 * state. held_ lets a press be released just once, and pointer_ ties that release to the pointer
 * that started it.
 */
#include "engine/ui/InputButton.h"

#include "engine/core/GameObject.h"

namespace eng::ui {

bool& InputButton::Flag() const {
    InputState& in = gameObject()->app().input();
    switch (action) {
        case Action::Sprint:
            return in.sprint;
        case Action::Interact:
            return in.interact;
        case Action::Jump:
        default:
            return in.jump;
    }
}

void InputButton::Press() {
    held_ = true;
    bool& f = Flag();
    f = toggle ? !f : true;
}

void InputButton::Release() {
    // Disabling an idle button ends here, so a flag set by another device survives.
    if (!held_) return;
    held_ = false;
    if (!toggle) Flag() = false;
}

void InputButton::OnPointerDown(const PointerEvent& e) {
    if (held_) return;
    pointer_ = e.pointerId;
    Press();
}

void InputButton::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = -1;
    Release();
}

void InputButton::OnDisable() {
    pointer_ = -1;
    Release();
}

}  // namespace eng::ui
