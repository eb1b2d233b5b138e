// Registration of the small render components with their application's render world, and the
// camera's projection helpers.
#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ShadowBlob.h"

namespace eng {

namespace detail {
// Register passes true for `create` and Unregister passes false; both treat a null result as
// nothing to do.
RenderWorld* RenderWorldOf(const Component& c, bool create);
}

namespace {
template <class T>
void Register(T* c) {
    if (auto* w = detail::RenderWorldOf(*c, true)) w->Add(c);
}
template <class T>
void Unregister(T* c) {
    if (auto* w = detail::RenderWorldOf(*c, false)) w->Remove(c);
}
}  // namespace

void Outline::OnEnable() {
    Register(this);
}
void Outline::OnDisable() {
    Unregister(this);
}
void ShadowBlob::OnEnable() {
    Register(this);
}
void ShadowBlob::OnDisable() {
    Unregister(this);
}
void Light::OnEnable() {
    Register(this);
}
void Light::OnDisable() {
    Unregister(this);
}
void Camera::OnEnable() {
    Register(this);
}
void Camera::OnDisable() {
    Unregister(this);
}

// Walks the render world's camera list in its own order and ignores `depth`, so with two tagged
// cameras the earlier entry wins. Null when there is no application, no render world or no tagged
// camera, so callers must check.
Camera* Camera::main() {
    Application* app = Application::CurrentOrNull();
    if (!app) return nullptr;
    auto* world = app->FindService<RenderWorld>();
    if (!world) return nullptr;
    for (Camera* c : world->cameras()) {
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

namespace {
// NaN, infinite, zero or negative aspects become 16:9, because WorldToViewportPoint divides by a
// product of this value.
float SafeAspect(float a) {
    return std::isfinite(a) && a > 1e-3f ? a : 16.0f / 9.0f;
}
float SafeTanHalfFov(float fov) {
    // The clamp keeps the half angle below 90 degrees, where the tangent blows up; 60 gives
    // tan(30) = 0.577.
    fov = std::isfinite(fov) ? std::clamp(fov, 1.0f, 179.0f) : 60.0f;
    return std::tan(fov * 0.5f * kDeg2Rad);
}
}  // namespace

Ray Camera::ViewportPointToRay(Vec2 v) const {
    const Transform& t = transform();
    float th = SafeTanHalfFov(fieldOfView);
    float ta = th * SafeAspect(aspect);
    // A point on the plane one unit ahead: at 60 degrees and 16:9, viewport (1, 0.5) gives (1.026,
    // 0, 1).
    Vec3 local{(v.x * 2 - 1) * ta, (v.y * 2 - 1) * th, 1};
    Ray r;
    r.direction = (t.rotation() * local).Normalized();
    // The near distance is measured along the ray, not along the view axis.
    r.origin = t.position() + r.direction * std::max(nearClipPlane, 0.0f);
    return r;
}

Ray Camera::ScreenPointToRay(Vec2 pixel) const {
    float w = static_cast<float>(std::max(pixelWidth, 1));
    float h = static_cast<float>(std::max(pixelHeight, 1));
    // Window pixel (top-left origin) to window fraction, then into the viewport rectangle.
    float fx = pixel.x / w, fy = 1.0f - pixel.y / h;
    // A collapsed rectangle counts as full size, which avoids dividing by zero.
    float rw = rect.width > 1e-6f ? rect.width : 1.0f;
    float rh = rect.height > 1e-6f ? rect.height : 1.0f;
    return ViewportPointToRay({(fx - rect.x) / rw, (fy - rect.y) / rh});
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform& t = transform();
    Vec3 local = t.rotation().Inverse() * (world - t.position());
    float th = SafeTanHalfFov(fieldOfView);
    float ta = th * SafeAspect(aspect);
    // Level with the camera the division has no usable result, so the centre is returned. Behind
    // it, x and y come out mirrored: check z first.
    if (std::fabs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
    float x = local.x / (local.z * ta), y = local.y / (local.z * th);
    return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, local.z};
}

}  // namespace eng
