// The pieces the panels of the game are laid out from, on their canvas: framed boxes, pictures,
// labels, framed buttons with a caption and filled bars. The match panels and the menus share
// them, so a button looks and behaves the same everywhere.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace eng {
class Application;
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace ui
}  // namespace eng

namespace content::ui {

struct PanelKit {
    eng::Application& app;

    // The caption colour of buttons: dark ink on the light frames.
    static constexpr eng::Color kCaption{0.15f, 0.15f, 0.20f};

    // A framed (nine-sliced) box in `color` that takes no presses.
    eng::GameObject* Box(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                         eng::Vec2 size, eng::Color color, eng::Vec2 offset = {});
    // A picture keeping its proportions, taking no presses.
    eng::ui::Image* Picture(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                            eng::Vec2 size, std::shared_ptr<eng::ui::Sprite> sprite,
                            eng::Color color = eng::Color::White(), eng::Vec2 offset = {});
    // A centred text.
    eng::ui::Text* Label(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                         eng::Vec2 size, const std::string& text, int fontSize,
                         eng::Color color = eng::Color::White(), eng::Vec2 offset = {});
    // A framed button in `color`; a caption (child "Text") when `text` is not empty.
    eng::ui::Button* Button(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                            eng::Vec2 size, const std::string& text, eng::Color color,
                            eng::Vec2 offset = {}, int fontSize = 44,
                            eng::Color textColor = kCaption);
    // A filled bar: its back on `go`, the fill as the first child.
    eng::ui::Image* FillBar(eng::GameObject* go, eng::Color back, eng::Color fill);
};

}  // namespace content::ui
