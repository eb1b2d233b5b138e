/*
 * Keeps the fill amount in range and sizes the rect from the sprite.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace eng::ui {

void Image::SetFillAmount(float amount) {
    // NaN, as from 0/0, is caught before the clamp.
    fillAmount_ = std::isnan(amount) ? 0.0f : mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = rectTransform()) {
        rt->sizeDelta = {static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
    }
}

}  // namespace eng::ui
