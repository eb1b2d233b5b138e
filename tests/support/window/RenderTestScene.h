// A small scene that exercises every part of the renderer: floor, walls, coloured boxes and
// capsules, a posed running character, a see-through character, an outlined crate, a smoke
// particle system, lights, and a UI canvas with an icon, a radial fill, a Chinese rich text
// and a button. Used by the screenshot tests and the render benchmark.
#pragma once

#include "engine/core/Math.h"

namespace eng {
class Application;
}

namespace render_test {

// Screen places (1280 x 720 window, pixels from the top-left) the tests look at.
struct Layout {
    static constexpr int kRadialX = 1040, kRadialY = 40, kRadialSize = 160;  // cyan, 75 % filled
    static constexpr int kTextX = 340, kTextY = 600, kTextW = 600, kTextH = 80;
    static constexpr int kButtonX = 60, kButtonY = 560, kButtonW = 240, kButtonH = 100;
    static constexpr int kIconX = 60, kIconY = 40, kIconSize = 128;
    static constexpr int kBarX = 1040, kBarY = 220, kBarW = 160, kBarH = 20;  // red, half
    static constexpr int kColumnX = 1220, kColumnY = 40, kColumnW = 20, kColumnH = 160;  // quarter
};

// Builds the scene in `app` (camera tagged "MainCamera").
void BuildScene(eng::Application& app);
// Opens a build of `app` with no fog, a camera (tagged "MainCamera", 60 degrees) at `eye`
// looking at `target`, and the sun; the caller adds the ground and ends the build.
void BeginGroundView(eng::Application& app, eng::Vec3 eye, eng::Vec3 target);
// `count` lit cubes on a grid in front of the camera (the benchmark's load).
void BuildCubes(eng::Application& app, int count);

}  // namespace render_test
