#include "engine/ui/AdaptiveLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

int AdaptiveLayout::Choose(Vec2 size) const {
    // Narrow is tested first: with both set, a 1600 by 900 canvas gives 1, not 2.
    if (narrow && size.x < narrowBelow) return 1;
    if (low && size.y < lowBelow) return 2;
    return 0;
}

void AdaptiveLayout::Apply(int which) {
    const Placement& p = which == 1 && narrow ? *narrow : which == 2 && low ? *low : usual;
    RectTransform* rect = RectTransform::Of(gameObject());
    rect->SetAnchors(p.anchor, p.anchor);
    rect->pivot = p.pivot;
    rect->anchoredPosition = p.position;
    // Zero, negative or NaN scales fall back to 1.
    const float s = p.scale > 0.0f ? p.scale : 1.0f;
    transform().SetLocalScale({s, s, 1.0f});
    applied_ = which;
}

// Out of line: the frame's usual path (nothing changed) then saves no registers.
[[gnu::noinline]] void AdaptiveLayout::FindCanvas() {
    const RectTransform* rect = gameObject()->GetComponent<RectTransform>();
    canvas_ = rect ? rect->rootCanvas() : nullptr;
    canvasStamp_ = GameObject::structureStamp();
    canvasFound_ = true;
}

void AdaptiveLayout::Update() {
    if (!canvasFound_ || canvasStamp_ != GameObject::structureStamp()) FindCanvas();
    const Canvas* canvas = canvas_;
    const int which = canvas ? Choose(canvas->canvasSize()) : 0;
    if (which != applied_) Apply(which);
}

}  // namespace eng::ui
