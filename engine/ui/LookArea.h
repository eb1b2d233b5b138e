// On-screen camera pad: dragging a pointer that went down on it turns the camera. The drag of
// a frame is written to the look input once, in the Input phase of the next frame, as pixels
// with y up; the frame after the drag ends it writes zero once. While nobody drags it, it
// leaves the look input to the mouse or the gamepad.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace eng::ui {

class LookArea : public ClonableComponent<LookArea>, public PointerHandler, public FrameListener {
  public:
    float sensitivity = 1.0f;  // look units per screen pixel dragged [limit: >= 0]
    bool invertY = false;      // true: dragging up looks down

    bool dragging() const { return pointer_ >= 0; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnInputFrame() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    Vec2 pending_{};
    int pointer_ = -1;
    bool wrote_ = false;
};

}  // namespace eng::ui
