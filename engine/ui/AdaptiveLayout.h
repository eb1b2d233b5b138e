// Places its object's rect by the shape of the canvas it is drawn on: the usual placement, one
// for a narrow canvas (portrait and square windows) and one for a low canvas (very wide, short
// windows), so a layout made for 16:9 holds from portrait to 32:9. A placement is an anchor
// point, a pivot, the offset from the anchor (canvas units) and a uniform scale.
// Costs: a few compares a frame (the canvas works out its size when it is set, and is looked up
// again only after the hierarchy changed); the rect is written only when the placement changes.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng::ui {

class Canvas;

class AdaptiveLayout : public ClonableComponent<AdaptiveLayout, Behaviour> {
  public:
    struct Placement {
        Vec2 anchor{0.5f, 0.5f};  // fraction of the parent's rectangle
        Vec2 pivot{0.5f, 0.5f};   // fraction of the object's own rectangle
        Vec2 position{};          // pivot offset from the anchor, canvas units
        float scale = 1.0f;       // uniform scale about the pivot [limit: > 0]
    };
    Placement usual;                  // the canvas' reference shape and anything not below
    std::optional<Placement> narrow;  // canvas narrower than `narrowBelow` units
    std::optional<Placement> low;     // canvas lower than `lowBelow` units (narrow wins)
    float narrowBelow = 1700.0f;      // canvas units [limit: > 0]
    float lowBelow = 1000.0f;         // canvas units [limit: > 0]

    // Which placement a canvas of `size` units uses (0 usual, 1 narrow, 2 low).
    int Choose(Vec2 size) const;
    // Writes placement `which` to the object's rect now.
    void Apply(int which);
    void Update() override;

  private:
    void FindCanvas();

    int applied_ = -1;
    // The canvas found last, kept while no object's parent or components changed.
    const Canvas* canvas_ = nullptr;
    uint64_t canvasStamp_ = 0;
    bool canvasFound_ = false;
};

}  // namespace eng::ui
