/*
 * Composes each panel piece from the same steps: Rect makes the placed object, then an image or
 * text is added and set up. Framed pieces share one sliced sprite, whose corners keep their size
 * however far the box is stretched. Whether a piece takes presses rests on its image's
 * raycastTarget, which everything but the button's image and the label switches off.
 */
#include "content/framework/PanelKit.h"

#include "content/framework/UiBuild.h"
#include "content/game/MatchSprites.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content::ui {

// Callers pass size before offset, but Rect wants offset before size. Both are Vec2, so a swap
// still compiles and misplaces the piece.
eng::GameObject* PanelKit::Box(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                               eng::Vec2 size, eng::Color color, eng::Vec2 offset) {
    eng::GameObject* go = Rect(app, name, parent, anchor, offset, size);
    auto* image = AddImage(go, color);
    image->sprite = sprites::PanelFrame();
    image->type = eng::ui::Image::Type::Sliced;
    image->raycastTarget = false;
    return go;
}

eng::ui::Image* PanelKit::Picture(const std::string& name, eng::GameObject* parent,
                                  eng::Vec2 anchor, eng::Vec2 size,
                                  std::shared_ptr<eng::ui::Sprite> sprite, eng::Color color,
                                  eng::Vec2 offset) {
    eng::GameObject* go = Rect(app, name, parent, anchor, offset, size);
    auto* image = AddImage(go, color);
    image->sprite = std::move(sprite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

eng::ui::Text* PanelKit::Label(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                               eng::Vec2 size, const std::string& text, int fontSize,
                               eng::Color color, eng::Vec2 offset) {
    return AddText(Rect(app, name, parent, anchor, offset, size), text, fontSize, color);
}

// The image keeps its raycastTarget, unlike in Box, because presses reach the button through it.
// With an empty text there is no "Text" child to look up.
eng::ui::Button* PanelKit::Button(const std::string& name, eng::GameObject* parent,
                                  eng::Vec2 anchor, eng::Vec2 size, const std::string& text,
                                  eng::Color color, eng::Vec2 offset, int fontSize,
                                  eng::Color textColor) {
    eng::GameObject* go = Rect(app, name, parent, anchor, offset, size);
    auto* image = AddImage(go, color);
    image->sprite = sprites::PanelFrame();
    image->type = eng::ui::Image::Type::Sliced;
    auto* button = go->AddComponent<eng::ui::Button>();
    if (!text.empty()) AddText(Fill(app, "Text", go), text, fontSize, textColor);
    return button;
}

// `go` must have no children yet for the fill to be its first. The amount is not set here; the
// caller drives it through the returned image.
eng::ui::Image* PanelKit::FillBar(eng::GameObject* go, eng::Color back, eng::Color fill) {
    AddImage(go, back)->raycastTarget = false;
    eng::ui::Image* bar = AddImage(Fill(app, "Fill", go), fill);
    bar->raycastTarget = false;
    bar->type = eng::ui::Image::Type::Filled;
    bar->fillMethod = eng::ui::Image::FillMethod::Horizontal;
    return bar;
}

}  // namespace content::ui
