// The root of a UI: lays its children out for a reference resolution (the size designers work
// in) and scales that layout to the window. Canvas units are reference pixels, origin at the
// bottom-left corner, y up; screen coordinates are window pixels, origin top-left, y down, as
// mouse and touch deliver them.
// Scale: match width or height by `matchWidthOrHeight()` on a logarithmic scale, so a 16:9
// layout on a 4:3 window shrinks evenly. Nested canvases lay out as plain rect transforms;
// only root canvases are drawn and hit-tested on their own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng::ui {

class Canvas : public ClonableComponent<Canvas> {
  public:
    Canvas();

    int sortingOrder = 0;  // higher canvases draw on top of lower ones

    // Layout size in canvas units [limit: > 0 each; otherwise the scale is 1].
    Vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 units);
    // Window pixels; zero: the reference (headless).
    Vec2 screenSize() const { return screen_; }
    void SetScreenSize(Vec2 pixels);
    // 0 follows the width, 1 the height [limit: 0..1; NaN counts as 0.5].
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);

    // Window size in use: `screenSize`, or the reference when it is zero.
    Vec2 effectiveScreenSize() const;
    // Screen pixels per canvas unit (1 headless). Worked out when a field above is set, as the
    // UI reads it many times a frame while the window keeps its size.
    float scaleFactor() const { return scale_; }
    // The canvas's own rectangle size in canvas units (screen size / scale factor).
    Vec2 canvasSize() const { return size_; }
    // Window pixels (top-left origin) to canvas units (bottom-left origin) and back.
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    // True when no ancestor carries a canvas.
    bool isRootCanvas() const;

    void Awake() override;

  private:
    void Refit();

    Vec2 reference_{1920, 1080};
    Vec2 screen_{};
    float match_ = 0.5f;
    float scale_ = 1.0f;
    Vec2 size_{};
};

}  // namespace eng::ui
