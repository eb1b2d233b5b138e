// Draws the test scene in a real window under a private Xvfb and checks the picture, and
// drives the window's input mapping with synthetic SDL events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/platform/SdlWindowLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Patterns.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "tests/support/window/Picture.h"
#include "tests/support/window/RenderTestScene.h"
#include "tests/support/window/WindowTest.h"

using namespace eng;
using render_test::Layout;

namespace {

using testing_support::Picture;

// The test scene in a window without vsync, the way most of these tests look at it.
struct SceneWindow {
    Application app;
    std::optional<SdlWindowLoop> loop;
    std::string error;  // why the window did not open
    // Builds the scene and opens the window (OpenGL ES 3 when `gles`); false when it fails.
    bool Open(bool gles = false) {
        render_test::BuildScene(app);
        loop.emplace(app);
        WindowConfig cfg;
        cfg.vsync = false;
        cfg.gles = gles;
        return loop->Open(cfg, &error);
    }
};

using testing_support::WindowTest;

// Opens `loop`'s window without vsync; false, with the reason in `error`, when it fails.
bool OpenWithoutVsync(SdlWindowLoop& loop, std::string* error) {
    WindowConfig cfg;
    cfg.vsync = false;
    return loop.Open(cfg, error);
}

TEST_F(WindowTest, HitShakeSqueezesTheViewportAndTheRestStaysBlack) {
    SceneWindow scene;
    ASSERT_TRUE(scene.Open()) << scene.error;
    SdlWindowLoop& loop = *scene.loop;
    loop.Frame(1.0 / 60, true);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    cam->rect.SetXMin(0.05f);
    cam->rect.SetYMin(0.05f);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(loop.ReadFrame(px, w, h));
    auto lum = [&](int x, int y) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return p[0] + p[1] + p[2];
    };
    EXPECT_EQ(lum(20, 300), 0);      // left strip outside the viewport
    EXPECT_EQ(lum(300, h - 10), 0);  // bottom strip (rows from the top)
    EXPECT_GT(lum(640, 10), 100);    // sky still drawn at the top
    EXPECT_NEAR(cam->aspect, (0.95f * w) / (0.95f * h), 0.01f);
}

