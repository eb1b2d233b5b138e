// The stamina gauge of the sprint button: a full gauge lasts 7 s of sprinting and refills from
// empty in 7 s while the sprint flag is clear. At empty, sprinting switches off. Speed shoes give
// sprint speed without touching the gauge (they do not set the sprint flag).
#pragma once

#include "engine/core/Component.h"

namespace eng {
struct InputState;
}
namespace eng::ui {
class Image;
}

class SprintButton;

class Sprint : public eng::Behaviour {
  public:
    eng::ui::Image* image = nullptr;       // the filled gauge, fill 0..1
    eng::InputState* input = nullptr;      // the player's input state (the application's if unset)
    SprintButton* sprintButton = nullptr;  // the toggle switched off at empty

    static constexpr float kGaugeSeconds = 7.0f;  // full drain and full refill time

    void Awake() override;
    void Update() override;
};
