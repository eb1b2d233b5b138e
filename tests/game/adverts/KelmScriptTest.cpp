/*
 * Checks the once-a-day entry by starting the game three times on one data folder. KelmFixture
 * builds the advert scene on that folder, fixes the day and runs the first frame. The scopes of
 * the test keep the starts apart: one application is gone before the next opens, so the day passes
 * between them through the saved prefs alone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "game/adverts/KelmScript.h"
#include "tests/game/adverts/AdvertFixture.h"

namespace fs = std::filesystem;

namespace {

struct KelmFixture : AdvertFixture {
    KelmScript* kelm = nullptr;
    KelmFixture(const std::string& dir, int today) : AdvertFixture(1, gnhw::CN, dir.c_str()) {
        app->BeginBuild();
        eng::GameObject* g = app->CreateObject("kelm");
        kelm = g->AddComponent<KelmScript>();
        kelm->btn1 = app->CreateObject("btn1", &g->transform());
        kelm->btn2 = app->CreateObject("btn2", &g->transform());
        kelm->gamecenterLayer = app->CreateObject("gamecenterLayer", &g->transform());
        kelm->gamecenterLayer->SetActive(false);
        // Starts hidden, so the script itself must have switched it on when a test finds it
        // active.
        kelm->btn1->SetActive(false);
        // Set before EndBuild and the first frame, so the choice made at the start already uses
        // the given day.
        kelm->dayOfMonth = [today] { return today; };
        app->EndBuild();
        Frames(1);
    }
};

TEST(KelmScriptTest, TheEntryShowsOncePerDayOfTheMonth) {
    const std::string dir =
        (fs::temp_directory_path() / ("hs-kelm-" + std::to_string(::getpid()))).string();
    // A folder left by an earlier process with the same id could hold a stored day and spoil the
    // first start.
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        KelmFixture f(dir, 5);
        EXPECT_TRUE(f.kelm->btn1->activeSelf()) << "first start, no key";
        f.kelm->clickbtn();
        EXPECT_TRUE(f.kelm->gamecenterLayer->activeSelf());
        f.kelm->open();
        EXPECT_EQ(f.Calls("enterKelmGameCenter"), 1);
        EXPECT_TRUE(f.kelm->btn1->activeSelf()) << "nothing changes before the platform answers";
        eng::LogCapture log;
        f.platform->Send("enterKelmGameCenterSucccess");
        f.Frames(1);
        EXPECT_FALSE(f.kelm->btn1->activeSelf());
        EXPECT_FALSE(f.kelm->btn2->activeSelf());
        EXPECT_TRUE(log.Contains("toast: 恭喜获得奖励"));
        EXPECT_EQ(f.app->prefs().GetInt("kelm_gamecenter_day"), 5);
    }
    {
        KelmFixture sameDay(dir, 5);
        EXPECT_FALSE(sameDay.kelm->btn1->activeSelf());
    }
    {
        KelmFixture nextDay(dir, 6);
        EXPECT_TRUE(nextDay.kelm->btn1->activeSelf());
    }
    fs::remove_all(dir);
}

}  // namespace
