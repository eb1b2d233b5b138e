#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng::ui {

void ClickEvent::AddListener(std::function<void()> listener) {
    if (!listener) return;
    auto next = listeners_ ? std::make_shared<std::vector<std::function<void()>>>(*listeners_)
                           : std::make_shared<std::vector<std::function<void()>>>();
    next->push_back(std::move(listener));
    listeners_ = std::move(next);
}

void ClickEvent::RemoveAllListeners() {
    listeners_.reset();
}

void ClickEvent::Invoke(const Object* who) const {
    // A listener may add or remove listeners (or destroy the button): run the list as it was.
    const auto listeners = listeners_;
    if (!listeners) return;
    Application* app = Application::CurrentOrNull();
    for (const auto& fn : *listeners) {
        if (app) {
            app->Guard("button listener", who, fn);
        } else {
            // With no current application there is no Guard to call, so the same isolation is done
            // here: a throw is logged and the next listener still runs.
            try {
                fn();
            } catch (const std::exception& e) {
                LOG_ERROR("button listener threw: {}", e.what());
            } catch (...) {
                LOG_ERROR("button listener threw an unknown exception");
            }
        }
    }
}

std::vector<Button*>& Button::Registry() {
    static auto* all = new std::vector<Button*>;
    return *all;
}

Button::Button() {
    Registry().push_back(this);
}

Button::Button(const Button& other)
    : ClonableComponent<Button>(other), PointerHandler(), interactable(other.interactable) {
    Registry().push_back(this);
}

Button::~Button() {
    std::vector<Button*>& all = Registry();
    auto it = std::find(all.begin(), all.end(), this);
    if (it != all.end()) {
        *it = all.back();
        all.pop_back();
    }
}

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Invoke(this);
    return true;
}

void Button::OnPointerDown(const PointerEvent&) {
    // A button that is not interactable still receives the press but does not show it.
    pressed_ = interactable;
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::OnDisable() {
    // Without this, a button hidden while held could still look pressed when shown again.
    pressed_ = false;
}

}  // namespace eng::ui
