/*
 * Covers the pieces around a match that run on time: the intro cut scene and its handover, the
 * camera shake, a light that fades out and the keys that change the time scale. The intro tests
 * build their cut scene on top of the match fixture and step it to its end. The other tests need
 * just an Application with one object, stepped by hand, so their expected values follow from the
 * number and length of the steps.
 */
#include <gtest/gtest.h>

#include "engine/animation/CutscenePlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/match/CameraManager.h"
#include "game/match/LightTimer.h"
#include "game/match/TimeController.h"
#include "game/match/TimelineManager.h"
#include "tests/support/game/MatchFixture.h"

using namespace matchtest;

namespace {

class IntroTest : public MatchFixture {
  protected:
    eng::GameObject* standIn = nullptr;
    std::vector<eng::GameObject*> figures;

    // The intro: an "Enemy" track with a clip, an "Enemy" track without clips, a camera track,
    // all bound to the stand-in figure; the manager knows the three hunter figures.
    TimelineManager* MakeIntro(float length, bool playOnAwake = true) {
        // The manager swaps the hunter figure by the end of EndBuild: the tests read the bindings
        // as soon as this method returns, without a step. Tracks, bindings and enemyList therefore
        // have to be set before that call.
        app.BeginBuild();
        eng::GameObject* go = Make("Timeline");
        standIn = Make("StandIn");
        figures = {Make("Rabbit"), Make("Deceiver"), Make("Vampire")};
        auto* player = go->AddComponent<eng::CutscenePlayer>();
        player->duration = length;
        player->playOnAwake = playOnAwake;
        player->AddTrack("Enemy", eng::CutsceneTrackKind::Animation).AddClip(0, length, "Run");
        player->AddTrack("Enemy", eng::CutsceneTrackKind::Animation);
        player->AddTrack("Camera", eng::CutsceneTrackKind::Activation).AddClip(0, length);
        for (auto& track : player->tracks()) track.binding = standIn;
        auto* intro = go->AddComponent<TimelineManager>();
        intro->enemyList = figures;
        app.EndBuild();
        return intro;
    }
};

TEST_F(IntroTest, AHumanHunterTakesThePlaceOfTheEnemyFigure) {
    gm->isHidden = false;
    // Hunter index 6 picks the third figure, figures[2].
    gm->currentHunterIndex = 6;
    TimelineManager* intro = MakeIntro(2.0f);
    auto& tracks = intro->director->tracks();
    // A swap needs both the "Enemy" name and a clip. Track 0 has both, track 1 has no clip and
    // track 2 has another name.
    EXPECT_EQ(tracks[0].binding.get(), figures[2]);
    EXPECT_EQ(tracks[1].binding.get(), standIn) << "an Enemy track without clips keeps its figure";
    EXPECT_EQ(tracks[2].binding.get(), standIn);
}

TEST_F(IntroTest, AHiderKeepsTheAuthorsFigure) {
    gm->isHidden = true;
    // A hunter index is set here as well, so the unchanged binding shows that the role decides.
    gm->currentHunterIndex = 5;
    TimelineManager* intro = MakeIntro(2.0f);
    EXPECT_EQ(intro->director->tracks()[0].binding.get(), standIn);
}

TEST_F(IntroTest, TheEndOfTheCutSceneHandsOverToTheMatchOnce) {
    LoadGame(true);
    eng::LogCapture log;
    TimelineManager* intro = MakeIntro(2.0f);
    // Half of the 2 s scene has played here; the next run brings the total to 2.2 s, just past the
    // end.
    Run(1.0);
    EXPECT_FALSE(intro->endCG);
    EXPECT_FALSE(hud->gameObject()->activeSelf());
    Run(1.2);
    EXPECT_TRUE(intro->endCG);
    EXPECT_TRUE(hud->gameObject()->activeSelf());
    EXPECT_TRUE(status->gameObject()->activeSelf());
    // Three idle seconds give a repeated handover the chance to show up in the log.
    Run(3.0);
    int handovers = 0;
    for (auto& line : log.Lines()) handovers += line.text == "EndCG";
    EXPECT_EQ(handovers, 1);
}

TEST_F(IntroTest, ACutSceneStoppedAtTimeZeroInTheFirstFrameEndsAtOnce) {
    LoadGame(true);
    // Without playOnAwake the scene stands at time 0 and never plays. If that did not count as
    // ended, the match would not open.
    TimelineManager* intro = MakeIntro(2.0f, /*playOnAwake=*/false);
    app.Step(1.0 / 60);
    EXPECT_TRUE(intro->endCG);
    EXPECT_TRUE(hud->gameObject()->activeSelf());
}

// Run checks the viewport after each step of a shake as well as at its end. The lower left corner
// may move between -0.005 and 0.01 while the right and top edges stay at 1, so an x of 0.01 goes
// with a width of 0.99.
class ShakeTest : public ::testing::Test {
  protected:
    eng::Application app;
    eng::Camera* camera = nullptr;
    CameraManager* shaker = nullptr;
    void SetUp() override {
        eng::GameObject* go = app.CreateObject("Main Camera");
        camera = go->AddComponent<eng::Camera>();
        shaker = go->AddComponent<CameraManager>();
        app.Step(1.0 / 60);
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest microsecond. The loop stops at the first step that
        // reaches the end, so it can overshoot by less than one step of about 8.3 ms.
        const int64_t end = app.timeMicros() + static_cast<int64_t>(seconds * 1e6 + 0.5);
        while (app.timeMicros() < end) {
            app.Step(1.0 / 120);
            const eng::ViewportRect& r = camera->rect;
            EXPECT_GE(r.x, -0.005f - 1e-6f);
            EXPECT_LE(r.x, 0.01f + 1e-6f);
            EXPECT_GE(r.y, -0.005f - 1e-6f);
            EXPECT_LE(r.y, 0.01f + 1e-6f);
            EXPECT_NEAR(r.xMax(), 1.0f, 1e-5) << "the right edge stays";
            EXPECT_NEAR(r.yMax(), 1.0f, 1e-5) << "the top edge stays";
        }
    }
};

TEST_F(ShakeTest, TwoHitsCloseTogetherGiveOneShakeThatEndsOnTimeAtFullViewport) {
    EXPECT_EQ(CameraManager::Instance, shaker);
    shaker->shake();
    Run(0.1);
    EXPECT_TRUE(shaker->isshakeCamera);
    EXPECT_NE(camera->rect, eng::ViewportRect{}) << "the picture is squeezed while shaking";
    // This second hit comes 0.1 s into the shake. If it restarted the timer, the flag would still
    // be up at 0.21 s.
    shaker->shake();
    Run(0.09);
    EXPECT_TRUE(shaker->isshakeCamera);
    Run(0.02);
    EXPECT_FALSE(shaker->isshakeCamera) << "0.2 s after the first hit";
    EXPECT_EQ(camera->rect, eng::ViewportRect{});
    EXPECT_FLOAT_EQ(shaker->shakeTime, 0.2f);
    EXPECT_FLOAT_EQ(shaker->frameTime, 0.03f);
    shaker->shake();  // the next hit shakes again, as long
    Run(0.19);
    EXPECT_TRUE(shaker->isshakeCamera);
    Run(0.02);
    EXPECT_FALSE(shaker->isshakeCamera);
}

TEST(LightTimerTest, TheLightFadesToZeroOverItsLifetime) {
    eng::Application app;
    eng::GameObject* go = app.CreateObject("Flash");
    auto* light = go->AddComponent<eng::Light>();
    light->intensity = 2.0f;
    go->AddComponent<LightTimer>()->lifetime = 1.0f;
    // 30 steps are 0.5 s, half the lifetime, so 2.0 has dropped to about 1.0. The next 40 steps go
    // past 1 s, where the intensity has to stop at 0 and not turn negative.
    for (int i = 0; i < 30; ++i) app.Step(1.0 / 60);
    EXPECT_NEAR(light->intensity, 1.0f, 0.05f);
    for (int i = 0; i < 40; ++i) app.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(light->intensity, 0.0f);

    eng::GameObject* quick = app.CreateObject("Spark");
    auto* spark = quick->AddComponent<eng::Light>();
    // No lifetime is set, so 0.1 s applies; 10 steps are about 0.17 s and outlast it.
    LightTimer* noLifetime = quick->AddComponent<LightTimer>();
    for (int i = 0; i < 10; ++i) app.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(noLifetime->lifetime, 0.1f);
    EXPECT_FLOAT_EQ(spark->intensity, 0.0f);
}

TEST(TimeControllerTest, KeysChangeTheGameSpeed) {
    eng::Application app;
    app.CreateObject("Dev")->AddComponent<TimeController>();
    // A held key acts on each step: 10 steps take the scale from 1.0 to 0.9, which is 0.01 a step,
    // and 5 steps of the opposite key bring it to 0.95. Each key is released before the next is
    // pressed, or their effects would mix.
    app.input().letterKeys['a' - 'a'] = true;
    for (int i = 0; i < 10; ++i) app.Step(1.0 / 60);
    EXPECT_NEAR(app.timeScale(), 0.9f, 1e-4);
    app.input().letterKeys['a' - 'a'] = false;
    app.input().letterKeys['s' - 'a'] = true;
    for (int i = 0; i < 5; ++i) app.Step(1.0 / 60);
    EXPECT_NEAR(app.timeScale(), 0.95f, 1e-4);
    app.input().letterKeys['s' - 'a'] = false;
    app.input().letterKeys['d' - 'a'] = true;
    // One step is enough here, because this key sets normal speed directly.
    app.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(app.timeScale(), 1.0f);
}

}  // namespace
