// Layout of a UI element inside its parent's rectangle: anchors (fractions of the parent's
// rectangle), pivot (fraction of its own), position of the pivot relative to the anchors, and
// size relative to the anchors' span. The object's transform localScale scales it around its
// pivot (the scale tweens use this); rotation and localPosition are not used by the UI.
// Objects between a canvas and an element that carry no RectTransform pass their parent's
// rectangle through unchanged.
// Costs: GetWorldRect walks the parent chain up to the canvas: linear in the depth.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace eng::ui {

class Canvas;

struct Rect {
    float x = 0;       // left edge
    float y = 0;       // bottom edge (canvas units) or top edge (screen rectangles)
    float width = 0;   // [limit: >= 0 for a rectangle that contains anything]
    float height = 0;  // [limit: >= 0 for a rectangle that contains anything]
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    // Edges included.
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public ClonableComponent<RectTransform> {
  public:
    Vec2 anchorMin{0.5f, 0.5f};  // lower-left anchor, fraction of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f};  // upper-right anchor, fraction of the parent's rectangle
    Vec2 pivot{0.5f, 0.5f};      // fraction of this rectangle that positions and scales it
    Vec2 anchoredPosition{};     // pivot offset from the anchor point, canvas units
    Vec2 sizeDelta{100, 100};    // size minus the anchors' span, canvas units

    // The object's RectTransform, added when it has none (nullptr for a null object).
    static RectTransform* Of(GameObject* object);

    // Rectangle relative to the pivot, before scaling (x, y = -pivot * size).
    Rect rect() const;
    // Rectangle in canvas units (bottom-left origin), with the scales of the chain.
    Rect GetWorldRect() const;
    // Same in window pixels (top-left origin); the canvas rectangle when not under a canvas.
    Rect GetScreenRect() const;
    // The same for any object under a canvas, with or without a RectTransform of its own
    // (without one it covers its parent's rectangle).
    static Rect WorldRectOf(const Transform& transform);
    static Rect ScreenRectOf(const Transform& transform);
    // The nearest canvas above (or on) this object; nullptr when there is none.
    Canvas* canvas() const;
    // The root canvas that draws this element; nullptr when there is none.
    Canvas* rootCanvas() const;

    // Helpers for content set-up.
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent: anchors 0..1, no size delta, no offset.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {};
        anchoredPosition = {};
    }
};

}  // namespace eng::ui
