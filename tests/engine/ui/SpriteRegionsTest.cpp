#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRegions.h"

using eng::Color;
using eng::ui::SplitSprite;
using eng::ui::Sprite;
using eng::ui::SpriteRegion;

namespace {

const uint8_t* At(const Sprite& s, int x, int y) {
    return &s.pixels[(static_cast<size_t>(y) * s.width + x) * 4];
}

// What a renderer relies on: the regions are disjoint and inside the sprite, a flat region's
// texels and their neighbours are its colour, and every texel left out has only transparent
// texels around it. Returns the share of the sprite's texels in flat regions.
double ExpectSoundAt(const Sprite& s, int size) {
    const auto regions = SplitSprite(s, size, size);
    std::vector<int> owner(static_cast<size_t>(s.width) * s.height, -1);
    int flatTexels = 0;
    for (size_t i = 0; i < regions.size(); ++i) {
        const SpriteRegion& r = regions[i];
        EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x0 < r.x1 && r.y0 < r.y1 && r.x1 <= s.width &&
                    r.y1 <= s.height);
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) {
                EXPECT_EQ(owner[y * s.width + x], -1) << "overlap at " << x << "," << y;
                owner[y * s.width + x] = static_cast<int>(i);
            }
        }
        if (!r.flat) continue;
        flatTexels += (r.x1 - r.x0) * (r.y1 - r.y0);
        for (int y = std::max(r.y0 - 1, 0); y < std::min(r.y1 + 1, s.height); ++y) {
            for (int x = std::max(r.x0 - 1, 0); x < std::min(r.x1 + 1, s.width); ++x)
                EXPECT_EQ(std::memcmp(At(s, x, y), r.rgba, 4), 0)
                    << "not flat at " << x << "," << y;
        }
    }
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (owner[y * s.width + x] != -1) continue;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, s.height - 1); ++ny) {
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, s.width - 1); ++nx)
                    EXPECT_EQ(At(s, nx, ny)[3], 0) << "left out next to ink at " << x << "," << y;
            }
        }
    }
    return static_cast<double>(flatTexels) / (s.width * s.height);
}

// The same at the default sizes and at small ones (more edges between regions); the share of
// flat texels at bands of 4.
double ExpectSound(const Sprite& s, const std::string& what) {
    double share = 0;
    for (int size : {16, 4, 1}) {
        SCOPED_TRACE(what + " in bands of " + std::to_string(size));
        const double flat = ExpectSoundAt(s, size);
        if (size == 4) share = flat;
    }
    return share;
}

TEST(SpriteRegionsTest, RegionsAreDisjointFlatWhereTheySayAndLeaveOutOnlyClearTexels) {
    // A round button: a disc with a ring on a clear background; its inside is one colour.
    auto button = Sprite::Create("button", 61, 53);
    button->FillCircle(30, 26, 24, {0.9f, 0.5f, 0.6f, 1});
    button->FillRing(30, 26, 18, 21, {1, 1, 1, 0.8f});
    EXPECT_GT(ExpectSound(*button, "button"), 0.2);
    // A framed panel: a one-pixel outline and a flat inside, as nine-slice frames are.
    auto panel = Sprite::Create("panel", 20, 20, {0.2f, 0.2f, 0.3f, 0.9f});
    for (int i = 0; i < 20; ++i) {
        panel->SetPixel(i, 0, Color::White()), panel->SetPixel(i, 19, Color::White());
        panel->SetPixel(0, i, Color::White()), panel->SetPixel(19, i, Color::White());
    }
    EXPECT_GT(ExpectSound(*panel, "panel"), 0.4);
    // Lone texels that differ from their neighbours by one step: nothing around them is flat.
    auto speckled = Sprite::Create("speckled", 33, 9, {0.5f, 0.5f, 0.5f, 1});
    for (int x = 3; x < 33; x += 7) speckled->SetPixel(x, (x * 5) % 9, {0.5f, 0.5f, 0.504f, 1});
    ExpectSound(*speckled, "speckled");
    // Ink right at the edges and in the corners of a clear sprite.
    auto edges = Sprite::Create("edges", 16, 16);
    edges->SetPixel(0, 0, Color::White()), edges->SetPixel(15, 7, Color::White());
    edges->SetPixel(8, 15, {0, 0, 0, 0.01f});
    ExpectSound(*edges, "edges");
    // Transparent texels of different colours still count as clear.
    auto clear = Sprite::Create("clear", 12, 12);
    clear->SetPixel(5, 5, {1, 0, 0, 0});
    EXPECT_TRUE(SplitSprite(*clear).empty());
    // One colour: one flat region; one texel: one region.
    auto one = Sprite::Create("one", 40, 24, {0.1f, 0.7f, 0.3f, 0.5f});
    ASSERT_EQ(SplitSprite(*one).size(), 1u);
    EXPECT_TRUE(SplitSprite(*one)[0].flat);
    auto dot = Sprite::Create("dot", 1, 1, Color::White());
    EXPECT_EQ(SplitSprite(*dot, 1, 1).size(), 1u);
    ExpectSound(*dot, "dot");
}

TEST(SpriteRegionsTest, PixelsThatDoNotMatchTheSizeGiveOneTexturedRegion) {
    auto bad = Sprite::Create("bad", 8, 8, Color::White());
    bad->pixels.resize(10);
    const auto regions = SplitSprite(*bad);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_FALSE(regions[0].flat);
    EXPECT_EQ(regions[0].x1, 8);
    EXPECT_EQ(regions[0].y1, 8);
    Sprite empty;
    EXPECT_TRUE(SplitSprite(empty).empty());
}

}  // namespace
