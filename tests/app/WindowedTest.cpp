// The windowed layer's screenshot run over the render test scene under a private Xvfb: it
// fast-forwards to the asked game time and writes a picture that shows every layer drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Windowed.h"
#include "engine/core/Application.h"
#include "tests/support/window/Picture.h"
#include "tests/support/window/RenderTestScene.h"
#include "tests/support/window/WindowTest.h"

using namespace eng;
using render_test::Layout;

namespace {

using testing_support::Picture;
using testing_support::WindowTest;

TEST_F(WindowTest, ScreenshotOfTheTestSceneShowsEveryLayer) {
    Application app;
    render_test::BuildScene(app);
    const std::string path =
        (std::filesystem::temp_directory_path() / "hs_render_scene.png").string();
    std::filesystem::remove(path);
    app::WindowOptions o;
    o.screenshot = path;
    o.at = 1.5;  // smoke is out, the runner mid-stride
    ASSERT_EQ(app::RunWindowed(app, o), 0);
    EXPECT_GE(app.time(), 1.5f);
    Picture pic;
    ASSERT_TRUE(pic.Load(path));
    ASSERT_EQ(pic.w, 1280);
    ASSERT_EQ(pic.h, 720);
    // Keep a copy next to the build for a person to look at.
    std::filesystem::copy_file(path, "render_scene.png",
                               std::filesystem::copy_options::overwrite_existing);

    // Sky (camera background / fog) at the top middle, floor at the bottom middle: different.
    const uint8_t* sky = pic.at(640, 10);
    const uint8_t* floor = pic.at(640, 520);
    EXPECT_GT(std::abs(sky[2] - floor[2]) + std::abs(sky[0] - floor[0]), 30);
    // The crate's magenta outline (no other magenta in the scene).
    EXPECT_GT(pic.Count(0, 0, 1280, 560, 255, 0, 255, 60), 150);
    // The red box is lit: red dominates somewhere left of centre.
    EXPECT_GT(pic.Count(200, 150, 500, 400, 200, 40, 40, 60), 200);

    // Radial fill, 75 % clockwise from the bottom: the lower-right quarter stays empty.
    const int rx = Layout::kRadialX, ry = Layout::kRadialY, rs = Layout::kRadialSize, q = rs / 2;
    EXPECT_GT(pic.Count(rx + 10, ry + 10, q - 20, q - 20, 0, 255, 255, 30),
              (q - 20) * (q - 20) * 9 / 10);
    EXPECT_GT(pic.Count(rx + 10, ry + q + 10, q - 20, q - 20, 0, 255, 255, 30),
              (q - 20) * (q - 20) * 9 / 10);
    EXPECT_EQ(pic.Count(rx + q + 10, ry + q + 10, q - 20, q - 20, 0, 255, 255, 30), 0);

    // Horizontal fill from the left, vertical fill from the bottom.
    const int bx = Layout::kBarX, by = Layout::kBarY, bw = Layout::kBarW, bh = Layout::kBarH;
    EXPECT_GT(pic.Count(bx + 2, by + 2, bw / 2 - 4, bh - 4, 255, 0, 0, 30),
              (bw / 2 - 4) * (bh - 4) * 9 / 10);
    EXPECT_EQ(pic.Count(bx + bw / 2 + 2, by + 2, bw / 2 - 4, bh - 4, 255, 0, 0, 30), 0);
    const int cx = Layout::kColumnX, cy = Layout::kColumnY, cw = Layout::kColumnW,
              ch = Layout::kColumnH;
    EXPECT_GT(pic.Count(cx + 2, cy + ch * 3 / 4 + 2, cw - 4, ch / 4 - 4, 255, 255, 0, 30),
              (cw - 4) * (ch / 4 - 4) * 9 / 10);
    EXPECT_EQ(pic.Count(cx + 2, cy + 2, cw - 4, ch * 3 / 4 - 4, 255, 255, 0, 30), 0);

    // The Chinese tip: white glyph pixels and the green "+100" run, inside its box only.
    const int tx = Layout::kTextX, ty = Layout::kTextY;
    int white = pic.Count(tx, ty, Layout::kTextW, Layout::kTextH, 255, 255, 255, 20);
    int green = pic.Count(tx, ty, Layout::kTextW, Layout::kTextH, 0, 255, 0, 40);
    EXPECT_GT(white, 800);
    EXPECT_GT(green, 100);
    EXPECT_LT(white, Layout::kTextW * Layout::kTextH / 2);  // strokes, not a filled box

    // Button face with its dark label, and the icon's red disc.
    EXPECT_GT(pic.Count(Layout::kButtonX, Layout::kButtonY, Layout::kButtonW, Layout::kButtonH, 242,
                        153, 25, 30),
              10000);
    EXPECT_GT(pic.Count(Layout::kButtonX, Layout::kButtonY, Layout::kButtonW, Layout::kButtonH, 25,
                        25, 25, 40),
              200);
    EXPECT_GT(pic.Count(Layout::kIconX, Layout::kIconY, Layout::kIconSize, Layout::kIconSize, 230,
                        51, 77, 40),
              2000);
}

}  // namespace
