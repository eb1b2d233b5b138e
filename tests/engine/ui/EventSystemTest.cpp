#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

using namespace uitest;

namespace {

struct Scene {
    Application app;
    Canvas* canvas = MakeCanvas(app);
    // Two overlapping 200 x 200 buttons; "front" is the later sibling.
    Image* backImage = MakeImage(app, &canvas->transform(), "back", 100, 100, 200, 200);
    Image* frontImage = MakeImage(app, &canvas->transform(), "front", 200, 100, 200, 200);
    Button* back = backImage->gameObject()->AddComponent<Button>();
    Button* front = frontImage->gameObject()->AddComponent<Button>();
    int backClicks = 0, frontClicks = 0;
    Scene() {
        back->onClick.AddListener([this] { ++backClicks; });
        front->onClick.AddListener([this] { ++frontClicks; });
    }
    EventSystem& es() { return EventSystem::Get(app); }
    // Canvas point to screen point (canvas y up, screen y down).
    Vec2 At(float x, float y) { return canvas->CanvasToScreen({x, y}); }
};

TEST(EventSystemTest, HitTestPicksTheTopMostAndSkipsHiddenOrNonTargets) {
    Scene s;
    Vec2 overlap = s.At(250, 150);
    EXPECT_EQ(s.es().Raycast(overlap), s.frontImage);
    ASSERT_EQ(s.es().RaycastAll(overlap).size(), 2u);
    EXPECT_EQ(s.es().RaycastAll(overlap)[1], s.backImage);
    s.es().Tap(overlap);
    EXPECT_EQ(s.frontClicks, 1);
    EXPECT_EQ(s.backClicks, 0);

    // Moving the back one to the last sibling brings it to the front.
    s.backImage->transform().SetAsLastSibling();
    EXPECT_EQ(s.es().Raycast(overlap), s.backImage);
    s.frontImage->transform().SetAsLastSibling();

    s.frontImage->raycastTarget = false;
    s.es().Tap(overlap);
    EXPECT_EQ(s.backClicks, 1);
    s.frontImage->raycastTarget = true;

    s.frontImage->gameObject()->SetActive(false);
    s.es().Tap(overlap);
    EXPECT_EQ(s.backClicks, 2);
    EXPECT_EQ(s.frontClicks, 1);

    s.frontImage->gameObject()->SetActive(true);
    s.canvas->gameObject()->SetActive(false);
    EXPECT_EQ(s.es().Raycast(overlap), nullptr);
    s.es().Tap(overlap);
    EXPECT_EQ(s.backClicks + s.frontClicks, 3);
}

TEST(EventSystemTest, AGreyedOutButtonOnTopStillBlocksTheOneBelow) {
    Scene s;
    s.front->interactable = false;
    s.es().Tap(s.At(250, 150));
    EXPECT_EQ(s.frontClicks, 0);
    EXPECT_EQ(s.backClicks, 0);
}

TEST(EventSystemTest, ClickNeedsDownAndUpOnTheSameButton) {
    Scene s;
    s.es().PointerDown(0, s.At(150, 150));  // only the back one there
    EXPECT_TRUE(s.back->pressed());
    EXPECT_TRUE(s.es().IsPressed(0));
    s.es().PointerMove(0, s.At(350, 150));
    s.es().PointerUp(0, s.At(350, 150));  // released over the front one
    EXPECT_FALSE(s.back->pressed());
    EXPECT_EQ(s.backClicks + s.frontClicks, 0);

    // A press on the label inside a button reaches the button.
    GameObject* label = s.app.CreateObject("label", &s.frontImage->transform());
    RectTransform::Of(label)->Stretch();
    label->AddComponent<Text>()->text = "OK";
    EXPECT_EQ(s.es().Raycast(s.At(350, 150))->gameObject(), label);
    s.es().Tap(s.At(350, 150));
    EXPECT_EQ(s.frontClicks, 1);

    // Two fingers on two buttons click both.
    s.es().PointerDown(1, s.At(150, 150));
    s.es().PointerDown(2, s.At(350, 150));
    s.es().PointerUp(2, s.At(350, 150));
    s.es().PointerUp(1, s.At(150, 150));
    EXPECT_EQ(s.backClicks, 1);
    EXPECT_EQ(s.frontClicks, 2);
}

TEST(EventSystemTest, HigherSortingOrderCanvasIsOnTopAndScreenSizeReachesCanvases) {
    Scene s;
    Canvas* overlay = MakeCanvas(s.app, "Overlay", -1);
    Image* cover = MakeImage(s.app, &overlay->transform(), "cover", 0, 0, 1920, 1080);
    Vec2 p = s.At(250, 150);
    EXPECT_EQ(s.es().Raycast(p), s.frontImage);  // the later canvas is below: lower order
    overlay->sortingOrder = 5;
    EXPECT_EQ(s.es().Raycast(p), cover);
    auto order = CanvasesInDrawOrder(s.app);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order.back(), overlay);
    auto drawn = GraphicsInDrawOrder(s.app);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn.back(), cover);

    // The window halves: the same canvas point is now at half the screen coordinates.
    s.es().SetScreenSize({960, 540});
    EXPECT_FLOAT_EQ(s.canvas->scaleFactor(), 0.5f);
    overlay->gameObject()->SetActive(false);
    EXPECT_EQ(s.es().Raycast({125, 540 - 75}), s.frontImage);
    Canvas* late = MakeCanvas(s.app, "Late");
    EXPECT_FLOAT_EQ(late->scaleFactor(), 0.5f);
}

TEST(EventSystemTest, AButtonDestroyedWhilePressedIsSafe) {
    Scene s;
    // Gone between down and up: the up, the move and the click must not touch freed memory.
    s.es().PointerDown(0, s.At(350, 150));
    s.app.DestroyImmediate(s.frontImage->gameObject());
    s.es().PointerUp(0, s.At(350, 150));
    s.es().PointerMove(0, s.At(10, 10));
    EXPECT_EQ(s.frontClicks, 0);
}

}  // namespace