TEST_F(WindowTest, ButtonsLookPressedWhileHeldAndFadedWhenDisabled) {
    SceneWindow scene;
    ASSERT_TRUE(scene.Open()) << scene.error;
    Application& app = scene.app;
    SdlWindowLoop& loop = *scene.loop;
    loop.Frame(1.0 / 60, true);
    auto* button = app.Find("StartButton")->GetComponent<ui::Button>();
    ui::Rect r = button->gameObject()->GetComponent<ui::RectTransform>()->GetScreenRect();
    // A corner of the face, away from the label.
    const int px = static_cast<int>(r.x + 6), py = static_cast<int>(r.y + 6);
    auto sample = [&] {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(loop.ReadFrame(rgba, w, h));
        const uint8_t* p = &rgba[(static_cast<size_t>(py) * w + px) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto normal = sample();
    ui::EventSystem::Get(app).PointerDown(0, {r.x + 10, r.y + 10});
    EXPECT_TRUE(button->pressed());
    auto held = sample();
    ui::EventSystem::Get(app).CancelAll();
    button->interactable = false;
    auto disabled = sample();
    EXPECT_LT(held[0], normal[0] - 30);  // darker while held
    EXPECT_LT(held[1], normal[1] - 20);
    EXPECT_NE(disabled, normal);  // greyed: half see-through over the floor
    EXPECT_LT(disabled[0], normal[0] - 30);
}

TEST_F(WindowTest, TheSameShadersRunOnOpenGlEs3) {
    SceneWindow scene;
    ASSERT_TRUE(scene.Open(/*gles=*/true)) << scene.error;
    SdlWindowLoop& loop = *scene.loop;
    if (loop.glDescription().find("OpenGL ES") == std::string::npos) {
        GTEST_SKIP() << "no ES context here: " << loop.glDescription();
    }
    for (int i = 0; i < 3; ++i) loop.Frame(1.0 / 60, true);
    Picture pic;
    ASSERT_TRUE(loop.ReadFrame(pic.px, pic.w, pic.h));
    EXPECT_GT(pic.Count(0, 0, pic.w, 560, 255, 0, 255, 60), 150);  // outline
    EXPECT_GT(
        pic.Count(Layout::kTextX, Layout::kTextY, Layout::kTextW, Layout::kTextH, 0, 255, 0, 40),
        100);  // the glyph atlas (single-channel texture) works too
    EXPECT_GT(loop.renderer()->stats().drawCalls, 10);
}

// A floor seen from eye height, bare and with each surface pattern: a pattern adds detail up
// close without making the surface lighter or darker, and far away, where a pixel spans many of
// its tiles, it fades to an even tone instead of a speckle of aliased grout and noise.
TEST_F(WindowTest, PatternsKeepTheSurfacesToneShowDetailUpCloseAndFadeFarAway) {
    Application app;
    render_test::BeginGroundView(app, {0, 1.7f, -19}, {0, 0, 0});
    auto* floor = GameObject::Create("Floor");
    floor->AddComponent<MeshRenderer>()->Set(Mesh::Plane(40, 40), {0.55f, 0.6f, 0.5f, 1});
    Material* paint = floor->GetComponent<MeshRenderer>()->material();
    paint->SetFloat(Material::kPatternScale, 0.5f);
    app.EndBuild();
    SdlWindowLoop loop(app);
    std::string error;
    ASSERT_TRUE(OpenWithoutVsync(loop, &error)) << error;
    loop.Frame(1.0 / 60, true);

    // Mean and spread of the pixels' brightness (0..765) in rows [y0, y1) of the middle fifth
    // of the columns (the floor's far corners leave the sky beside it).
    struct Tone {
        double mean = 0, spread = 0;
    };
    auto measure = [&](const Picture& pic, int y0, int y1) {
        double sum = 0, squares = 0, n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = pic.w * 2 / 5; x < pic.w * 3 / 5; ++x) {
                const uint8_t* p = &pic.px[(static_cast<size_t>(y) * pic.w + x) * 4];
                const double v = p[0] + p[1] + p[2];
                sum += v;
                squares += v * v;
                ++n;
            }
        }
        const double mean = sum / n;
        return Tone{mean, std::sqrt(std::max(squares / n - mean * mean, 0.0))};
    };
    auto shoot = [&](float pattern, Tone& nearBand, Tone& farBand) {
        paint->SetFloat(Material::kPattern, pattern);
        Picture pic;
        ASSERT_TRUE(loop.ReadFrame(pic.px, pic.w, pic.h));
        nearBand = measure(pic, pic.h * 88 / 100, pic.h);       // 3 to 4 m away
        farBand = measure(pic, pic.h * 470 / 1000, pic.h / 2);  // 25 to 35 m away
    };
    Tone bareNear, bareFar;
    shoot(0, bareNear, bareFar);
    const struct {
        Pattern pattern;
        const char* name;
    } kPatterns[] = {{Pattern::Tiles, "tiles"},       {Pattern::Plaster, "plaster"},
                     {Pattern::Brick, "brick"},       {Pattern::Wood, "wood"},
                     {Pattern::Concrete, "concrete"}, {Pattern::Grass, "grass"}};
    for (const auto& k : kPatterns) {
        Tone nearBand, farBand;
        shoot(static_cast<float>(k.pattern), nearBand, farBand);
        // Grass is meant a little darker than its paint, the rest within a few per cent.
        EXPECT_NEAR(nearBand.mean, bareNear.mean, 0.12 * bareNear.mean) << k.name;
        // Fading to an even tone far away keeps the tone seen up close.
        EXPECT_NEAR(farBand.mean / bareFar.mean, nearBand.mean / bareNear.mean, 0.03) << k.name;
        EXPECT_GT(nearBand.spread, bareNear.spread + 3) << k.name << ": no detail up close";
        EXPECT_LT(farBand.spread, nearBand.spread) << k.name << ": shimmer far away";
        std::printf("%s near %.1f +- %.1f far %.1f +- %.1f (bare %.1f +- %.1f, %.1f +- %.1f)\n",
                    k.name, nearBand.mean, nearBand.spread, farBand.mean, farBand.spread,
                    bareNear.mean, bareNear.spread, bareFar.mean, bareFar.spread);
    }
}

