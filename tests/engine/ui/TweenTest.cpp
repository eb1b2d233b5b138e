#include <gtest/gtest.h>

#include <memory>

#include "UiFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"

using namespace uitest;

namespace {

// 20 ms frames count exactly in microseconds, so "at its duration" means a known frame.
constexpr double kFrame = 0.02;

struct Tweens : ::testing::Test {
    Application app;
    Canvas* canvas = MakeCanvas(app);
    Image* image = MakeImage(app, &canvas->transform(), "bar", 0, 0, 100, 10);
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Step(kFrame);
    }
};

TEST_F(Tweens, FadeReachesItsEndAtItsDurationAndCompletesOnce) {
    int done = 0;
    Tween t = FadeTo(image, 0.0f, 0.5f).OnComplete([&] { ++done; });
    // 24 frames are 0.48 s, one short of the 0.5 s duration, so the tween must still be running;
    // the next frame ends it.
    Frames(24);
    EXPECT_GT(image->color.a, 0.0f);
    EXPECT_LT(image->color.a, 1.0f);
    EXPECT_TRUE(t.isActive());
    Frames(1);
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(t.isComplete());
    EXPECT_FALSE(t.isActive());
    Frames(30);
    EXPECT_EQ(done, 1);
    // The ended tween's handle is inert.
    t.Kill(true);
    t.OnComplete([&] { ++done; });
    EXPECT_EQ(done, 1);
}

TEST_F(Tweens, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    image->SetFillAmount(1.0f);
    // At 20 ms a frame, the delay takes 10 frames and the tween itself 20.
    Tween t = FillTo(image, 0.0f, 0.4f).SetDelay(0.2f).SetEase(Ease::Linear);
    Frames(5);
    image->SetFillAmount(0.8f);  // a hit during the delay: the tween starts from here
    Frames(5);                   // 0.2 s: the delay is over, the tween at its start
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.8f);
    Frames(10);  // half way
    // Half of the way from 0.8 to 0 is 0.4. A start value read at creation, 1.0, would give 0.5
    // here.
    EXPECT_NEAR(image->fillAmount(), 0.4f, 1e-5f);
    Frames(10);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    EXPECT_TRUE(t.isComplete());
}

