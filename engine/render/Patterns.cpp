/*
 * Computes small RGBA textures from formulas alone, so the same size gives the same bytes on each
 * call. DrawPatterns visits the texels of each layer, PatternAt turns a position in the unit
 * square into a colour, and Byte packs the channels. The variation comes from Hash, used directly
 * for one tone per tile, brick or plank, and from Noise for smooth changes. Noise wraps at the
 * tile's edges, so repeated copies join without a seam in it.
 */
#include "engine/render/Patterns.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// A repeatable hash of a lattice point, 0..1.
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow by definition, so large products and negative
    // coordinates still give a repeatable result.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Smooth value noise with `cells` cells across the tile, wrapping at its edges.
float Noise(float u, float v, int cells, int seed) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        // The second modulo handles negative indices: with 4 cells, -1 becomes 3. Index 4 becomes
        // 0, so the last cell blends back into the first.
        return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    // Eases the blend so its slope is zero at lattice points, which hides the grid: a fraction of
    // 0.25 becomes about 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

struct Rgb {
    float r, g, b;
};

Rgb Grey(float v) {
    return {v, v, v};
}

// Expects u and v from 0 up to below 1. The patterns stay fairly light because they vary around a
// base grey instead of carrying a full colour.
Rgb PatternAt(Pattern p, float u, float v) {
    switch (p) {
        case Pattern::Tiles: {
            // 4 x 4 tiles, each a little lighter or darker, grout between.
            const float tu = u * 4, tv = v * 4;
            const float gu = tu - std::floor(tu), gv = tv - std::floor(tv);
            const float edge = std::min(std::min(gu, 1 - gu), std::min(gv, 1 - gv));
            // Measured from both sides of a joint, so the grout is 0.07 of a tile wide, about 4.5
            // texels at size 256.
            if (edge < 0.035f) return Grey(0.58f);
            const float tone = Hash(static_cast<int>(tu), static_cast<int>(tv), 3) * 0.08f;
            return Grey(0.80f + tone - 0.04f + (Noise(u, v, 16, 4) - 0.5f) * 0.04f);
        }
        case Pattern::Plaster:
            return Grey(0.80f + (Noise(u, v, 4, 5) - 0.5f) * 0.08f +
                        (Noise(u, v, 32, 6) - 0.5f) * 0.04f);
        case Pattern::Brick: {
            // 8 courses, 4 bricks a course, every other course shifted by half a brick.
            const float cv = v * 8;
            const int course = static_cast<int>(std::floor(cv));
            const float cu = u * 4 + (course % 2 ? 0.5f : 0.0f);
            const float bu = cu - std::floor(cu), bv = cv - std::floor(cv);
            if (bv < 0.12f || bu < 0.05f) return {0.90f, 0.88f, 0.84f};  // mortar
            // The mask wraps the brick number along the course: in a shifted course the right edge
            // reaches brick 4, which becomes 0 and matches the half brick at the left edge.
            const float tone =
                (Hash(static_cast<int>(std::floor(cu)) & 3, course, 7) - 0.5f) * 0.16f;
            const float grit = (Noise(u, v, 32, 8) - 0.5f) * 0.08f;
            return {0.80f + tone + grit, 0.78f + tone * 0.8f + grit, 0.76f + tone * 0.6f + grit};
        }
        case Pattern::Wood: {
            // 4 planks across; grain runs along u with a wavy ring pattern.
            const float pv = v * 4;
            const int plank = static_cast<int>(std::floor(pv));
            const float fv = pv - static_cast<float>(plank);
            if (fv < 0.04f) return Grey(0.50f);
            // The plank number shifts the seed, so the grain does not continue from one plank into
            // the next.
            const float wave = Noise(u, v, 4, 9 + plank) * 6.0f;
            const float grain = 0.5f + 0.5f * std::sin((fv * 9.0f + wave) * 3.14159f);
            const float tone = (Hash(plank, 0, 10) - 0.5f) * 0.10f;
            const float g = 0.76f + tone + grain * 0.08f + (Noise(u, v, 64, 11) - 0.5f) * 0.04f;
            return {g + 0.02f, g, g - 0.03f};
        }
        case Pattern::Concrete:
            // Broad stains from the noise, plus a hard speckle with one value for each cell of a
            // 128 x 128 grid.
            return Grey(0.80f + (Noise(u, v, 8, 12) - 0.5f) * 0.06f +
                        (Hash(static_cast<int>(u * 128), static_cast<int>(v * 128), 13) - 0.5f) *
                            0.10f);
        case Pattern::Grass: {
            const float n = Noise(u, v, 8, 14), blade = Noise(u * 1.0f, v, 64, 15);
            const float g = 0.74f + (n - 0.5f) * 0.16f + (blade - 0.5f) * 0.14f;
            return {g - 0.05f, g + 0.03f, g - 0.06f};
        }
        case Pattern::None:
            break;
    }
    return Grey(0.8f);
}

uint8_t Byte(float v) {
    // Clamping keeps the cast in range, and adding 0.5 rounds to nearest: 0.5 becomes 128.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

std::vector<uint8_t> DrawPatterns(int size) {
    size = std::max(size, 1);
    // The cast comes first so the whole product is computed in size_t. Layers lie one after
    // another: at size 4 each takes 64 bytes, so pattern value 2 starts at byte 64.
    std::vector<uint8_t> out(static_cast<size_t>(kPatternCount) * size * size * 4);
    size_t i = 0;
    for (int layer = 1; layer <= kPatternCount; ++layer) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Samples texel centres, so u and v stay strictly between 0 and 1: size 4 gives
                // 0.125, 0.375, 0.625 and 0.875.
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
                const Rgb c = PatternAt(static_cast<Pattern>(layer), u, v);
                out[i++] = Byte(c.r);
                out[i++] = Byte(c.g);
                out[i++] = Byte(c.b);
                out[i++] = 255;
            }
        }
    }
    return out;
}

}  // namespace eng
