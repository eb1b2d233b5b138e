// The parts of a sprite that a bilinear sample reads as one colour or as nothing: a renderer
// draws the first as plain colour (no texture read) and skips the second, so a round button or a
// framed panel samples its texture only where its pixels change. A sample anywhere inside a
// texel rectangle reads the texels of that rectangle grown by one on each side (clamped to the
// sprite); a region is flat when all of those are the same colour, and the texels left out are
// those whose grown neighbourhood is wholly transparent.
// Costs: one pass over the pixels per call (call it when the sprite is uploaded).
#pragma once

#include <cstdint>
#include <vector>

namespace eng::ui {

struct Sprite;

struct SpriteRegion {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // texels [x0, x1) x [y0, y1), rows from the top
    bool flat = false;                   // every texel a sample inside reads is `rgba`
    uint8_t rgba[4] = {0, 0, 0, 0};
};

// Disjoint rectangles covering every texel of the sprite whose neighbourhood is not wholly
// transparent, in bands of `band` rows; a flat or transparent stretch narrower than `minRun`
// texels (and not the sprite's whole width) is left in a textured region (not worth a quad of its
// own: on a software rasteriser every edge inside an image shades the pixel blocks it crosses
// twice, so few large regions pay where many small ones cost more than the texture reads they
// save). A sprite whose pixels do not match its size gives one textured region over all of it.
std::vector<SpriteRegion> SplitSprite(const Sprite& sprite, int band = 16, int minRun = 16);

}  // namespace eng::ui
