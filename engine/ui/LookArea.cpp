/*
 * Collects the drag deltas of one pointer and hands them to the look input once per input frame.
 * Pointer events only add to pending_; OnInputFrame, reached through the listener registered in
 * OnEnable, writes it out and clears it. wrote_ records that the look input still holds this pad's
 * value and must be zeroed.
 */
#include "engine/ui/LookArea.h"

#include "engine/core/GameObject.h"

namespace eng::ui {

void LookArea::OnPointerDown(const PointerEvent& e) {
    // The first pointer keeps the pad until it lifts; a second finger is ignored.
    if (pointer_ < 0) pointer_ = e.pointerId;
}

void LookArea::OnDrag(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    // Screen y grows downwards; look y grows upwards.
    float dy = invertY ? e.delta.y : -e.delta.y;
    pending_ = pending_ + Vec2{e.delta.x, dy} * sensitivity;
}

void LookArea::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId == pointer_) pointer_ = -1;
}

void LookArea::OnInputFrame() {
    InputState& in = gameObject()->app().input();
    // pending_ is tested as well, so movement made just before the release still reaches the
    // camera.
    if (dragging() || pending_.x != 0 || pending_.y != 0) {
        in.look = pending_;
        pending_ = {};
        wrote_ = true;
    } else if (wrote_) {
        // The drag has ended: stop the camera once, then leave the look to other devices.
        in.look = {};
        wrote_ = false;
    }
}

void LookArea::OnEnable() {
    EventSystem::Get(gameObject()->app()).AddFrameListener(this);
}

void LookArea::OnDisable() {
    pointer_ = -1;
    pending_ = {};
    if (wrote_) gameObject()->app().input().look = {};
    wrote_ = false;
    if (auto* es = gameObject()->app().FindService<EventSystem>()) es->RemoveFrameListener(this);
}

void LookArea::OnDestroy() {
    if (auto* es = gameObject()->app().FindService<EventSystem>()) es->RemoveFrameListener(this);
}

}  // namespace eng::ui
