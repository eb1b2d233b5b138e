// A session in a window under Xvfb, pressed button by button as a person goes: the hub, the
// hunter side, character 4, start, the match (the bot plays), the settlement and back to the
// hub with the menu music.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/MatchRunner.h"
#include "content/Content.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/SdlWindowLoop.h"
#include "engine/ui/EventSystem.h"
#include "game/framework/GameManager.h"
#include "game/framework/SoundManager.h"
#include "game/match/GameSys.h"
#include "game/match/SettlePanel.h"
#include "game/menus/MainPanel.h"
#include "tests/support/window/Xvfb.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class MenuWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& x = testing_support::Xvfb::Shared();
        if (!x.available()) GTEST_SKIP() << "no Xvfb: " << x.why();
    }
};

bool Shown(const eng::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

std::string Music() {
    SoundManager* sound = SoundManager::instance;
    if (!sound || !sound->m_Bg || !sound->m_Bg->clip() || !sound->m_Bg->isPlaying()) return "";
    return sound->m_Bg->clip()->name;
}

TEST_F(MenuWindowTest, HubHunterSideCharacterFourStartMatchSettlementAndBackToTheHub) {
    const std::string dir =
        (fs::temp_directory_path() / ("hs-menu-window-" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        eng::Application app({4, dir});
        content::RegisterAll(app);
        app.LoadScene(content::kFirstScene);
        eng::SdlWindowLoop loop(app);
        eng::WindowConfig cfg;
        cfg.hidden = true;
        cfg.vsync = false;
        std::string error;
        ASSERT_TRUE(loop.Open(cfg, &error)) << error;
        app::AddBot(app, "play");

        // Frames until `done`, drawn every tenth, for at most `seconds` of game time.
        auto runUntil = [&](auto done, double seconds) {
            const double end = app.time() + seconds;
            for (int i = 0; app.time() < end; ++i) {
                if (done()) return true;
                if (!loop.Frame(kFrame, i % 10 == 0)) return false;
            }
            return done();
        };
        // Waits for the button to show, presses it, and lets a moment pass as a person would.
        auto press = [&](const std::string& name) {
            bool fired = false;
            runUntil([&] { return fired = eng::ui::ClickButton(app, name); }, 10.0);
            runUntil([] { return false; }, 0.3);
            return fired;
        };

        GameManager* gm = GameManager::Instance;
        ASSERT_NE(gm, nullptr);
        runUntil([] { return false; }, 3.0);
        EXPECT_TRUE(Shown(gm->mainPanel)) << "the window opens on the hub";
        EXPECT_EQ(Music(), "mainBgm");

        for (const char* name :
             {"start_btn", "choice_hunter_btn", "into_btn", "role_4", "start_game_btn"}) {
            ASSERT_TRUE(press(name)) << name;
        }
        EXPECT_FALSE(gm->isHidden);
        EXPECT_EQ(gm->currentHunterIndex, 4);
        ASSERT_TRUE(runUntil([] { return GameSys::Instance && GameSys::Instance->startGame; }, 60));
        EXPECT_EQ(app.activeSceneName(), "Game");
        EXPECT_EQ(Music(), "gameBgm");

        ASSERT_TRUE(runUntil([&] { return Shown(gm->settlePanel); }, 900)) << "the match ends";
        ASSERT_TRUE(press("settle_confirm_btn"));
        // A level gained opens a reward box first; closing it goes back as well.
        if (eng::ui::FindButton(app, "award_close_btn")) {
            ASSERT_TRUE(press("award_close_btn"));
        }
        ASSERT_TRUE(
            runUntil([&] { return app.activeSceneName() == "Main" && Shown(gm->mainPanel); }, 30));
        EXPECT_EQ(Music(), "mainBgm");
        EXPECT_TRUE(eng::ui::FindButton(app, "start_btn")) << "the hub is ready for the next one";
    }
    fs::remove_all(dir);
}

}  // namespace
