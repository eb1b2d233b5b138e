#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputButton.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LookArea.h"

using namespace uitest;

namespace {

struct Controls : ::testing::Test {
    Application app;
    Canvas* canvas = MakeCanvas(app);
    EventSystem& es = EventSystem::Get(app);
    // The conversion runs at each call, so a press still lands on the intended canvas point after
    // a test has changed screenSize.
    Vec2 At(float x, float y) { return canvas->CanvasToScreen({x, y}); }
};

TEST_F(Controls, JoystickDragFillsMoveUnderAScaledCanvas) {
    canvas->SetScreenSize({960, 540});
    // A 200 x 200 stick centred at (200, 200) canvas units, with a knob.
    Image* area = MakeImage(app, &canvas->transform(), "Joystick", 100, 100, 200, 200);
    auto* stick = area->gameObject()->AddComponent<Joystick>();
    GameObject* knob = app.CreateObject("knob", &area->transform());
    stick->handle = RectTransform::Of(knob);
    InputState& in = app.input();

    es.PointerDown(0, At(200, 200));
    EXPECT_TRUE(in.analogMovement);
    EXPECT_NEAR(in.move.Length(), 0.0f, 1e-4f);
    es.PointerMove(0, At(250, 200));  // half way to the right edge
    EXPECT_NEAR(in.move.x, 0.5f, 1e-4f);
    EXPECT_NEAR(in.move.y, 0.0f, 1e-4f);
    EXPECT_NEAR(stick->handle->anchoredPosition.x, 50.0f, 1e-3f);
    es.PointerMove(0, At(200, 500));  // far above: full deflection, no more
    EXPECT_NEAR(in.move.x, 0.0f, 1e-4f);
    EXPECT_NEAR(in.move.y, 1.0f, 1e-4f);
    es.PointerMove(0, At(300, 100));  // down-right corner: clamped to the circle
    EXPECT_NEAR(in.move.Length(), 1.0f, 1e-4f);
    EXPECT_NEAR(in.move.x, -in.move.y, 1e-4f);
    es.PointerUp(0, At(300, 100));
    EXPECT_EQ(in.move, Vec2{});
    EXPECT_FALSE(in.analogMovement);
    EXPECT_EQ(stick->handle->anchoredPosition, Vec2{});

    // A stick hidden mid-drag lets go of the character.
    es.PointerDown(0, At(290, 200));
    EXPECT_GT(in.move.x, 0.8f);
    area->gameObject()->SetActive(false);
    EXPECT_EQ(in.move, Vec2{});
}

TEST_F(Controls, LookAreaWritesEachFramesDragOnceThenLetsGo) {
    Image* pad = MakeImage(app, &canvas->transform(), "Look", 960, 0, 960, 1080);
    pad->gameObject()->AddComponent<LookArea>()->sensitivity = 0.5f;
    InputState& in = app.input();
    es.PointerDown(3, At(1200, 500));
    es.PointerMove(3, At(1210, 480));  // right 10, down 20 canvas units = right 10, 20 px down
    // A second move within the same frame must add to the first, not replace it.
    es.PointerMove(3, At(1230, 480));
    app.Step(0.02);
    EXPECT_NEAR(in.look.x, 15.0f, 1e-4f);   // (10 + 20) * 0.5
    EXPECT_NEAR(in.look.y, -10.0f, 1e-4f);  // dragging down looks down
    app.Step(0.02);                         // held still
    EXPECT_EQ(in.look, Vec2{});
    es.PointerUp(3, At(1230, 480));
    in.look = {7, 7};  // the mouse takes over after the drag...
    app.Step(0.02);
    EXPECT_EQ(in.look, Vec2{});  // ...once the pad has written its final zero
    // With its zero written, the idle pad must leave values from other sources alone.
    in.look = {7, 7};
    app.Step(0.02);
    EXPECT_EQ(in.look, (Vec2{7, 7}));
}

TEST_F(Controls, InputButtonsHoldOrToggleTheirFlags) {
    Image* jumpImage = MakeImage(app, &canvas->transform(), "Jump", 0, 0, 100, 100);
    // Keeps the default action and mode, which the checks below expect to be a held jump.
    auto* jump = jumpImage->gameObject()->AddComponent<InputButton>();
    Image* sprintImage = MakeImage(app, &canvas->transform(), "Sprint", 200, 0, 100, 100);
    auto* sprint = sprintImage->gameObject()->AddComponent<InputButton>();
    sprint->action = InputButton::Action::Sprint;
    sprint->toggle = true;
    Image* useImage = MakeImage(app, &canvas->transform(), "Use", 400, 0, 100, 100);
    useImage->gameObject()->AddComponent<InputButton>()->action = InputButton::Action::Interact;
    InputState& in = app.input();

    es.PointerDown(0, At(50, 50));
    EXPECT_TRUE(in.jump);
    EXPECT_TRUE(jump->pressed());
    // (500, 500) lies outside all three images, so the release must reach the button that took the
    // press.
    es.PointerUp(0, At(500, 500));  // released anywhere
    EXPECT_FALSE(in.jump);

    es.Tap(At(250, 50));
    EXPECT_TRUE(in.sprint);
    es.Tap(At(250, 50));
    EXPECT_FALSE(in.sprint);

    es.PointerDown(1, At(450, 50));
    EXPECT_TRUE(in.interact);
    useImage->gameObject()->SetActive(false);
    EXPECT_FALSE(in.interact);
}

}  // namespace
