// Small helpers for laying out UI objects in code, the way a designer places them.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace eng {
class Application;
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace content::ui {

// An object with a rect transform under `parent`: centre anchored at `anchor` (fractions of the
// parent), `size` in canvas units, `pos` the offset from the anchor.
eng::GameObject* Rect(eng::Application& app, const std::string& name, eng::GameObject* parent,
                      eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size);
// An object that fills its parent.
eng::GameObject* Fill(eng::Application& app, const std::string& name, eng::GameObject* parent);
// Pins the object's rect to a point of its parent: `anchor` and `pivot` as fractions, `pos` the
// pivot's offset in canvas units (a corner anchor keeps a fixed margin on every window shape).
void Pin(eng::GameObject* g, eng::Vec2 anchor, eng::Vec2 pivot, eng::Vec2 pos);
// A plain coloured image on the object.
eng::ui::Image* AddImage(eng::GameObject* g, eng::Color color);
// A centred text on the object.
eng::ui::Text* AddText(eng::GameObject* g, const std::string& text, int fontSize,
                       eng::Color color = eng::Color::White());

}  // namespace content::ui
