/*
 * Walks up the hierarchy to tie a graphic to its canvas; nothing is cached, so a reparented
 * graphic gives the new answer at once.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // No early exit, so the outermost canvas wins over nested ones.
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    }
    return found;
}

bool Graphic::isDrawn() const {
    if (!isActiveAndEnabled()) return false;
    Canvas* c = canvas();
    return c && c->isActiveAndEnabled();
}

}  // namespace eng::ui
