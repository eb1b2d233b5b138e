// The surface patterns of our materials: floor tiles, plaster, brick, wood planks, concrete and
// grass, reckoned by the renderer's shader at every pixel (engine/render/gl/GlRenderer.cpp).
// Each is a square tile of greys and tints whose mean, about 0.8, leaves the material's colour
// as it is (the shader multiplies by 1.25), so a pattern adds detail without changing how light
// or dark a surface reads. A material's "_PatternScale" sets the tiles per metre.
#pragma once

namespace eng {

// The material's "_Pattern" value (see Material).
enum class Pattern {
    None = 0,
    Tiles = 1,     // 4 x 4 square floor tiles with grout
    Plaster = 2,   // a faint, cloudy wall finish
    Brick = 3,     // 8 courses of bricks in running bond with mortar
    Wood = 4,      // 4 planks with grain
    Concrete = 5,  // speckled concrete or asphalt
    Grass = 6,     // blades of grass in greens
};
inline constexpr int kPatternCount = 6;

}  // namespace eng
