#include "engine/ui/Canvas.h"

#include <cmath>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace eng::ui {

Vec2 Canvas::effectiveScreenSize() const {
    if (screenSize.x > 0 && screenSize.y > 0) return screenSize;
    return referenceResolution;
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

// Bit for bit, so a NaN field counts as unchanged and -0 as changed.
bool Same(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Same(Vec2 a, Vec2 b) {
    return Same(a.x, b.x) && Same(a.y, b.y);
}

}  // namespace

const Canvas::Fit& Canvas::Fitted() const {
    if (!fit_.made || !Same(fit_.screen, screenSize) ||
        !Same(fit_.reference, referenceResolution) || !Same(fit_.match, matchWidthOrHeight)) {
        fit_.screen = screenSize;
        fit_.reference = referenceResolution;
        fit_.match = matchWidthOrHeight;
        const Vec2 s = effectiveScreenSize();
        fit_.scale = ScaleFactor(s, referenceResolution, matchWidthOrHeight);
        fit_.size = s / fit_.scale;
        fit_.made = true;
    }
    return fit_;
}

float Canvas::scaleFactor() const {
    return Fitted().scale;
}

Vec2 Canvas::canvasSize() const {
    return Fitted().size;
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
        if (s.x > 0 && s.y > 0 && !(screenSize.x > 0 && screenSize.y > 0)) screenSize = s;
    }
}

}  // namespace eng::ui
