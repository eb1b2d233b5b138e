// Base of everything the UI draws: a colour with alpha (what the fades change) and whether the
// pointer can hit it. Graphics draw in hierarchy order under their canvas, so later siblings
// are on top; the event system hit-tests them top-most first.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
  public:
    Color color = Color::White();  // tint and alpha [limit: 0..1 each]
    bool raycastTarget = true;     // false lets pointer presses fall through to what is below

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = mathf::Clamp01(a); }
    // The object's RectTransform (added when missing).
    RectTransform* rectTransform() const;
    // Root canvas that draws this graphic, nullptr when it is not under one.
    Canvas* canvas() const;
    // Active, enabled and under a root canvas: what the renderer draws.
    bool isDrawn() const;
};

}  // namespace eng::ui
