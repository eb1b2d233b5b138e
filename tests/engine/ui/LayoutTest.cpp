#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/AdaptiveLayout.h"

using namespace uitest;

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST(LayoutTest, ScaleFactorMatchesWidthAndHeightOnALogScale) {
    Application app;
    Canvas* c = MakeCanvas(app);
    // Headless keeps the reference resolution.
    EXPECT_FLOAT_EQ(c->scaleFactor(), 1.0f);
    ExpectRect({0, 0, c->canvasSize().x, c->canvasSize().y}, 0, 0, 1920, 1080);

    c->SetScreenSize({1280, 1024});
    float w = 1280.0f / 1920.0f, h = 1024.0f / 1080.0f;
    EXPECT_NEAR(c->scaleFactor(), std::sqrt(w * h), 1e-5f);
    c->SetMatchWidthOrHeight(0);
    EXPECT_NEAR(c->scaleFactor(), w, 1e-5f);
    c->SetMatchWidthOrHeight(1);
    EXPECT_NEAR(c->scaleFactor(), h, 1e-5f);
    EXPECT_NEAR(c->canvasSize().y, 1080.0f, 1e-2f);

    // Nonsense sizes never divide by zero.
    c->SetReferenceResolution({0, 0});
    EXPECT_FLOAT_EQ(c->scaleFactor(), 1.0f);
}

TEST(LayoutTest, AnchorsPivotAndSizeUnderAHalfScaleCanvas) {
    Application app;
    Canvas* c = MakeCanvas(app);
    c->SetScreenSize({960, 540});  // half the reference: scale 0.5, layout unchanged
    ASSERT_FLOAT_EQ(c->scaleFactor(), 0.5f);

    // Top-right corner, pivot at its own top-right, 10 in from the right and 20 down.
    GameObject* corner = app.CreateObject("corner", &c->transform());
    auto* rt = RectTransform::Of(corner);
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->pivot = {1, 1};
    rt->anchoredPosition = {-10, -20};
    rt->sizeDelta = {200, 100};
    ExpectRect(rt->GetWorldRect(), 1710, 960, 200, 100);
    // In window pixels, origin top-left: half size, 10 px from the top.
    ExpectRect(rt->GetScreenRect(), 855, 10, 100, 50);

    // A child that stretches over its parent with a 10-unit margin.
    GameObject* inner = app.CreateObject("inner", &corner->transform());
    auto* irt = RectTransform::Of(inner);
    irt->Stretch();
    irt->sizeDelta = {-20, -20};
    ExpectRect(irt->GetWorldRect(), 1720, 970, 180, 80);
    ExpectRect(irt->rect(), -90, -40, 180, 80);

    // An object without a RectTransform passes its parent's rectangle through.
    GameObject* plain = app.CreateObject("plain", &inner->transform());
    ExpectRect(RectTransform::WorldRectOf(plain->transform()), 1720, 970, 180, 80);

    // Screen and canvas coordinates convert both ways.
    Vec2 p = c->ScreenToCanvas({855, 10});
    EXPECT_NEAR(p.x, 1710, 1e-3f);
    EXPECT_NEAR(p.y, 1060, 1e-3f);
    Vec2 back = c->CanvasToScreen(p);
    EXPECT_NEAR(back.x, 855, 1e-3f);
    EXPECT_NEAR(back.y, 10, 1e-3f);
}

TEST(LayoutTest, LocalScaleScalesAroundThePivotAndReachesChildren) {
    Application app;
    Canvas* c = MakeCanvas(app);
    GameObject* box = app.CreateObject("box", &c->transform());
    auto* rt = RectTransform::Of(box);  // centred, pivot in the middle, 100 x 100
    ExpectRect(rt->GetWorldRect(), 910, 490, 100, 100);
    box->transform().SetLocalScale({2, 2, 1});
    ExpectRect(rt->GetWorldRect(), 860, 440, 200, 200);

    GameObject* dot = app.CreateObject("dot", &box->transform());
    auto* drt = RectTransform::Of(dot);
    drt->anchoredPosition = {10, 0};
    drt->sizeDelta = {10, 10};
    ExpectRect(drt->GetWorldRect(), 970, 530, 20, 20);

    // The result banner starts at scale zero: an empty rectangle, not a broken one.
    box->transform().SetLocalScale({0, 0, 0});
    ExpectRect(rt->GetWorldRect(), 960, 540, 0, 0);
}

