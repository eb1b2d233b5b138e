// On-screen stick: a press inside its rectangle and the drag that follows set the movement
// input from the pointer's offset to the rectangle's centre, a full deflection at the edge of
// the circle inscribed in the rectangle. Releasing centres it again.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace eng::ui {

class RectTransform;

class Joystick : public ClonableComponent<Joystick>, public PointerHandler {
  public:
    RectTransform* handle = nullptr;  // the knob, moved with the stick (optional)
    float handleRange = 1.0f;         // knob travel, fraction of the radius [limit: >= 0]
    float deadZone = 0.0f;            // deflection below this reads as 0 [limit: 0..1)

    // Current deflection, each axis -1..1, length at most 1 (x right, y up).
    Vec2 value() const { return value_; }
    bool dragging() const { return pointer_ >= 0; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    void SetFromScreen(Vec2 position);
    void Publish();
    Vec2 value_{};
    int pointer_ = -1;
};

}  // namespace eng::ui
