// The surface patterns of our materials, drawn by code once when the renderer starts: floor
// tiles, plaster, brick, wood planks, concrete and grass. Each is a square of greys and tints
// whose value 0.8 leaves the material's colour as it is (the shader multiplies by 1.25), so a
// pattern adds detail without changing how light or dark a surface reads.
// Costs: kPatternCount * size * size * 4 bytes, a few milliseconds to draw at 128 px.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// The material's "_Pattern" value (see Material).
enum class Pattern {
    None = 0,
    Tiles = 1,     // square floor tiles with grout
    Plaster = 2,   // a faint, cloudy wall finish
    Brick = 3,     // bricks in running bond with mortar
    Wood = 4,      // planks with grain
    Concrete = 5,  // speckled concrete or asphalt
    Grass = 6,     // blades of grass in greens
};
inline constexpr int kPatternCount = 6;
inline constexpr int kPatternSize = 128;

// Every pattern, one after the other, as RGBA8 rows (size x size each, tiling seamlessly).
std::vector<uint8_t> DrawPatterns(int size);

}  // namespace eng