TEST_F(Tweens, FillEndValuesAreClampedAndScaleTweensTheTransform) {
    image->SetFillAmount(0.2f);
    FillTo(image, -0.14f, 0.1f);  // 0.2 - 0.34 from a health bar
    GameObject* banner = app.CreateObject("resultFinal", &canvas->transform());
    banner->transform().SetLocalScale({0, 0, 0});
    ScaleTo(&banner->transform(), {1, 1, 1}, 0.8f);
    Frames(5);
    // The requested end of -0.14 is held at 0, the lower limit of the fill.
    EXPECT_EQ(image->fillAmount(), 0.0f);
    // With the 5 frames above this makes 40, the full 0.8 s of the scale tween.
    Frames(35);
    EXPECT_EQ(banner->transform().localScale(), (Vec3{1, 1, 1}));
    FillTo(image, 1.5f, 0.1f);
    Frames(5);
    EXPECT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(Tweens, TimeScaleZeroHoldsScaledTweensButNotUnscaledOnes) {
    auto* text = app.CreateObject("tip", &canvas->transform())->AddComponent<Text>();
    text->color.a = 0;
    FadeTo(text, 1.0f, 0.2f);
    image->color.a = 0;
    FadeTo(image, 1.0f, 0.2f).SetUnscaled();
    // Set after both tweens have started, so it must act on tweens already under way.
    app.SetTimeScale(0);
    Frames(20);
    EXPECT_EQ(text->color.a, 0.0f);
    EXPECT_EQ(image->color.a, 1.0f);
    app.SetTimeScale(1);
    // The held tween has used none of its time, so it needs its full 0.2 s, ten frames.
    Frames(10);
    EXPECT_EQ(text->color.a, 1.0f);
}

TEST_F(Tweens, ATweenDiesSilentlyWithItsTargetButNotWithItsDeactivation) {
    int done = 0;
    Tween dying = FadeTo(image, 0.0f, 0.5f).OnComplete([&] { ++done; });
    Image* other = MakeImage(app, &canvas->transform(), "kept", 0, 0, 10, 10);
    other->SetFillAmount(0);
    // Adds 10 instead of 1 so that the total tells the callbacks apart: 10 means only this one
    // ran, 11 would mean both did.
    Tween kept = FillTo(other, 1.0f, 0.5f).OnComplete([&] { done += 10; });
    Frames(5);
    app.Destroy(image->gameObject());
    other->gameObject()->SetActive(false);  // a closed panel's bar still finishes
    Frames(30);
    EXPECT_FALSE(dying.isActive());
    EXPECT_FALSE(dying.isComplete());
    dying.Kill(true);  // must not write into the destroyed image
    EXPECT_EQ(done, 10);
    EXPECT_EQ(other->fillAmount(), 1.0f);
    // Both the finished tween and the one whose target died must have left the service.
    EXPECT_EQ(TweenService::Get(app).activeCount(), 0u);
}

TEST_F(Tweens, KillStopsWithOrWithoutCompleting) {
    int done = 0;
    image->color.a = 1;
    Tween a = FadeTo(image, 0.0f, 1.0f).OnComplete([&] { ++done; });
    Frames(10);
    float mid = image->color.a;
    a.Kill();
    Frames(60);
    EXPECT_EQ(image->color.a, mid);
    EXPECT_EQ(done, 0);
    Tween b = FadeTo(image, 0.3f, 1.0f).OnComplete([&] { ++done; });
    // Completing by Kill needs no frame: the end value is written and the callback runs within the
    // call.
    b.Kill(true);
    EXPECT_FLOAT_EQ(image->color.a, 0.3f);
    EXPECT_EQ(done, 1);
    // A second tween on the same target and property does not replace the first, so KillTweens
    // counts two. Neither has had a frame, so alpha stays at 0.3.
    FadeTo(image, 1.0f, 1.0f);
    FadeTo(image, 1.0f, 1.0f);
    EXPECT_EQ(KillTweens(image), 2);
    Frames(60);
    EXPECT_FLOAT_EQ(image->color.a, 0.3f);
}

TEST_F(Tweens, ACompletionThatKillsAgainEndsWhatItStartedAndWhatWasLeft) {
    Image* other = MakeImage(app, &canvas->transform(), "other", 0, 0, 100, 10);
    int bDone = 0, nested = -1;
    Tween c;
    Tween a = FillTo(image, 0.5f, 1.0f).OnComplete([&] {
        c = FadeTo(image, 0.0f, 1.0f);
        nested = KillTweens(image);
    });
    Tween b = FadeTo(image, 0.2f, 1.0f).OnComplete([&] { ++bDone; });
    Tween keep = FadeTo(other, 0.0f, 1.0f);
    EXPECT_EQ(KillTweens(image, true), 1) << "b was ended by the nested kill before its turn";
    EXPECT_EQ(nested, 2);
    EXPECT_TRUE(a.isComplete());
    EXPECT_EQ(bDone, 0);
    EXPECT_FALSE(b.isActive());
    EXPECT_FALSE(c.isActive());
    EXPECT_TRUE(keep.isActive());
    EXPECT_EQ(TweenService::Get(app).activeCount(), 1u);
}

TEST_F(Tweens, LoopsRepeatAndYoyoEndsWhereItStarted) {
    image->color.a = 0;
    int done = 0;
    // Each loop is one 0.2 s pass, so two make 0 to 1 and back to 0 in 20 frames. The callback
    // runs after the last pass, not after each.
    FadeTo(image, 1.0f, 0.2f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear).OnComplete([&] {
        ++done;
    });
    Frames(5);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-5f);
    Frames(10);  // 0.3 s: half way back
    EXPECT_NEAR(image->color.a, 0.5f, 1e-5f);
    Frames(5);
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_EQ(done, 1);

    Tween forever = FillTo(image, 0.0f, 0.1f).SetLoops(-1);
    // 2 s is twenty passes of 0.1 s, and the tween must still be active.
    Frames(100);
    EXPECT_TRUE(forever.isActive());
    forever.Kill();
}

TEST_F(Tweens, ChainedTweensAndHandlesOutlivingTheApplication) {
    // Fade in, then after a pause fade out, as the tip panel does.
    image->color.a = 0;
    // The second fade is created inside the first one's callback, so the service has to accept new
    // tweens while it is completing others.
    FadeTo(image, 1.0f, 0.2f).OnComplete([&] { FadeTo(image, 0.0f, 0.2f).SetDelay(0.1f); });
    Frames(10);
    EXPECT_EQ(image->color.a, 1.0f);
    Frames(5);
    EXPECT_EQ(image->color.a, 1.0f);
    Frames(10);
    EXPECT_EQ(image->color.a, 0.0f);

    Tween orphan;
    {
        Application other;
        // Ends with the block, so a setter run by the later Kill(true) would write to a dead
        // variable.
        float v = 0;
        orphan = TweenFloat(nullptr, 0, 1, 10, [&v](float x) { v = x; }).OnComplete([] {});
    }
    orphan.Kill(true);  // the application is gone: nothing runs, nothing crashes
    EXPECT_FALSE(orphan.isActive());
}

}  // namespace
