// Small value types for positions, directions, rotations and colours.
// Header-only and free of third-party headers so that every game file can include it cheaply.
// Conventions: metres and seconds; Y is up; rotations are unit quaternions; Euler angles are
// degrees applied in Z, X, Y order (roll, pitch, yaw), as a level designer types them.
#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    float SqrLength() const { return x * x + y * y; }
    // Too short a vector gives zero rather than a division by almost nothing, so the result has
    // length 1 or is zero: {3, 4} becomes {0.6, 0.8}.
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-6f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order of the arguments sets the sign: Cross(Up, Forward) is Right and Cross(Forward, Up) is
// Left.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}
// t is not clamped here, unlike in mathf::Lerp: 1.5 goes half the distance past b.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
// Unsigned angle between two directions, degrees 0..180.
inline float Angle(Vec3 a, Vec3 b) {
    float d = std::sqrt(a.SqrLength() * b.SqrLength());
    if (d < 1e-12f) return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos would give NaN.
    float c = std::clamp(Dot(a, b) / d, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float l = d.Length();
    // Returning the target itself makes the last step land exactly; the second test avoids
    // dividing by a zero length when maxStep is negative.
    if (l <= maxStep || l < 1e-9f) return to;
    return from + d / l * maxStep;
}
// Dividing by the squared length means the normal need not be unit length: {1, 2, 3} against {0,
// 2, 0} gives {1, 0, 3}. A zero normal leaves v as it is.
inline Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
    float n2 = normal.SqrLength();
    if (n2 < 1e-12f) return v;
    return v - normal * (Dot(v, normal) / n2);
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {}; }
    // The right-hand rotation acts first: for unit quaternions (a * b) * v equals a * (b * v), up
    // to rounding.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Two cross products replace the full product q * v * inverse. The shortcut holds only for a
    // unit quaternion; another length would distort the result.
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }
    constexpr bool operator==(const Quat&) const = default;
    // Negating the vector part inverts a unit quaternion only, as nothing here divides by the
    // squared length.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-9f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    // A quaternion stores half the angle: 90 degrees about Up gives y and w of about 0.707. The
    // axis is normalized here, so callers may pass a longer or shorter one.
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.Normalized();
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Degrees; applied as roll (z), then pitch (x), then yaw (y).
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        // Read from the right: roll acts on the vector first and yaw last, so yaw turns about the
        // world's Y whatever the pitch.
        return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) *
               AngleAxis(zDeg, Vec3::Forward());
    }
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    // Rotation whose forward (+Z) points along `forward` with `up` as close to up as possible.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up()) {
        Vec3 f = forward.Normalized();
        if (f.SqrLength() < 1e-12f) return {};
        // With up parallel to f this cross product vanishes, so the world Z axis stands in for up,
        // and r is simply X if f lies along Z too. Looking straight up with the default up gives r
        // = {-1, 0, 0}.
        Vec3 r = Cross(up, f);
        if (r.SqrLength() < 1e-12f) r = Cross(Vec3::Forward(), f);
        if (r.SqrLength() < 1e-12f) r = Vec3::Right();
        r = r.Normalized();
        Vec3 u = Cross(f, r);
        // Rotation matrix columns r, u, f to quaternion.
        float m00 = r.x, m11 = u.y, m22 = f.z;
        float tr = m00 + m11 + m22;
        Quat q;
        // Each branch divides by four times a component known to be large, which keeps the divisor
        // away from zero. A positive trace means w is large enough; otherwise the biggest diagonal
        // entry picks x, y or z.
        if (tr > 0) {
            float s = std::sqrt(tr + 1.0f) * 2;
            q.w = 0.25f * s;
            q.x = (u.z - f.y) / s;
            q.y = (f.x - r.z) / s;
            q.z = (r.y - u.x) / s;
        } else if (m00 > m11 && m00 > m22) {
            float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
            q.w = (u.z - f.y) / s;
            q.x = 0.25f * s;
            q.y = (u.x + r.y) / s;
            q.z = (f.x + r.z) / s;
        } else if (m11 > m22) {
            // Facing {0, 0, -1} lands here: the diagonal is -1, 1, -1, s is 4, and the result is
            // {0, 1, 0, 0}, a half turn about Y.
            float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
            q.w = (f.x - r.z) / s;
            q.x = (u.x + r.y) / s;
            q.y = 0.25f * s;
            q.z = (f.y + u.z) / s;
        } else {
            float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
            q.w = (r.y - u.x) / s;
            q.x = (f.x + r.z) / s;
            q.y = (f.y + u.z) / s;
            q.z = 0.25f * s;
        }
        return q.Normalized();
    }
    // Yaw angle in degrees (0..360) of the forward direction around Y.
    float Yaw() const {
        Vec3 f = (*this) * Vec3::Forward();
        // x goes before z so that +Z reads as 0 and +X as 90; -X comes out as -90 and is returned
        // as 270.
        float a = std::atan2(f.x, f.z) * kRad2Deg;
        return a < 0 ? a + 360.0f : a;
    }
};

inline Quat Slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // b and its negation are the same rotation, so flipping the sign makes the blend turn the
    // short way round.
    if (c < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        c = -c;
    }
    // For nearly equal rotations sin(th) is close to zero, so a straight blend, normalized again,
    // avoids dividing by it.
    if (c > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float th = std::acos(c);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace mathf {
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float MoveTowards(float from, float to, float maxStep) {
    // A remaining distance within maxStep returns `to` itself, so repeated calls settle on it
    // instead of swinging around it.
    if (std::fabs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}
// Shortest signed difference between two angles in degrees, -180..180.
inline float DeltaAngle(float from, float to) {
    // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 gives
    // -340, then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}
// At most one turn is folded before the clamp: 400 is limited as 40, while 300 stays 300 and is
// not treated as -60.
inline float ClampAngle(float a, float lo, float hi) {
    if (a < -360.0f) a += 360.0f;
    if (a > 360.0f) a -= 360.0f;
    return std::clamp(a, lo, hi);
}
}  // namespace mathf

}  // namespace eng
