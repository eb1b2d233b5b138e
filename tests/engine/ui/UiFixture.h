// A small UI scene for the tests: a canvas and helpers to place elements on it.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace eng;
using namespace eng::ui;

inline Canvas* MakeCanvas(Application& app, const char* name = "Canvas", int sortingOrder = 0) {
    auto* c = app.CreateObject(name)->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

// An element with its lower-left corner at (x, y) canvas units under `parent`, which must
// cover the whole canvas (a canvas or a stretched element).
inline RectTransform* Place(GameObject* g, float x, float y, float w, float h) {
    auto* rt = RectTransform::Of(g);
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return rt;
}

inline Image* MakeImage(Application& app, Transform* parent, const char* name, float x, float y,
                        float w, float h) {
    GameObject* g = app.CreateObject(name, parent);
    Place(g, x, y, w, h);
    return g->AddComponent<Image>();
}

}  // namespace uitest
