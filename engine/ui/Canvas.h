// The root of a UI: lays its children out for a reference resolution (the size designers work
// in) and scales that layout to the window. Canvas units are reference pixels, origin at the
// bottom-left corner, y up; screen coordinates are window pixels, origin top-left, y down, as
// mouse and touch deliver them.
// Scale: match width or height by `matchWidthOrHeight` on a logarithmic scale, so a 16:9
// layout on a 4:3 window shrinks evenly. Nested canvases lay out as plain rect transforms;
// only root canvases are drawn and hit-tested on their own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng::ui {

class Canvas : public ClonableComponent<Canvas> {
  public:
    Vec2 referenceResolution{1920, 1080};  // layout size in canvas units [limit: > 0 each]
    Vec2 screenSize{};                     // window pixels; zero: the reference (headless)
    float matchWidthOrHeight = 0.5f;       // 0 follows the width, 1 the height [limit: 0..1]
    int sortingOrder = 0;                  // higher canvases draw on top of lower ones

    // Window size in use: `screenSize`, or the reference when it is zero.
    Vec2 effectiveScreenSize() const;
    // Screen pixels per canvas unit (1 headless).
    float scaleFactor() const;
    // The canvas's own rectangle size in canvas units (screen size / scale factor).
    Vec2 canvasSize() const;
    // Window pixels (top-left origin) to canvas units (bottom-left origin) and back.
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    // True when no ancestor carries a canvas.
    bool isRootCanvas() const;

    void Awake() override;

  private:
    // The scale and size worked out last, with the fields they came from: the UI reads them
    // many times a frame while the window keeps its size.
    struct Fit {
        Vec2 screen{}, reference{};
        float match = 0.0f;
        float scale = 1.0f;
        Vec2 size{};
        bool made = false;
    };
    const Fit& Fitted() const;
    mutable Fit fit_;
};

}  // namespace eng::ui
