#include "engine/physics/CoreShapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace eng::physics_detail {

namespace {

using Kind = CoreShape::Kind;

Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float len2 = ab.SqrLength();
    const float t = len2 > 1e-12f ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

// Closest points of two segments (the classic clamped solution for the two parameters).
void ClosestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    constexpr float kEps = 1e-12f;
    float s = 0, t = 0;
    if (a <= kEps && e > kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else if (a > kEps) {
        const float c = Dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

Vec3 ClampToBox(Vec3 p, Vec3 h) {
    return {std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
}

// The point of the segment p..q (in the box's frame) nearest the box of half extents h. Along
// the segment the squared distance is a sum of one quadratic per axis that changes form only
// where the segment crosses a face plane: it is minimised exactly between those crossings.
Vec3 SegmentPointNearestBox(Vec3 p, Vec3 q, Vec3 h) {
    const Vec3 d = q - p;
    const float pp[3] = {p.x, p.y, p.z}, dd[3] = {d.x, d.y, d.z}, hh[3] = {h.x, h.y, h.z};
    float ts[8] = {0.0f, 1.0f};
    int n = 2;
    for (int i = 0; i < 3; ++i) {
        if (dd[i] == 0.0f) continue;
        for (float bound : {-hh[i], hh[i]}) {
            const float t = (bound - pp[i]) / dd[i];
            if (t > 0.0f && t < 1.0f) ts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i) {  // at most eight crossings: insertion sort
        const float v = ts[i];
        int j = i;
        for (; j > 0 && ts[j - 1] > v; --j) ts[j] = ts[j - 1];
        ts[j] = v;
    }
    float best = std::numeric_limits<float>::max(), bestT = 0.0f;
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = ts[k], t1 = ts[k + 1], mid = 0.5f * (t0 + t1);
        float A = 0, B = 0, C = 0;
        for (int i = 0; i < 3; ++i) {
            const float x = pp[i] + mid * dd[i];
            float off;
            if (x > hh[i]) {
                off = pp[i] - hh[i];
            } else if (x < -hh[i]) {
                off = pp[i] + hh[i];
            } else {
                continue;
            }
            A += dd[i] * dd[i];
            B += 2.0f * off * dd[i];
            C += off * off;
        }
        const float t = A > 0.0f ? std::clamp(-B / (2.0f * A), t0, t1) : t0;
        const float v = (A * t + B) * t + C;
        if (v < best) {
            best = v;
            bestT = t;
        }
    }
    return p + d * bestT;
}

// Closest points of a point or segment `a` (pa) and a box `b` (pb), found in the box's frame.
// With `kTurn` false the box must be unturned (a rotation without vector part): its frame is
// the world's moved, and the points come out the same without turning there and back, but for
// the signs of zeros (which no distance sees).
template <bool kTurn>
void NearBox(const CoreShape& a, const CoreShape& b, Vec3& pa, Vec3& pb) {
    const Quat toBox = b.rotation.Inverse();
    const auto into = [&](Vec3 v) { return kTurn ? toBox * v : v; };
    const auto back = [&](Vec3 v) { return kTurn ? b.rotation * v : v; };
    const Vec3 la = into(a.a - b.center);
    const Vec3 local =
        a.kind == Kind::Point ? la : SegmentPointNearestBox(la, into(a.b - b.center), b.half);
    pa = b.center + back(local);
    pb = b.center + back(ClampToBox(local, b.half));
    if (a.kind == Kind::Point) pa = a.a;
}

CoreShape Moved(const CoreShape& s, Vec3 by) {
    CoreShape m = s;
    m.a = s.a + by;
    m.b = s.b + by;
    m.center = s.center + by;
    return m;
}

}  // namespace

bool ClosestPoints(const CoreShape& x, const CoreShape& y, Vec3& onX, Vec3& onY) {
    const bool swapped = x.kind > y.kind;
    const CoreShape& a = swapped ? y : x;
    const CoreShape& b = swapped ? x : y;
    Vec3 pa, pb;
    if (b.kind == Kind::Box) {
        if (a.kind == Kind::Box) return false;
        NearBox<true>(a, b, pa, pb);
    } else if (b.kind == Kind::Segment) {
        if (a.kind == Kind::Point) {
            pa = a.a;
            pb = ClosestOnSegment(a.a, b.a, b.b);
        } else {
            ClosestSegmentSegment(a.a, a.b, b.a, b.b, pa, pb);
        }
    } else {
        pa = a.a;
        pb = b.a;
    }
    onX = swapped ? pb : pa;
    onY = swapped ? pa : pb;
    return true;
}

float Separation(const CoreShape& x, const CoreShape& y) {
    Vec3 px, py;
    // Most boxes of a level stand unturned: no turning into their frame and back.
    const bool xBox = x.kind == Kind::Box, yBox = y.kind == Kind::Box;
    const CoreShape& box = xBox ? x : y;
    if (xBox != yBox && box.rotation.x == 0 && box.rotation.y == 0 && box.rotation.z == 0) {
        NearBox<false>(xBox ? y : x, box, px, py);
    } else if (!ClosestPoints(x, y, px, py)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return (px - py).Length() - x.margin - y.margin;
}

// Conservative advancement: the distance of two convex shapes, one of them translated along a
// line, is a convex function of the travel, so it never falls below its tangent. Stepping the
// remaining gap divided by the current closing speed therefore never passes the first contact,
// lands on it at once for flat faces, and closes in within a few steps on rounded ones. Once the
// shapes stop closing they never meet.
bool Sweep(const CoreShape& moving, Vec3 dir, float maxDistance, const CoreShape& still,
           float tolerance, float& t, Vec3& normal, Vec3& point) {
    constexpr int kMaxSteps = 32;
    const float reach = moving.margin + still.margin;
    float travel = 0.0f;
    Vec3 n = -dir, onStill;
    for (int step = 0; step < kMaxSteps; ++step) {
        Vec3 onMoving;
        if (!ClosestPoints(Moved(moving, dir * travel), still, onMoving, onStill)) return false;
        const Vec3 between = onMoving - onStill;
        const float d = between.Length();
        if (d > 1e-7f) n = between / d;
        const float gap = d - reach;
        if (gap <= tolerance) break;
        const float closing = -Dot(dir, n);
        if (closing <= 1e-6f) return false;
        travel += gap / closing;
        if (travel > maxDistance) return false;
        if (step + 1 == kMaxSteps) {
            // Still closing in on a grazing contact: stop where it got, which lies short of it.
            ClosestPoints(Moved(moving, dir * travel), still, onMoving, onStill);
        }
    }
    t = travel;
    normal = n;
    point = onStill + n * still.margin;
    return true;
}

}  // namespace eng::physics_detail