// Each local light in reach adds its glow, one to four of them (the scene has one lamp; more
// are hung over the floor one by one), and a fifth beyond the nearest four changes nothing.
TEST_F(WindowTest, EveryLocalLightOfTheNearestFourLightsTheFloor) {
    SceneWindow scene;
    ASSERT_TRUE(scene.Open()) << scene.error;
    SdlWindowLoop& loop = *scene.loop;
    loop.Frame(1.0 / 60, true);
    Picture before;
    ASSERT_TRUE(loop.ReadFrame(before.px, before.w, before.h));
    // Pixels brighter than in `before` by more than a little, and pixels darker at all.
    auto compare = [&](const Picture& after, int& brighter, int& darker) {
        brighter = darker = 0;
        for (size_t i = 0; i < after.px.size(); i += 4) {
            int d = 0;
            for (size_t k = 0; k < 3; ++k) d += after.px[i + k] - before.px[i + k];
            brighter += d > 15;
            darker += d < -3;
        }
    };
    const Vec3 spots[] = {{3, 0.6f, -3}, {0, 0.6f, -5}, {4, 0.6f, 4}, {-6, 0.6f, 6}};
    for (int i = 0; i < 4; ++i) {
        auto* light = GameObject::Create("Glow")->AddComponent<Light>();
        light->transform().SetPosition(spots[i]);
        light->type = LightType::Point;
        light->color = {0.3f, 0.6f, 1.0f, 1};
        light->intensity = 2.0f;
        light->range = 2.5f;
        Picture after;
        ASSERT_TRUE(loop.ReadFrame(after.px, after.w, after.h));
        int brighter = 0, darker = 0;
        compare(after, brighter, darker);
        if (i < 3) {
            EXPECT_GT(brighter, 300) << "light " << i + 2 << " of the frame";
            EXPECT_EQ(darker, 0) << "light " << i + 2 << " of the frame";
        } else {
            EXPECT_EQ(brighter, 0) << "a fifth light, the farthest";
        }
        before = std::move(after);
    }
}

// Lights that each reach a different plate: every plate is lit by its own light alone, in that
// light's colour, and the plate between them that neither reaches is left as it was.
TEST_F(WindowTest, EachMeshIsLitByTheLightsThatReachItAndNoOthers) {
    Application app;
    render_test::BeginGroundView(app, {0, 12, -10}, {0, 0, 0});
    for (float x : {-8.0f, 0.0f, 8.0f}) {
        auto* plate = GameObject::Create("Plate");
        plate->transform().SetPosition({x, 0, 0});
        plate->AddComponent<MeshRenderer>()->Set(Mesh::Plane(4, 4), {0.5f, 0.5f, 0.5f, 1});
    }
    app.EndBuild();
    SdlWindowLoop loop(app);
    std::string error;
    ASSERT_TRUE(OpenWithoutVsync(loop, &error)) << error;
    loop.Frame(1.0 / 60, true);
    Picture before;
    ASSERT_TRUE(loop.ReadFrame(before.px, before.w, before.h));
    // Red on the left plate (the frame's second light: the farther from the camera), blue on
    // the right one.
    const struct {
        Vec3 at;
        Color color;
    } kGlows[] = {{{-8, 0.8f, 0.5f}, {1, 0, 0, 1}}, {{8, 0.8f, 0}, {0, 0, 1, 1}}};
    for (const auto& g : kGlows) {
        auto* light = GameObject::Create("Glow")->AddComponent<Light>();
        light->transform().SetPosition(g.at);
        light->type = LightType::Point;
        light->color = g.color;
        light->intensity = 2.0f;
        light->range = 2.5f;
    }
    Picture after;
    ASSERT_TRUE(loop.ReadFrame(after.px, after.w, after.h));
    // Pixels of each third of the window gaining red and blue by more than a little.
    int redder[3] = {}, bluer[3] = {}, changed[3] = {};
    for (int y = 0; y < after.h; ++y) {
        for (int x = 0; x < after.w; ++x) {
            const size_t i = (static_cast<size_t>(y) * after.w + x) * 4;
            const int third = std::min(2, x * 3 / after.w);
            redder[third] += after.px[i] > before.px[i] + 15;
            bluer[third] += after.px[i + 2] > before.px[i + 2] + 15;
            changed[third] += after.px[i] != before.px[i] || after.px[i + 1] != before.px[i + 1] ||
                              after.px[i + 2] != before.px[i + 2];
        }
    }
    EXPECT_GT(redder[0], 300);
    EXPECT_EQ(bluer[0], 0);
    EXPECT_EQ(changed[1], 0) << "the plate no light reaches";
    EXPECT_GT(bluer[2], 300);
    EXPECT_EQ(redder[2], 0);
}

