// What a player sees: the match HUD as hider and as hunter, and the settlement, drawn by the real
// renderer in a window under Xvfb and read back from the PNG the game writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "app/Windowed.h"
#include "tests/e2e/CliRunner.h"
#include "tests/support/window/Picture.h"
#include "tests/support/window/WindowTest.h"

namespace fs = std::filesystem;

namespace {

using testing_support::Picture;

class ScreenshotTest : public testing_support::WindowTest {
  protected:
    // Plays with the bot in a 1280 x 720 window and reads the picture taken at `at` seconds.
    Picture Shoot(const std::string& role, double at, const std::string& keepAs) {
        fs::path dir = fs::temp_directory_path() / ("hs-shot-" + std::to_string(::getpid()) + role);
        fs::remove_all(dir);
        std::string png = (dir.string() + ".png");
        EXPECT_EQ(testing_support::RunCli({"--role", role, "--screenshot", png, "--at",
                                           std::to_string(at), "--data-dir", dir.string()},
                                          &app::RunWindowed),
                  0);
        Picture pic;
        if (pic.Load(png)) {
            // Kept beside the build for a person to look at.
            fs::copy_file(png, keepAs, fs::copy_options::overwrite_existing);
        }
        fs::remove(png);
        fs::remove_all(dir);
        return pic;
    }
};

void ExpectMatchHud(const Picture& pic) {
    ASSERT_EQ(pic.w, 1280);
    ASSERT_EQ(pic.h, 720);
    EXPECT_GT(pic.Colours(0, 0, 1280, 720), 200u) << "a drawn scene, not a blank window";
    // The clock at the top centre: a dark box with light digits.
    EXPECT_GT(pic.Count(560, 10, 160, 45, 250, 250, 250, 40), 150) << "clock digits";
    // The settings cog in the top right corner.
    EXPECT_GT(pic.Count(1210, 25, 50, 50, 255, 255, 255, 30), 200) << "settings button";
    // The task line's count in green, top left.
    EXPECT_GT(pic.Count(180, 56, 160, 40, 14, 255, 0, 60), 8) << "task line in green";
    // The on-screen jump and sprint buttons, bottom right.
    EXPECT_GT(pic.Colours(1030, 540, 240, 170), 20u) << "on-screen buttons";
}

TEST_F(ScreenshotTest, HiderHudShowsTheClockTasksStatusAndButtons) {
    Picture pic = Shoot("hider", 20, "hud_hider.png");
    ExpectMatchHud(pic);
    // The status panel's four entries on the left, the human's named "我".
    EXPECT_GT(pic.Colours(12, 184, 220, 280), 40u);
}

TEST_F(ScreenshotTest, HunterHudShowsTheAttackButton) {
    Picture pic = Shoot("hunter", 20, "hud_hunter.png");
    ExpectMatchHud(pic);
    // The red attack button on the right.
    EXPECT_GT(pic.Count(1140, 410, 100, 100, 245, 90, 80, 50), 1500) << "attack button";
}

TEST_F(ScreenshotTest, PastTheEndOfTheMatchTheSettlementShows) {
    Picture pic = Shoot("hunter", 400, "settlement.png");
    ASSERT_EQ(pic.w, 1280);
    // The yellow result banner at the top and the yellow confirm button at the bottom.
    EXPECT_GT(pic.Count(400, 80, 480, 85, 250, 200, 60, 50), 5000) << "result banner";
    EXPECT_GT(pic.Count(515, 625, 250, 60, 255, 220, 80, 50), 5000) << "confirm button";
}

}  // namespace
