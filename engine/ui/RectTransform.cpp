/*
 * Works out where UI elements lie by recursing up the transform chain to the root canvas, then
 * applying anchors, pivots and scales on the way back down. FrameOf does the layout, ToCanvas
 * turns its result into canvas units, and ScreenRectOf converts those to pixels. No result is
 * stored here, so a changed anchor or scale shows in the next query.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace eng::ui {

namespace {

// How a node's local coordinates (origin at its pivot) map to canvas units, and its local
// rectangle in those coordinates.
struct Frame {
    Vec2 offset;
    Vec2 scale{1, 1};
    Rect local;
};

const Canvas* RootCanvasOf(const Transform* t) {
    const Canvas* found = nullptr;
    for (; t; t = t->parent()) {
        // Overwritten on the way up, so the topmost canvas wins; canvas() stops at the nearest one
        // instead.
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    }
    return found;
}

Frame FrameOf(const Transform* t) {
    if (!t) return {};
    const GameObject* g = t->gameObject();
    // Only a root canvas ends the recursion; a nested one is laid out like an ordinary element.
    if (auto* c = g->GetComponent<Canvas>(); c && c->isRootCanvas()) {
        Vec2 s = c->canvasSize();
        return {{}, {1, 1}, {0, 0, s.x, s.y}};
    }
    Frame pf = FrameOf(t->parent());
    auto* rt = g->GetComponent<RectTransform>();
    // The localScale of an object without a RectTransform is ignored as well.
    if (!rt) return pf;
    const Rect& P = pf.local;
    Vec2 amin{P.x + rt->anchorMin.x * P.width, P.y + rt->anchorMin.y * P.height};
    Vec2 amax{P.x + rt->anchorMax.x * P.width, P.y + rt->anchorMax.y * P.height};
    Vec2 span = amax - amin;
    Vec2 size = span + rt->sizeDelta;
    // In an 800 wide canvas, anchors and pivot at 0.5, anchoredPosition.x 10 and sizeDelta.x 100
    // give span 0 and the pivot at 410; local.x is -50, so the left edge lands at 360.
    Vec2 pivotPos{amin.x + span.x * rt->pivot.x + rt->anchoredPosition.x,
                  amin.y + span.y * rt->pivot.y + rt->anchoredPosition.y};
    Vec3 ls = t->localScale();
    Frame f;
    // pivotPos is in the parent's units, so only the parent's scale applies; the element's own
    // scale then leaves its pivot in place.
    f.offset = {pf.offset.x + pivotPos.x * pf.scale.x, pf.offset.y + pivotPos.y * pf.scale.y};
    f.scale = {pf.scale.x * ls.x, pf.scale.y * ls.y};
    f.local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    return f;
}

Rect ToCanvas(const Frame& f) {
    float xa = f.offset.x + f.local.x * f.scale.x;
    float xb = f.offset.x + (f.local.x + f.local.width) * f.scale.x;
    float ya = f.offset.y + f.local.y * f.scale.y;
    float yb = f.offset.y + (f.local.y + f.local.height) * f.scale.y;
    // A negative scale swaps the two edges, hence the minimum and the absolute size.
    return {std::min(xa, xb), std::min(ya, yb), std::fabs(xb - xa), std::fabs(yb - ya)};
}

}  // namespace

RectTransform* RectTransform::Of(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

Rect RectTransform::WorldRectOf(const Transform& t) {
    return ToCanvas(FrameOf(&t));
}

Rect RectTransform::ScreenRectOf(const Transform& t) {
    Rect r = WorldRectOf(t);
    const Canvas* c = RootCanvasOf(&t);
    float f = c ? c->scaleFactor() : 1.0f;
    // With factor 2 and a screen 1200 high, a rectangle at y 100 of height 50 gets screen y 1200 -
    // 150 * 2 = 900.
    float h = c ? c->effectiveScreenSize().y : 0.0f;
    // Canvas y grows upwards, screen y downwards: the top edge becomes the screen's y.
    return {r.x * f, h - (r.y + r.height) * f, r.width * f, r.height * f};
}

Rect RectTransform::rect() const {
    Frame f = FrameOf(&transform());
    return f.local;
}

Rect RectTransform::GetWorldRect() const {
    return WorldRectOf(transform());
}

Rect RectTransform::GetScreenRect() const {
    return ScreenRectOf(transform());
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    }
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    return const_cast<Canvas*>(RootCanvasOf(&transform()));
}

}  // namespace eng::ui
