// On-screen action button that drives one flag of the input state: jump, sprint or interact.
// By default the flag follows the press (true while held, false on release; the controller
// may clear jump itself once it has jumped). With `toggle`, each press flips the flag (a
// sprint switch).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace eng::ui {

class InputButton : public ClonableComponent<InputButton>, public PointerHandler {
  public:
    enum class Action { Jump, Sprint, Interact };

    Action action = Action::Jump;  // the input flag this button drives
    bool toggle = false;           // true: a press flips the flag, release does nothing

    bool pressed() const { return held_; }
    // What a press does, without a pointer (tests, the bot).
    void Press();
    void Release();

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

  private:
    bool& Flag() const;
    int pointer_ = -1;
    bool held_ = false;
};

}  // namespace eng::ui
