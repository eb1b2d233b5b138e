// What a player sees of the menus: each panel drawn by the real renderer in a window under
// Xvfb, reached by pressing the menus' buttons, and checked region by region.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/Windowed.h"
#include "tests/e2e/CliRunner.h"
#include "tests/support/window/Picture.h"
#include "tests/support/window/Xvfb.h"

namespace fs = std::filesystem;

namespace {

using testing_support::Picture;

// A box of the 1280 x 720 picture that must hold at least `min` pixels near a colour.
struct Region {
    const char* what;
    int x, y, w, h;
    int r, g, b;
    // A lower bound well under the box's area, leaving room for captions and edges in other
    // colours. Extra matching pixels do not fail the check.
    int min;
};

// One panel to shoot. The menu string is the --menu argument and also goes into the temporary
// path, the kept picture's name and the test's name, so it has to be unique and fit for a file
// name.
struct MenuShot {
    const char* menu;
    std::vector<std::string> verbs;  // run before the window opens
    std::vector<Region> regions;
};

// The menus' palette as drawn.
constexpr int kOrange[3] = {255, 148, 51};
constexpr int kGold[3] = {255, 212, 71};
constexpr int kCream[3] = {250, 242, 222};
constexpr int kBoard[3] = {31, 43, 77};
constexpr int kVideo[3] = {107, 92, 219};
// It lies 36 from kGold in green and 51 in blue, more than the tolerance of 30 used for counting,
// so titles need this entry while bars and frames use kGold.
constexpr int kGoldText[3] = {255, 176, 20};  // gold as the text renderer draws it

// Taking the array by reference fixes its length at three, so a colour with a missing channel does
// not compile.
Region Near(const char* what, int x, int y, int w, int h, const int (&c)[3], int min) {
    return {what, x, y, w, h, c[0], c[1], c[2], min};
}

// Test names carry the menu; the parameter prints as its menu too.
void PrintTo(const MenuShot& shot, std::ostream* os) {
    *os << shot.menu;
}

class MenuScreenshotTest : public ::testing::TestWithParam<MenuShot> {
  protected:
    void SetUp() override {
        auto& x = testing_support::Xvfb::Shared();
        // A skip in SetUp also keeps the test body from running, so a machine without a display
        // reports skipped tests, not failed ones.
        if (!x.available()) GTEST_SKIP() << "no Xvfb: " << x.why();
    }
};

// Runs the program in a window to a screenshot, loads that picture and counts, for each region,
// the pixels near its colour.
TEST_P(MenuScreenshotTest, ThePanelShowsItsParts) {
    const MenuShot& shot = GetParam();
    const fs::path dir =
        fs::temp_directory_path() / ("hs-menu-shot-" + std::to_string(::getpid()) + shot.menu);
    fs::remove_all(dir);
    // The picture lies beside the data directory, not in it, which is why both are removed
    // separately below.
    const std::string png = dir.string() + ".png";
    std::vector<std::string> args = {"--screenshot", png, "--menu",     shot.menu,
                                     "--at",         "4", "--data-dir", dir.string()};
    args.insert(args.end(), shot.verbs.begin(), shot.verbs.end());
    // The output is swallowed and dropped. The capture has to end before the assertion on rc,
    // since an early return would leave it open and googletest allows only one at a time.
    testing::internal::CaptureStdout();
    const int rc = testing_support::RunCli(args, &app::RunWindowed);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0);
    Picture pic;
    ASSERT_TRUE(pic.Load(png));
    // Has to come before the removal below; the copy goes to the working directory and replaces
    // the one from an earlier run.
    fs::copy_file(png, std::string("menu_") + shot.menu + ".png",
                  fs::copy_options::overwrite_existing);  // for a person to look at
    fs::remove(png);
    fs::remove_all(dir);
    // The regions are fixed pixel boxes, so a picture of another size ends the test before any of
    // them is counted.
    ASSERT_EQ(pic.w, 1280);
    ASSERT_EQ(pic.h, 720);
    EXPECT_GT(pic.Colours(0, 0, 1280, 720), 150u) << "a drawn screen, not a blank window";
    for (const Region& r : shot.regions) {
        const int n = pic.Count(r.x, r.y, r.w, r.h, r.r, r.g, r.b, 30);
        // A region that falls short does not stop the loop, so one run names all the parts that
        // are missing.
        EXPECT_GE(n, r.min) << shot.menu << ": " << r.what;
    }
}

// Shared by the hub and the characters panel. The box has 280 x 70 = 19600 pixels, of which 8000
// must be orange.
const Region kStartButton = Near("the orange start button", 500, 610, 280, 70, kOrange, 8000);

// Only the characters panel runs verbs first, because its blood bag has to be in stock to be seen.
// The others show a fresh data directory, which is why sign-in expects its gold frame on day 1.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuScreenshotTest,
    ::testing::Values(
        MenuShot{"hub",
                 {},
                 {kStartButton,
                  Near("the panel buttons on the right", 1095, 130, 150, 60, kCream, 5000),
                  Near("the title in gold", 520, 25, 240, 55, kGoldText, 1500),
                  {"the character on its stand", 430, 470, 420, 110, 77, 101, 163, 15000}}},
        MenuShot{"side",
                 {},
                 {{"the hider card, chosen", 240, 170, 360, 150, 77, 184, 107, 20000},
                  Near("the confirm button", 515, 615, 250, 60, kOrange, 9000)}},
        MenuShot{"characters",
                 {"--buy", "bloodBag,speedShoes"},
                 {kStartButton,
                  Near("the characters' board", 30, 520, 340, 80, kBoard, 20000),
                  Near("the unlocked first student", 70, 150, 120, 140, kCream, 2000),
                  {"the blood bag in stock", 935, 170, 60, 60, 230, 60, 60, 600}}},
        MenuShot{"character-store",
                 {},
                 {Near("the full fragment bar of character 0", 930, 405, 280, 25, kGold, 3000),
                  Near("the character's name in gold", 1000, 80, 140, 50, kGoldText, 500),
                  Near("the gallery's buttons", 40, 170, 80, 120, kCream, 2000)}},
        MenuShot{"prop-store",
                 {},
                 {Near("the six prop cards", 185, 185, 900, 90, kCream, 50000),
                  Near("the buy buttons", 225, 325, 830, 260, kOrange, 40000),
                  Near("the coin video", 820, 100, 240, 40, kVideo, 7000)}},
        MenuShot{"sign-in",
                 {},
                 {Near("today's gold frame on day 1", 103, 230, 8, 210, kGold, 500),
                  Near("the video sign-in", 505, 495, 270, 60, kVideo, 12000),
                  Near("the coin of day 1", 150, 290, 60, 60, kGold, 1500)}},
        MenuShot{"chests",
                 {},
                 {{"the wooden chest", 380, 310, 170, 120, 158, 102, 56, 6000},
                  {"the purple chest", 735, 310, 170, 120, 115, 56, 158, 6000},
                  Near("the free opening", 350, 485, 230, 55, kOrange, 9000)}},
        MenuShot{"settings",
                 {},
                 {{"the music switch, on", 680, 285, 95, 45, 77, 191, 89, 1500},
                  {"the effects switch, on", 680, 345, 95, 45, 77, 191, 89, 1500}}}),
    [](const ::testing::TestParamInfo<MenuShot>& info) {
        std::string name = info.param.menu;
        for (char& c : name) {
            // Googletest accepts only letters, digits and underscores in these names, so
            // "prop-store" becomes "prop_store".
            if (c == '-') c = '_';
        }
        return name;
    });

}  // namespace