// A tint over the whole window is applied by the scene's passes and by the graphics beneath it
// instead of being blended over them: the picture must be the one the blend gives (sky, lit and
// patterned surfaces, outlines, the see-through body, smoke, sprites, fills and texts beneath,
// and a square drawn above the tint, untinted).
TEST_F(WindowTest, AFullWindowTintLooksAsIfBlendedOverWhatIsBeneathIt) {
    SceneWindow scene;
    ASSERT_TRUE(scene.Open()) << scene.error;
    SdlWindowLoop& loop = *scene.loop;
    loop.Frame(1.0 / 60, true);
    Picture plain;
    ASSERT_TRUE(loop.ReadFrame(plain.px, plain.w, plain.h));

    GameObject* canvasObj = GameObject::Create("TintCanvas");
    canvasObj->AddComponent<ui::Canvas>()->sortingOrder = 100;  // above the scene's canvas
    ui::RectTransform::Of(canvasObj);
    GameObject* tintObj = GameObject::Create("Tint", &canvasObj->transform());
    ui::RectTransform::Of(tintObj)->Stretch();
    auto* tint = tintObj->AddComponent<ui::Image>();
    tint->color = {0.9f, 0.05f, 0.05f, 0.28f};
    GameObject* above = GameObject::Create("Above", &canvasObj->transform());
    auto* aboveRect = ui::RectTransform::Of(above);
    aboveRect->anchorMin = aboveRect->anchorMax = {0.5f, 0.5f};
    aboveRect->sizeDelta = {40, 40};
    above->AddComponent<ui::Image>()->color = {0.2f, 0.4f, 1.0f, 0.5f};
    Picture folded;
    ASSERT_TRUE(loop.ReadFrame(folded.px, folded.w, folded.h));
    const int foldedQuads = loop.renderer()->stats().uiQuads;
    // With a white sprite the same tint is an ordinary sprite, blended over the scene.
    tint->sprite = ui::Sprite::Create("white", 4, 4, Color::White());
    Picture blended;
    ASSERT_TRUE(loop.ReadFrame(blended.px, blended.w, blended.h));
    EXPECT_EQ(foldedQuads + 1, loop.renderer()->stats().uiQuads);  // no quad for the tint

    ASSERT_EQ(folded.px.size(), blended.px.size());
    int worst = 0, redder = 0;
    for (size_t i = 0; i < folded.px.size(); i += 4) {
        for (size_t k = 0; k < 3; ++k) {
            worst = std::max(worst, std::abs(folded.px[i + k] - blended.px[i + k]));
        }
        if (folded.px[i] > plain.px[i] + 20 || folded.px[i + 2] + 20 < plain.px[i + 2]) ++redder;
    }
    EXPECT_LE(worst, 2);                         // rounding: one blend of 8-bit colours less
    EXPECT_GT(redder, folded.w * folded.h / 2);  // and the tint is there

    // An opaque cover: the window is its colour but for the square above it, and what lies
    // beneath it (the scene, the scene's canvas) is not drawn at all.
    EXPECT_GT(loop.renderer()->stats().drawCalls, 3);  // the scene under the see-through tint
    tint->sprite = nullptr;
    tint->color = {0.9f, 0.05f, 0.05f, 1.0f};
    Picture covered;
    ASSERT_TRUE(loop.ReadFrame(covered.px, covered.w, covered.h));
    EXPECT_EQ(loop.renderer()->stats().uiQuads, 1);
    EXPECT_EQ(loop.renderer()->stats().drawCalls, 1);  // the square
    EXPECT_EQ(covered.Count(0, 0, covered.w, covered.h / 3, 230, 13, 13, 1),
              covered.w * (covered.h / 3));
}

