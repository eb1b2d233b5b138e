#include "engine/ui/SpriteRegions.h"

#include <algorithm>
#include <cstring>

#include "engine/ui/Sprite.h"

namespace eng::ui {

namespace {

enum Kind : uint8_t { kClear, kFlat, kTextured };

struct Run {
    int x0, x1;
    Kind kind;
    uint32_t colour;
};

uint32_t Texel(const Sprite& s, int x, int y) {
    uint32_t v;
    std::memcpy(&v, &s.pixels[(static_cast<size_t>(y) * s.width + x) * 4], 4);
    return v;
}

bool Transparent(uint32_t texel) {
    uint8_t b[4];
    std::memcpy(b, &texel, 4);
    return b[3] == 0;
}

}  // namespace

std::vector<SpriteRegion> SplitSprite(const Sprite& sprite, int band, int minRun) {
    const int w = sprite.width, h = sprite.height;
    std::vector<SpriteRegion> out;
    if (w <= 0 || h <= 0) return out;
    if (sprite.pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        out.push_back({0, 0, w, h});
        return out;
    }
    band = std::max(band, 1);
    // Per column of a band's rows (grown by one): all transparent, all one colour, or mixed.
    std::vector<Kind> column(static_cast<size_t>(w));
    std::vector<uint32_t> columnColour(static_cast<size_t>(w));
    std::vector<Run> runs, previous;
    std::vector<size_t> previousRegion, currentRegion;
    for (int y0 = 0; y0 < h; y0 += band) {
        const int y1 = std::min(y0 + band, h);
        const int r0 = std::max(y0 - 1, 0), r1 = std::min(y1 + 1, h);
        for (int x = 0; x < w; ++x) {
            const uint32_t first = Texel(sprite, x, r0);
            bool same = true, clear = Transparent(first);
            for (int y = r0 + 1; y < r1; ++y) {
                const uint32_t t = Texel(sprite, x, y);
                same = same && t == first;
                clear = clear && Transparent(t);
            }
            column[x] = clear ? kClear : same ? kFlat : kTextured;
            columnColour[x] = first;
        }
        // A texel's kind: that of the three columns around it when they agree.
        runs.clear();
        for (int x = 0; x < w; ++x) {
            const int c0 = std::max(x - 1, 0), c1 = std::min(x + 1, w - 1);
            Kind kind = column[c0];
            for (int c = c0 + 1; c <= c1 && kind != kTextured; ++c) {
                if (column[c] != kind || (kind == kFlat && columnColour[c] != columnColour[c0]))
                    kind = kTextured;
            }
            const uint32_t colour = kind == kFlat ? columnColour[c0] : 0;
            if (!runs.empty() && runs.back().kind == kind && runs.back().colour == colour)
                ++runs.back().x1;
            else
                runs.push_back({x, x + 1, kind, colour});
        }
        // Short plain stretches stay textured (but not one across the whole band); neighbouring
        // textured runs join.
        size_t n = 0;
        for (const Run& r : runs) {
            Run run = r;
            if (run.kind != kTextured && run.x1 - run.x0 < minRun && run.x1 - run.x0 < w)
                run = {r.x0, r.x1, kTextured, 0};
            if (n > 0 && runs[n - 1].kind == kTextured && run.kind == kTextured)
                runs[n - 1].x1 = run.x1;
            else
                runs[n++] = run;
        }
        runs.resize(n);
        // A run the same as one of the band above extends that region downwards.
        currentRegion.assign(runs.size(), SIZE_MAX);
        size_t p = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            const Run& r = runs[i];
            if (r.kind == kClear) continue;
            while (p < previous.size() && previous[p].x0 < r.x0) ++p;
            if (p < previous.size() && previous[p].x0 == r.x0 && previous[p].x1 == r.x1 &&
                previous[p].kind == r.kind && previous[p].colour == r.colour &&
                previousRegion[p] != SIZE_MAX) {
                out[previousRegion[p]].y1 = y1;
                currentRegion[i] = previousRegion[p];
                continue;
            }
            SpriteRegion region{r.x0, y0, r.x1, y1, r.kind == kFlat, {}};
            std::memcpy(region.rgba, &r.colour, 4);
            currentRegion[i] = out.size();
            out.push_back(region);
        }
        previous.swap(runs);
        previousRegion.swap(currentRegion);
    }
    return out;
}

}  // namespace eng::ui
