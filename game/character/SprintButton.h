// The on-screen sprint toggle. Pressing it flips `isSprint` and sends the new state through
// `buttonStateOutputEvent`, which the scene routes to the input state's sprint flag.
#pragma once

#include <functional>

#include "engine/core/Component.h"

class SprintButton : public eng::Behaviour {
  public:
    std::function<void(bool)> buttonStateOutputEvent;  // receives every new toggle state
    std::function<void()> buttonClickOutputEvent;      // receives every click
    bool isSprint = false;                             // the toggle's state

    // Pointer pressed on the button: toggles sprinting.
    void OnPointerDown();
    // Pointer clicked the button.
    void OnPointerClick();
    // Switches sprinting off (the gauge ran empty).
    void StopSprint();
    void OutputButtonStateValue(bool buttonState);
    void OutputButtonClickEvent();
};