// The placement follows the canvas the element is on: moved to a portrait canvas it takes the
// narrow placement, with that canvas gone (its component removed) the usual one again; back on
// the wide canvas, it takes the narrow one at the next frame after that window turns portrait.
TEST(LayoutTest, AdaptiveLayoutFollowsTheCanvasItIsOn) {
    Application app;
    Canvas* wide = MakeCanvas(app, "Wide");
    Canvas* tall = MakeCanvas(app, "Tall");
    tall->SetScreenSize({1080, 1920});
    GameObject* panel = app.CreateObject("Panel");
    panel->transform().SetParent(&wide->transform());
    auto* layout = panel->AddComponent<AdaptiveLayout>();
    layout->usual.anchor = {0.5f, 1.0f};
    layout->narrow = AdaptiveLayout::Placement{{0.0f, 0.5f}, {0.5f, 0.5f}, {}, 0.8f};
    const RectTransform* rect = RectTransform::Of(panel);
    auto anchorX = [&] {
        app.Step(1.0 / 60);
        return rect->anchorMin.x;
    };
    EXPECT_FLOAT_EQ(anchorX(), 0.5f);
    panel->transform().SetParent(&tall->transform());
    EXPECT_FLOAT_EQ(anchorX(), 0.0f);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.8f);
    app.Destroy(tall);
    EXPECT_FLOAT_EQ(anchorX(), 0.0f);  // removed at the end of that frame
    EXPECT_FLOAT_EQ(anchorX(), 0.5f);
    panel->transform().SetParent(&wide->transform());
    EXPECT_FLOAT_EQ(anchorX(), 0.5f);
    wide->SetScreenSize({720, 1280});
    EXPECT_FLOAT_EQ(anchorX(), 0.0f);
}

TEST(LayoutTest, SpritePaintingStaysInsideTheSprite) {
    auto s = Sprite::Create("PeekIcon/test", 8, 4, Color::Clear());
    ASSERT_TRUE(s->valid());
    s->FillRect(-5, -5, 7, 7, Color{1, 0, 0, 1});  // clipped at the top-left corner
    EXPECT_EQ(s->GetPixel(1, 1), (Color{1, 0, 0, 1}));
    EXPECT_EQ(s->GetPixel(2, 2), Color::Clear());
    s->FillCircle(100, 100, 3, Color::White());  // wholly outside: no effect, no crash
    s->DrawLine(-10, 2, 20, 2, 1.0f, Color{0, 0, 1, 1});
    EXPECT_NEAR(s->GetPixel(7, 2).b, 1.0f, 1e-2f);
    EXPECT_EQ(s->GetPixel(100, 100), Color::Clear());
    auto empty = Sprite::Create("empty", -3, 5);
    EXPECT_FALSE(empty->valid());
    empty->SetPixel(0, 0, Color::White());  // ignored
    EXPECT_TRUE(empty->pixels.empty());
}

// A deferred sprite draws nothing until its pixels are read, then draws exactly once, and
// painting on it afterwards lands on top of what it drew.
TEST(LayoutTest, DeferredSpritePaintsOnceWhenFirstRead) {
    int paints = 0;
    auto s = Sprite::CreateDeferred("PeekIcon/lazy", 4, 4, [&paints](Sprite& p) {
        ++paints;
        p.Fill(Color{1, 0, 0, 1});
    });
    EXPECT_TRUE(s->valid());  // the renderer and the layout accept it unpainted
    EXPECT_TRUE(s->pixels.empty());
    EXPECT_EQ(paints, 0);
    s->FillRect(0, 0, 1, 1, Color{0, 1, 0, 1});  // a helper paints the sprite first
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(s->GetPixel(0, 0), (Color{0, 1, 0, 1}));
    EXPECT_EQ(s->GetPixel(3, 3), (Color{1, 0, 0, 1}));
    s->Paint();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(s->GetPixel(0, 0), (Color{0, 1, 0, 1}));
    EXPECT_EQ(s->pixels.size(), 4u * 4u * 4u);

    auto plain = Sprite::CreateDeferred("PeekIcon/none", 2, 2, nullptr);
    EXPECT_TRUE(plain->painted());
    EXPECT_EQ(plain->GetPixel(1, 1), Color::Clear());
    auto none = Sprite::CreateDeferred("PeekIcon/empty", 0, 3, [&paints](Sprite&) { ++paints; });
    EXPECT_FALSE(none->valid());
}

}  // namespace
