/*
 * Rasterises simple shapes into an RGBA8 buffer. The curved, polygon and line helpers give
 * PaintShape a bounding box and a signed distance function; it turns distance into coverage and
 * blends each pixel through GetPixel and SetPixel. FillRect overwrites bytes directly, without
 * blending. Reading and drawing run Paint first, so a deferred sprite has its buffer before a
 * pixel is touched, and SetPixel and FillRect raise revision when they write.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

namespace {

// Clamping first keeps out-of-range channels from wrapping: 0.5 becomes 127.5 and rounds to 128,
// while 1.7 becomes 255.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(mathf::Clamp01(v) * 255.0f));
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::string name, int width, int height, Color fill) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // Negative sizes must become 0 before the casts to size_t below, which would turn them into
    // huge values.
    s->width = std::max(0, width);
    s->height = std::max(0, height);
    // Allocated before Fill, because FillRect returns early when the buffer does not match the
    // size.
    s->pixels.assign(static_cast<size_t>(s->width) * static_cast<size_t>(s->height) * 4, 0);
    s->Fill(fill);
    return s;
}

std::shared_ptr<Sprite> Sprite::CreateDeferred(std::string name, int width, int height,
                                               std::function<void(Sprite&)> paint) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->width = std::max(0, width);
    s->height = std::max(0, height);
    if (paint)
        s->paint_ = std::move(paint);
    else  // nothing to defer: a clear sprite at once
        s->pixels.assign(static_cast<size_t>(s->width) * static_cast<size_t>(s->height) * 4, 0);
    return s;
}

void Sprite::Paint() {
    if (!paint_) return;
    // The local copy keeps the callback alive while it runs, although paint_ is already empty.
    auto paint = std::move(paint_);
    paint_ = nullptr;  // cleared first: the painting helpers it calls run Paint() again
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    paint(*this);
}

// A deferred sprite counts as valid while its buffer is still empty, so valid() alone does not
// allow indexing pixels; Paint has to run before.
bool Sprite::valid() const {
    return width > 0 && height > 0 &&
           (paint_ ||
            pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
}

Color Sprite::GetPixel(int x, int y) {
    if (paint_) Paint();
    if (!valid() || x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    // In a sprite 10 wide, pixel (3, 2) has index 23, so its bytes start at 92.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Sprite::SetPixel(int x, int y, Color c) {
    if (paint_) Paint();
    if (!valid() || x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++revision;
}

void Sprite::Fill(Color c) {
    FillRect(0, 0, width, height, c);
}

void Sprite::FillRect(int x, int y, int w, int h, Color c) {
    if (paint_) Paint();
    if (!valid()) return;
    int x0 = std::max(0, x), y0 = std::max(0, y);
    // The end comes from the unclipped x: in a sprite 10 wide, x -2 with w 5 fills columns 0 to 2,
    // and x 8 with w 5 fills 8 and 9.
    int x1 = std::min(width, x + std::max(0, w)), y1 = std::min(height, y + std::max(0, h));
    const uint8_t b[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (int yy = y0; yy < y1; ++yy) {
        for (int xx = x0; xx < x1; ++xx) {
            std::copy(b, b + 4, &pixels[(static_cast<size_t>(yy) * width + xx) * 4]);
        }
    }
    // Raised once per call, even when clipping left nothing to fill.
    ++revision;
}

namespace {

// Source-over blend of `c` with coverage `k` (0..1) into one pixel: soft shape edges.
void Blend(Sprite& s, int x, int y, Color c, float k) {
    if (k <= 0.0f) return;
    Color d = s.GetPixel(x, y);
    float a = mathf::Clamp01(c.a * k);
    float outA = a + d.a * (1 - a);
    Color o{0, 0, 0, outA};
    // Stored colours are not multiplied by alpha, so the weighted sum is divided by outA. Opaque
    // red at half coverage over a clear pixel gives a = 0.5, outA = 0.5 and r = 0.5 / 0.5 = 1: the
    // edge stays pure red. The threshold avoids dividing by zero.
    if (outA > 1e-6f) {
        o.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
        o.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
        o.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    }
    s.SetPixel(x, y, o);
}

// Paints every pixel whose centre lies within the shape, with one pixel of soft edge.
// `dist` returns the signed distance of a point to the shape's edge (negative inside).
template <class F>
void PaintShape(Sprite& s, float minX, float minY, float maxX, float maxY, Color c, F dist) {
    s.Paint();
    if (!s.valid()) return;
    // The box grows by a pixel because the soft edge reaches half a pixel outside the shape.
    int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
    int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
    int x1 = std::min(s.width - 1, static_cast<int>(std::ceil(maxX)) + 1);
    int y1 = std::min(s.height - 1, static_cast<int>(std::ceil(maxY)) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float d = dist(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Coverage is 1 from half a pixel inside, 0.5 on the edge and 0 from half a pixel
            // outside.
            Blend(s, x, y, c, mathf::Clamp01(0.5f - d));
        }
    }
}

}  // namespace

void Sprite::FillCircle(float cx, float cy, float r, Color c) {
    // Written as a negation so that a NaN radius is rejected too.
    if (!(r > 0)) return;
    PaintShape(*this, cx - r, cy - r, cx + r, cy + r, c, [&](float x, float y) {
        return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r;
    });
}

void Sprite::FillEllipse(float cx, float cy, float rx, float ry, Color c) {
    if (!(rx > 0) || !(ry > 0)) return;
    // The distance scaled by the smaller radius: exact enough for a one-pixel soft edge.
    const float k = std::min(rx, ry);
    PaintShape(*this, cx - rx, cy - ry, cx + rx, cy + ry, c, [&](float x, float y) {
        const float u = (x - cx) / rx, v = (y - cy) / ry;
        // With radii 20 and 10, a point one pixel above the top gives 1, but one pixel beyond the
        // side gives 0.5, so the edge is slightly softer along the longer axis.
        return (std::sqrt(u * u + v * v) - 1.0f) * k;
    });
}

void Sprite::FillPolygon(const std::vector<Vec2>& points, Color c) {
    if (points.size() < 3) return;
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    PaintShape(*this, minX, minY, maxX, maxY, c, [&](float x, float y) {
        // Signed distance: to the nearest edge, negative inside (even-odd rule).
        bool inside = false;
        float best = 1e30f;
        // j trails i by one and starts at the last point, which closes the polygon.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vec2 a = points[j], b = points[i];
            // A horizontal edge fails the first test, so the division by a.y - b.y never sees
            // zero.
            if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x) {
                inside = !inside;
            }
            const float ex = b.x - a.x, ey = b.y - a.y;
            const float len2 = ex * ex + ey * ey;
            // Two equal neighbouring points make an edge of length zero; t is then 0 and the
            // distance is to that point.
            float t = len2 > 0 ? ((x - a.x) * ex + (y - a.y) * ey) / len2 : 0.0f;
            t = mathf::Clamp01(t);
            const float dx = x - (a.x + ex * t), dy = y - (a.y + ey * t);
            best = std::min(best, dx * dx + dy * dy);
        }
        const float d = std::sqrt(best);
        return inside ? -d : d;
    });
}

void Sprite::FillRing(float cx, float cy, float inner, float outer, Color c) {
    if (!(outer > 0) || !(outer > inner)) return;
    inner = std::max(0.0f, inner);
    // Radii 4 and 6 give mid 5 and half 1: a point 5.5 from the centre gets -0.5, inside, and one
    // at 7 gets 1, outside.
    float mid = (inner + outer) * 0.5f, half = (outer - inner) * 0.5f;
    PaintShape(*this, cx - outer, cy - outer, cx + outer, cy + outer, c, [&](float x, float y) {
        float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        return std::fabs(d - mid) - half;
    });
}

void Sprite::DrawLine(float x0, float y0, float x1, float y1, float thickness, Color c) {
    if (!(thickness > 0)) return;
    float half = thickness * 0.5f;
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    PaintShape(*this, std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half,
               std::max(y0, y1) + half, c, [&](float x, float y) {
                   // t is the nearest place along the segment; clamping it rounds the line's ends,
                   // and a line of zero length becomes a round dot.
                   float t = len2 > 1e-12f ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0.0f;
                   t = mathf::Clamp01(t);
                   float px = x0 + dx * t - x, py = y0 + dy * t - y;
                   return std::sqrt(px * px + py * py) - half;
               });
}

}  // namespace eng::ui
