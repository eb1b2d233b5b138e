/*
 * Converts a pointer's position into the app's movement input. Press and drag both go through
 * SetFromScreen, which computes the deflection, moves the knob and publishes. Release and disable
 * share OnPointerUp, which centres the stick and clears analogMovement.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

void Joystick::OnPointerDown(const PointerEvent& e) {
    pointer_ = e.pointerId;
    SetFromScreen(e.position);
}

void Joystick::OnDrag(const PointerEvent& e) {
    if (e.pointerId == pointer_) SetFromScreen(e.position);
}

void Joystick::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = -1;
    value_ = {};
    if (handle) handle->anchoredPosition = {};
    InputState& in = gameObject()->app().input();
    in.move = {};
    in.analogMovement = false;
}

void Joystick::OnDisable() {
    // With no pointer held, the move input may come from another device, so it is left alone.
    if (pointer_ < 0) return;
    // A hidden stick must not keep the character walking.
    OnPointerUp(PointerEvent{pointer_, {}, {}, {}, nullptr});
}

void Joystick::RemapReferences(const CloneMap& map) {
    handle = map.Map(handle);
}

void Joystick::SetFromScreen(Vec2 position) {
    Canvas* c = RectTransform::Of(gameObject())->rootCanvas();
    Rect r = RectTransform::WorldRectOf(transform());
    float radius = std::min(r.width, r.height) * 0.5f;
    Vec2 v{};
    // Without a canvas, or with an empty rectangle, v stays zero and is still published; the
    // radius test also prevents a division by zero.
    if (c && radius > 0) {
        Vec2 p = c->ScreenToCanvas(position);
        // For a 200 by 100 rectangle the radius is 50: a pointer 30 right of the centre gives 0.6,
        // one 80 right gives 1.6, cut to 1 below.
        v = (p - r.center()) / radius;
        float len = v.Length();
        if (len > 1.0f) v = v / len;
        if (len < deadZone) v = {};
        // Knob offsets are in the knob's parent's units: undo the scales above the stick.
        if (handle) {
            Rect local = RectTransform::Of(gameObject())->rect();
            float localRadius = std::min(local.width, local.height) * 0.5f;
            handle->anchoredPosition = v * (localRadius * std::max(0.0f, handleRange));
        }
    }
    value_ = v;
    Publish();
}

void Joystick::Publish() {
    InputState& in = gameObject()->app().input();
    in.move = value_;
    in.analogMovement = true;
}

}  // namespace eng::ui