// Graphics are drawn in batches that may be reordered where nothing overlaps, and a sprite's
// one-coloured parts are drawn as plain colour: what overlaps must still come out in drawing
// order, and graphics away from the rest join the batches already open.
TEST_F(WindowTest, UiBatchesKeepTheOrderOfWhatOverlaps) {
    SceneWindow scene;
    ASSERT_TRUE(scene.Open()) << scene.error;
    SdlWindowLoop& loop = *scene.loop;
    GameObject* canvasObj = GameObject::Create("BatchCanvas");
    canvasObj->AddComponent<ui::Canvas>()->sortingOrder = 100;  // above the scene's canvas
    ui::RectTransform::Of(canvasObj);
    // Left half one colour, right half a checker that must be sampled.
    auto sprite = ui::Sprite::Create("halves", 64, 32, {0.1f, 0.8f, 0.2f, 1});
    for (int y = 0; y < 32; ++y) {
        for (int x = 32; x < 64; ++x)
            sprite->SetPixel(x, y, (x + y) % 2 ? Color{1, 1, 0, 1} : Color{1, 0, 1, 1});
    }
    auto add = [&](const char* name, float x, float y, float w, float h, Color c, bool useSprite) {
        GameObject* g = GameObject::Create(name, &canvasObj->transform());
        auto* rt = ui::RectTransform::Of(g);
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        auto* img = g->AddComponent<ui::Image>();
        img->color = c;
        if (useSprite) img->sprite = sprite;
        return g;
    };
    add("A", 100, 100, 200, 200, {1, 0, 0, 1}, false);
    GameObject* b = add("B", 200, 150, 256, 128, Color::White(), true);
    GameObject* c = add("C", 400, 100, 200, 200, {0, 0, 1, 1}, false);
    GameObject* farPlain = add("FarPlain", 1000, 500, 50, 50, {0, 1, 1, 1}, false);
    GameObject* farSprite = add("FarSprite", 1100, 500, 64, 32, Color::White(), true);
    farPlain->SetActive(false);
    farSprite->SetActive(false);
    Picture pic;
    ASSERT_TRUE(loop.ReadFrame(pic.px, pic.w, pic.h));  // the first uploads the sprite
    ASSERT_TRUE(loop.ReadFrame(pic.px, pic.w, pic.h));
    const int calls = loop.renderer()->stats().drawCalls;
    auto centre = [](GameObject* g, float fx, float fy) {
        const ui::Rect r = ui::RectTransform::Of(g)->GetScreenRect();
        return std::array<int, 2>{static_cast<int>(r.x + r.width * fx),
                                  static_cast<int>(r.y + r.height * fy)};
    };
    auto near = [&](std::array<int, 2> p, int r, int g, int bl) {
        return pic.Count(p[0] - 2, p[1] - 2, 5, 5, r, g, bl, 30) == 25;
    };
    EXPECT_TRUE(near(centre(b, 0.2f, 0.5f), 26, 204, 51));  // B's plain half over A
    EXPECT_TRUE(near(centre(c, 0.1f, 0.5f), 0, 0, 255));    // C over B's sampled half
    EXPECT_TRUE(near(centre(c, 0.8f, 0.5f), 0, 0, 255));    // C alone
    const auto checker = centre(b, 0.6f, 0.5f);             // B's sampled half, clear of C
    EXPECT_GT(pic.Colours(checker[0] - 4, checker[1] - 4, 9, 9), 3u);
    EXPECT_EQ(pic.Count(checker[0] - 4, checker[1] - 4, 9, 9, 255, 0, 0, 60), 0);

    // Graphics away from everything else add no draw call.
    farPlain->SetActive(true);
    farSprite->SetActive(true);
    ASSERT_TRUE(loop.ReadFrame(pic.px, pic.w, pic.h));
    EXPECT_EQ(loop.renderer()->stats().drawCalls, calls);
    EXPECT_TRUE(near(centre(farPlain, 0.5f, 0.5f), 0, 255, 255));
    EXPECT_TRUE(near(centre(farSprite, 0.2f, 0.5f), 26, 204, 51));
}

void Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

TEST_F(WindowTest, KeysMouseAndActionKeysReachTheGame) {
    SceneWindow scene;
    ASSERT_TRUE(scene.Open()) << scene.error;
    Application& app = scene.app;
    SdlWindowLoop& loop = *scene.loop;
    Screen& screen = Screen::Get(app);
    int paused = 0, clicked = 0;
    screen.onPause = [&] { ++paused; };
    auto* button = app.Find("StartButton")->GetComponent<ui::Button>();
    button->onClick.AddListener([&] { ++clicked; });
    screen.BindKey("1", "StartButton");
    loop.Frame(1.0 / 60, false);
    EXPECT_EQ(screen.width, loop.drawableWidth());

    Key(SDLK_w, true);
    Key(SDLK_d, true);
    loop.Frame(1.0 / 60, false);
    InputState& in = app.input();
    EXPECT_NEAR(in.move.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(in.move.y, 0.7071f, 1e-3f);
    EXPECT_FALSE(in.analogMovement);
    Key(SDLK_w, false);
    Key(SDLK_d, false);
    Key(SDLK_LSHIFT, true);
    Key(SDLK_SPACE, true);
    loop.Frame(1.0 / 60, false);
    EXPECT_EQ(in.move, Vec2{});
    EXPECT_TRUE(in.sprint);
    EXPECT_TRUE(in.jump);
    Key(SDLK_LSHIFT, false);
    Key(SDLK_LSHIFT, true);  // second press: sprint off again
    Key(SDLK_ESCAPE, true);
    Key(SDLK_1, true);
    loop.Frame(1.0 / 60, false);
    EXPECT_FALSE(in.sprint);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(clicked, 1);

    // With the cursor free, a click on the on-screen button reaches it through the UI.
    ui::Rect r = button->gameObject()->GetComponent<ui::RectTransform>()->GetScreenRect();
    SDL_Event e{};
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        e = SDL_Event{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>((r.x + r.width / 2) / screen.dpiScale);
        e.button.y = static_cast<int>((r.y + r.height / 2) / screen.dpiScale);
        SDL_PushEvent(&e);
    }
    loop.Frame(1.0 / 60, false);
    EXPECT_EQ(clicked, 2);

    // In play the captured mouse turns the camera (y up) and clicks nothing on the HUD.
    screen.cursorLocked = true;
    loop.Frame(1.0 / 60, false);
    if (SDL_GetRelativeMouseMode()) {
        e = SDL_Event{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = 12;
        e.motion.yrel = 5;
        SDL_PushEvent(&e);
        loop.Frame(1.0 / 60, false);
        EXPECT_NEAR(in.look.x, 12 * screen.dpiScale, 1e-3f);
        EXPECT_NEAR(in.look.y, -5 * screen.dpiScale, 1e-3f);
        loop.Frame(1.0 / 60, false);
        EXPECT_EQ(in.look, Vec2{});  // one frame's motion, once
        Key(SDLK_LALT, true);        // Alt frees the cursor for the HUD
        loop.Frame(1.0 / 60, false);
        EXPECT_FALSE(SDL_GetRelativeMouseMode());
        Key(SDLK_LALT, false);
        loop.Frame(1.0 / 60, false);
        EXPECT_TRUE(SDL_GetRelativeMouseMode());
    }
    screen.cursorLocked = false;
    loop.Frame(1.0 / 60, false);

    // Losing focus drops held keys; it pauses only during play (cursor locked).
    auto loseFocus = [&] {
        SDL_Event f{};
        f.type = SDL_WINDOWEVENT;
        f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&f);
        loop.Frame(1.0 / 60, false);
    };
    Key(SDLK_s, true);
    loop.Frame(1.0 / 60, false);
    EXPECT_LT(in.move.y, 0);
    loseFocus();
    EXPECT_EQ(in.move, Vec2{});
    EXPECT_EQ(paused, 1);
    screen.cursorLocked = true;
    loop.Frame(1.0 / 60, false);
    loseFocus();
    EXPECT_EQ(paused, 2);
}

}  // namespace
