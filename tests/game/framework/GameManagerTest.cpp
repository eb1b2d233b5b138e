/*
 * Drives the persistent hub through a hand-stepped application. A fixture registers two scenes and
 * the hub template, installs the start-up hook and loads the first scene, after which its pointers
 * lead straight into the objects the template built. The tests then call the hub or the resource
 * service, advance whole frames and read the visible result: panel state, text, active scene,
 * callback counts. Simulated time moves only through Step, so each duration checked here is a
 * number of frames and not wall-clock time.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerData.h"
#include "game/framework/GameManager.h"
#include "game/framework/Lancher.h"
#include "game/framework/ResSvc.h"
#include "game/match/GameSys.h"
#include "game/match/LoadingPanel.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The persistent hub as the template builds it, reduced to what these tests read.
struct HubFixture {
    eng::Application app;
    GameManager* gm = nullptr;
    ResSvc* res = nullptr;
    eng::GameObject* tipsBox = nullptr;
    eng::GameObject* other = nullptr;

    // Scenes, template and hook are all registered before the closing LoadScene, because that
    // first load is what brings the hub into being. The pointers stay null until the template
    // lambda has run, which is why the first test asserts gm before using it.
    HubFixture() {
        app.RegisterScene("Other", [](eng::Application& a) { a.CreateObject("thing"); });
        app.RegisterScene("Game", [](eng::Application& a) {
            a.CreateObject("GameSys")->AddComponent<GameSys>();
        });
        // The lambda captures this and writes the fixture's members, so the fixture must stay at
        // one address and outlive the application's use of the template. Building the template a
        // second time would redirect the pointers to the newer hub.
        app.RegisterTemplate("GameManager", [this](eng::Transform* parent) {
            eng::GameObject* root = app.CreateObject("GameManager", parent);
            res = root->AddComponent<ResSvc>();
            root->AddComponent<PlayerData>();
            gm = root->AddComponent<GameManager>();
            eng::GameObject* canvas = app.CreateObject("Canvas", &root->transform());
            eng::GameObject* loading = app.CreateObject("LoadingPanel", &canvas->transform());
            auto* panel = loading->AddComponent<LoadingPanel>();
            panel->textPrg =
                app.CreateObject("textPrg", &loading->transform())->AddComponent<eng::ui::Text>();
            panel->imageProgress = app.CreateObject("imageProgress", &loading->transform())
                                       ->AddComponent<eng::ui::Image>();
            loading->SetActive(false);
            gm->loadingPanel = panel;
            // Creation order sets the sibling order under the canvas: LoadingPanel 0, TipsBox 1,
            // OtherPanel 2. The tip box therefore starts in the middle, and finding it at index 2
            // later proves that showing a tip moved it.
            tipsBox = app.CreateObject("TipsBox", &canvas->transform());
            gm->tipsText =
                app.CreateObject("tipsText", &tipsBox->transform())->AddComponent<eng::ui::Text>();
            tipsBox->SetActive(false);
            other = app.CreateObject("OtherPanel", &canvas->transform());
            return root;
        });
        app.SetStartupHook([] { Lancher::Lanch(); });
        app.LoadScene("Other");
    }
    void Seconds(double s) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just
        // under a whole number does not lose one. For example, 1.4 s gives 84 frames and 0.1 s
        // gives 6.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) app.Step(kFrame);
    }
};

TEST(GameManagerTest, TheStartUpHookMakesOneHub) {
    // The capture has to exist before the fixture, since the hub logs its name while the fixture's
    // constructor is running.
    eng::LogCapture log(eng::LogLevel::Info);
    HubFixture f;
    ASSERT_NE(f.gm, nullptr);
    EXPECT_EQ(GameManager::Instance, f.gm);
    EXPECT_EQ(ResSvc::Instance, f.res);
    EXPECT_TRUE(f.gm->isHidden);
    EXPECT_EQ(f.gm->currentHideIndex, 0);
    EXPECT_EQ(f.gm->currentHunterIndex, 4);
    ASSERT_NE(f.gm->playerData, nullptr);
    EXPECT_EQ(f.gm->playerData->money, 1000) << "the save data is loaded on creation";
    EXPECT_TRUE(log.Contains("名字：GameManager (GameManager)"));
    f.app.LoadScene("Other");
    EXPECT_EQ(GameManager::Instance, f.gm) << "the hub survives scene loads";
    EXPECT_EQ(f.app.FindObjectsOfType<GameManager>().size(), 1u) << "the hook runs once";
}

// Counting from the first tip, the second arrives at 2 s. The check at 3.5 s lies past the first
// tip's expiry at 3 s, and the box must still be open. The second tip's own time is 90 + 84 + 6 =
// 180 frames, exactly 3 s.
TEST(GameManagerTest, ANewTipReplacesTheOldAndGetsItsOwnThreeSeconds) {
    HubFixture f;
    eng::Trace::CaptureInMemory(true);
    // Trace capture is static state shared by the tests in this program, so old lines are dropped
    // here and capturing is switched off again at the end.
    eng::Trace::ClearCaptured();
    f.app.Step(kFrame);
    f.gm->ShowMissonTips("第一条");
    EXPECT_TRUE(f.tipsBox->activeSelf());
    EXPECT_EQ(f.tipsBox->transform().GetSiblingIndex(), 2) << "drawn above its siblings";
    f.Seconds(2);
    f.gm->ShowMissonTips("第二条");
    EXPECT_EQ(f.gm->tipsText->text, "第二条");
    f.Seconds(1.5);
    EXPECT_TRUE(f.tipsBox->activeSelf()) << "the first tip's 3 s do not hide the second";
    f.Seconds(1.4);
    EXPECT_TRUE(f.tipsBox->activeSelf());
    f.Seconds(0.1);
    EXPECT_FALSE(f.tipsBox->activeSelf()) << "3 s after the second tip";
    const std::string trace = eng::Trace::Captured();
    EXPECT_NE(trace.find("\"event\":\"tip\",\"text\":\"第一条\""), std::string::npos);
    EXPECT_NE(trace.find("\"text\":\"第二条\""), std::string::npos);
    eng::Trace::CaptureInMemory(false);
}

TEST(GameManagerTest, ALoadDoneInItsFirstFrameClosesThePanelAndCallsBackOnce) {
    HubFixture f;
    f.app.SetSceneLoadFrames(0);
    f.app.Step(kFrame);
    int loaded = 0;
    f.res->AsyncLoadScene("Game", [&] { ++loaded; });
    EXPECT_TRUE(f.gm->loadingPanel->gameObject()->activeSelf());
    EXPECT_EQ(f.gm->loadingPanel->textPrg->text, "0%");
    f.app.Step(kFrame);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(f.gm->loadingPanel->gameObject()->activeSelf());
    EXPECT_EQ(f.gm->loadingPanel->textPrg->text, "100%");
    EXPECT_EQ(f.app.activeSceneName(), "Game");
    // The extra second of frames would expose a callback that fires again on later updates. The
    // stored progress callback must also be empty by then.
    f.Seconds(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(f.res->loadScenePrgCB);

    // Without a callback the panel just closes.
    f.res->AsyncLoadScene("Other");
    f.app.Step(kFrame);
    EXPECT_FALSE(f.gm->loadingPanel->gameObject()->activeSelf());
    EXPECT_EQ(f.app.activeSceneName(), "Other");
}

TEST(GameManagerTest, TheBarIsSmoothedAndStartsWhereTheLastLoadEnded) {
    HubFixture f;
    f.app.SetSceneLoadFrames(3);
    f.app.Step(kFrame);
    int loaded = 0;
    f.res->AsyncLoadScene("Game", [&] { ++loaded; });
    f.app.Step(kFrame);
    // From 0, one frame moves the value by (1 - 0) x 2 / 60, about 0.033, so the label reads "3%"
    // after truncation.
    const float first = f.res->tempProgress;
    EXPECT_NEAR(first, 2.0f * static_cast<float>(kFrame), 1e-4f) << "0 towards 1 by 2 x frame time";
    EXPECT_EQ(f.gm->loadingPanel->textPrg->text,
              std::to_string(static_cast<int>(first * 100)) + "%")
        << "the bar shows the smoothed value";
    for (int i = 0; i < 3; ++i) f.app.Step(kFrame);
    EXPECT_EQ(loaded, 1);
    const float ended = f.res->tempProgress;
    EXPECT_GT(ended, first);
    f.res->AsyncLoadScene("Other");
    f.app.Step(kFrame);
    // The second load has to continue upwards from the value the first one ended with. A reset to
    // 0 would put it near 0.033 after this frame, below that value.
    EXPECT_GT(f.res->tempProgress, ended) << "not reset between loads";
}

TEST(GameManagerTest, TheMatchControllerIsForgottenWithItsScene) {
    HubFixture f;
    f.app.LoadScene("Game");
    f.gm->FindGameSys();
    ASSERT_TRUE(f.gm->gameSys);
    EXPECT_EQ(f.gm->gameSys.get(), f.app.Find("GameSys")->GetComponent<GameSys>());
    f.app.LoadScene("Other");
    // The hub outlives the scene, so its reference has to turn empty by itself when the controller
    // is destroyed. Searching again in a scene without a controller must leave it empty too.
    EXPECT_FALSE(f.gm->gameSys) << "no dangling controller after the scene went";
    f.gm->FindGameSys();
    EXPECT_FALSE(f.gm->gameSys);
}

}  // namespace
