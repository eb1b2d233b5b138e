#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace eng::ui {

Vec2 Canvas::effectiveScreenSize() const {
    if (screen_.x > 0 && screen_.y > 0) return screen_;
    return reference_;
}

namespace {

float ScaleFactor(Vec2 s, Vec2 r, float match) {
    if (!(r.x > 0) || !(r.y > 0) || !(s.x > 0) || !(s.y > 0)) return 1.0f;
    float logW = std::log2(s.x / r.x);
    float logH = std::log2(s.y / r.y);
    float m = mathf::Clamp01(std::isnan(match) ? 0.5f : match);
    float f = std::exp2(logW + (logH - logW) * m);
    return std::isfinite(f) && f > 0 ? f : 1.0f;
}

}  // namespace

Canvas::Canvas() {
    Refit();
}

void Canvas::Refit() {
    const Vec2 s = effectiveScreenSize();
    scale_ = ScaleFactor(s, reference_, match_);
    size_ = s / scale_;
}

void Canvas::SetReferenceResolution(Vec2 units) {
    reference_ = units;
    Refit();
}

void Canvas::SetScreenSize(Vec2 pixels) {
    screen_ = pixels;
    Refit();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    match_ = match;
    Refit();
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    float f = scaleFactor();
    return {screen.x / f, (effectiveScreenSize().y - screen.y) / f};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    float f = scaleFactor();
    return {p.x * f, effectiveScreenSize().y - p.y * f};
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    }
    return true;
}

void Canvas::Awake() {
    // A canvas built after the window size is known takes it at once.
    if (auto* es = gameObject()->app().FindService<EventSystem>()) {
        Vec2 s = es->screenSize();
        if (s.x > 0 && s.y > 0 && !(screen_.x > 0 && screen_.y > 0)) SetScreenSize(s);
    }
}

}  // namespace eng::ui
