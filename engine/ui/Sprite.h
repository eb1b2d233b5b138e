// A UI picture: RGBA8 pixels drawn by code (content paints the "PeekIcon/" icons with the
// helpers below) and uploaded by the renderer when it first draws them or when `revision`
// changes. A deferred sprite paints itself the first time its pixels are read (the renderer's
// upload, GetPixel, a painting helper), so a headless run, which draws nothing, paints nothing.
// Costs: width * height * 4 bytes once painted; the painting helpers touch only the pixels
// they cover.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng::ui {

// Border of a nine-slice sprite in pixels: the corners keep their size, the edges stretch.
struct SpriteBorder {
    int left = 0;    // pixels [limit: >= 0]
    int bottom = 0;  // pixels [limit: >= 0]
    int right = 0;   // pixels [limit: >= 0]
    int top = 0;     // pixels [limit: >= 0]
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

struct Sprite {
    std::string name;
    int width = 0;                // pixels [limit: >= 0]
    int height = 0;               // pixels [limit: >= 0]
    std::vector<uint8_t> pixels;  // RGBA8, rows from the top, width * height * 4 bytes; empty
                                  // until Paint() on a deferred sprite
    SpriteBorder border;          // nine-slice border; empty for a plain sprite
    uint64_t revision = 0;        // bumped by the painting helpers so the renderer re-uploads

    // A sprite of this size filled with one colour (sizes below 0 count as 0).
    static std::shared_ptr<Sprite> Create(std::string name, int width, int height,
                                          Color fill = Color::Clear());

    // A clear sprite of this size that `paint` draws on when its pixels are first needed.
    static std::shared_ptr<Sprite> CreateDeferred(std::string name, int width, int height,
                                                  std::function<void(Sprite&)> paint);
    // Runs a deferred sprite's painting now (once; nothing for a painted sprite). Code that
    // reads `pixels` directly calls it first.
    void Paint();
    bool painted() const { return !paint_; }

    // True when the pixel buffer matches the size, or will once painted (the renderer skips
    // invalid sprites).
    bool valid() const;
    // Pixel at (x, y), y counted from the top; outside the sprite reads as clear. Paints a
    // deferred sprite first.
    Color GetPixel(int x, int y);
    // Ignores pixels outside the sprite.
    void SetPixel(int x, int y, Color c);
    void Fill(Color c);
    // Rectangle with its top-left corner at (x, y); clipped to the sprite.
    void FillRect(int x, int y, int w, int h, Color c);
    // Disc around (cx, cy) of radius r pixels; clipped.
    void FillCircle(float cx, float cy, float r, Color c);
    // Ellipse around (cx, cy) with radii rx, ry pixels; clipped.
    void FillEllipse(float cx, float cy, float rx, float ry, Color c);
    // Polygon through the points (x, y pairs, in order; any shape, even-odd inside); clipped.
    void FillPolygon(const std::vector<Vec2>& points, Color c);
    // Ring between radii inner and outer; clipped.
    void FillRing(float cx, float cy, float inner, float outer, Color c);
    // Straight line of the given thickness; clipped.
    void DrawLine(float x0, float y0, float x1, float y1, float thickness, Color c);

  private:
    std::function<void(Sprite&)> paint_;  // set until a deferred sprite is painted
};

}  // namespace eng::ui
