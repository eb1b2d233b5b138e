/*
 * Creates UI objects in code: Rect or Fill makes the object and sets its rect, then AddImage or
 * AddText puts a graphic on it and returns the component for further settings.
 */
#include "content/framework/UiBuild.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::ui {

eng::GameObject* Rect(eng::Application& app, const std::string& name, eng::GameObject* parent,
                      eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) {
    eng::GameObject* g = app.CreateObject(name, parent ? &parent->transform() : nullptr);
    auto* r = eng::ui::RectTransform::Of(g);
    // One point serves as both anchors, so sizeDelta alone gives the size. PinFromCorner reads the
    // point back: the stick's 0.13 becomes 0.13 * 1920 = 249.6 units from the left.
    r->SetAnchors(anchor, anchor);
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return g;
}

eng::GameObject* Fill(eng::Application& app, const std::string& name, eng::GameObject* parent) {
    eng::GameObject* g = app.CreateObject(name, parent ? &parent->transform() : nullptr);
    eng::ui::RectTransform::Of(g)->Stretch();
    return g;
}

void Pin(eng::GameObject* g, eng::Vec2 anchor, eng::Vec2 pivot, eng::Vec2 pos) {
    auto* r = eng::ui::RectTransform::Of(g);
    // sizeDelta isn't touched, so a size set earlier by Rect stays.
    r->SetAnchors(anchor, anchor);
    r->pivot = pivot;
    r->anchoredPosition = pos;
}

eng::ui::Image* AddImage(eng::GameObject* g, eng::Color color) {
    auto* image = g->AddComponent<eng::ui::Image>();
    image->color = color;
    return image;
}

eng::ui::Text* AddText(eng::GameObject* g, const std::string& text, int fontSize,
                       eng::Color color) {
    auto* t = g->AddComponent<eng::ui::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = eng::ui::TextAnchor::MiddleCenter;
    // Button labels fill their button, so a text taking raycasts would cover the image beneath.
    t->raycastTarget = false;
    return t;
}

}  // namespace content::ui
