// Cameras. The renderer draws from Camera::main() into the camera's viewport rectangle `rect`
// (fractions of the window, origin bottom-left); the hit shake squeezes it by moving its left
// and bottom edges. A camera looks along its object's forward (+Z), Y up.
// Projection helpers (rays through the screen, world to viewport) need the window's aspect,
// which the windowed loop writes to `aspect` every frame (16:9 headless).
#pragma once

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// A viewport rectangle in fractions of the window.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;  // left, bottom, size
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // Move the left / bottom edge, keeping the opposite edge in place. The kept edge is
    // snapped to a millionth of the screen, so the rounding of many small moves (a shake)
    // never builds up: the rectangle ends exactly where it began.
    void SetXMin(float v) {
        double far = SnapEdge(static_cast<double>(x) + static_cast<double>(width));
        x = v;
        width = static_cast<float>(far - static_cast<double>(v));
    }
    void SetYMin(float v) {
        double far = SnapEdge(static_cast<double>(y) + static_cast<double>(height));
        y = v;
        height = static_cast<float>(far - static_cast<double>(v));
    }
    static double SnapEdge(double e) { return std::round(e * 1048576.0) / 1048576.0; }
    bool operator==(const ViewportRect&) const = default;
};

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public ClonableComponent<Camera> {
  public:
    float fieldOfView = 60.0f;    // vertical, degrees [limit: 1..179]
    float nearClipPlane = 0.1f;   // metres [limit: > 0]
    float farClipPlane = 200.0f;  // metres [limit: > nearClipPlane]
    ViewportRect rect;            // fractions of the window; clamped to it when drawn
    Color backgroundColor{0.62f, 0.70f, 0.80f, 1};  // clear colour
    float depth = 0;                                // cameras draw in increasing depth
    float aspect = 16.0f / 9.0f;  // width / height of the viewport, written by the window
    int pixelWidth = 1280;        // window size in pixels, written by the window
    int pixelHeight = 720;

    // The first enabled camera whose object is tagged "MainCamera", else nullptr.
    static Camera* main();

    // Ray from the camera through a viewport point (0..1, origin bottom-left).
    Ray ViewportPointToRay(Vec2 viewport) const;
    // Ray through a window pixel (origin top-left, as pointer events report it).
    Ray ScreenPointToRay(Vec2 pixel) const;
    // Viewport position (x, y in 0..1 when on screen) and z = distance along the view axis
    // (negative behind the camera).
    Vec3 WorldToViewportPoint(Vec3 world) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
