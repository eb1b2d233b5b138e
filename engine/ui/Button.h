// A pressable UI element: a click (pointer down and up on it, or Click() from code or the
// headless bot) runs its listeners in the order they were added, while the button is
// interactable and its object active. Each listener runs under the application's guard, so a
// listener that throws ends only itself.
// Copying a button (Instantiate) does not copy its listeners: they belong to whoever added
// them (a panel wires its own buttons when it wakes).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace eng::ui {

// The listeners of one button.
class ClickEvent {
  public:
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();
    size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }
    // Runs every listener (those added meanwhile wait for the next click); `who` names the
    // owner in the log when a listener throws.
    void Invoke(const Object* who = nullptr) const;

  private:
    // Replaced, never edited, when listeners come or go: a click holds the list it runs (a
    // listener may add or remove listeners, or destroy the button) without copying it.
    std::shared_ptr<const std::vector<std::function<void()>>> listeners_;
};

class Button : public ClonableComponent<Button>, public PointerHandler {
  public:
    Button();
    Button(const Button& other);
    ~Button() override;
    Button& operator=(const Button&) = delete;

    ClickEvent onClick;
    bool interactable = true;  // false: greyed out, clicks do nothing

    // Held down by a pointer right now (for the pressed look).
    bool pressed() const { return pressed_; }
    // Programmatic press: runs the listeners when interactable and active; true if it did.
    bool Click();

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnDisable() override;

    // Every button alive, in no particular order (FindButton reads it instead of walking the
    // whole UI tree).
    static const std::vector<Button*>& all() { return Registry(); }

  private:
    bool pressed_ = false;
    // Never freed, so a button that outlives the program's statics still finds it.
    static std::vector<Button*>& Registry();
};

}  // namespace eng::ui
