// A sprite (or a plain colour when there is none) in a rect transform, tinted by its colour.
// Filled images show only `fillAmount` of themselves: health bars, progress bars and the
// radial revive timer of the HUD.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace eng::ui {

class Image : public ClonableComponent<Image, Graphic> {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Sprite> sprite;  // nullptr draws the colour alone
    Type type = Type::Simple;        // Sliced uses the sprite's border
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left. Other values count as 0.
    int fillOrigin = 0;
    bool fillClockwise = true;    // Radial360 only
    bool preserveAspect = false;  // Simple and Filled: keep the sprite's proportions

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; NaN reads as 0.
    void SetFillAmount(float amount);
    // Sets the rect transform's size to the sprite's pixel size.
    void SetNativeSize();

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace eng::ui
