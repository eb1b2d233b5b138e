// What a player sees: the match HUD as hider and as hunter, and the settlement, drawn by the real
// renderer in a window under Xvfb and read back from the PNG the game writes, with the note of
// where the characters and the HUD's blocks were drawn (FILE.boxes). The faults a player met
// in the window each have a case here, in four window shapes: 16:9, 4:3, 21:9 and portrait.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "app/Windowed.h"
#include "tests/e2e/CliRunner.h"
#include "tests/support/window/Picture.h"
#include "tests/support/window/Xvfb.h"

namespace fs = std::filesystem;

namespace {

using testing_support::Picture;

struct Box {
    bool seen = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, depth = 0;
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
    bool Inside(int width, int height, float slack = 1.0f) const {
        return x0 >= -slack && y0 >= -slack && x1 <= width + slack && y1 <= height + slack;
    }
    bool Overlaps(const Box& o) const {
        return x0 < o.x1 - 0.5f && o.x0 < x1 - 0.5f && y0 < o.y1 - 0.5f && o.y0 < y1 - 0.5f;
    }
};

struct Shot {
    Picture pic;
    std::map<std::string, Box> boxes;
    Box at(const std::string& name) const {
        auto it = boxes.find(name);
        return it == boxes.end() ? Box{} : it->second;
    }
    // Pixels of a saturated yellow, at any brightness, inside a box.
    int CountYellow(const Box& b) const {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(b.y0));
             y < std::min(pic.h, static_cast<int>(b.y1)); ++y) {
            for (int x = std::max(0, static_cast<int>(b.x0));
                 x < std::min(pic.w, static_cast<int>(b.x1)); ++x) {
                const uint8_t* p = pic.at(x, y);
                const int r = p[0], g = p[1], bl = p[2];
                if (r > 60 && g * 100 > r * 65 && g * 100 < r * 95 && bl * 100 < r * 35) ++n;
            }
        }
        return n;
    }
    // Pixels near a colour inside a box (clipped to the picture).
    int Count(const Box& b, int r, int g, int bl, int tol) const {
        const int x0 = std::clamp(static_cast<int>(b.x0), 0, pic.w);
        const int y0 = std::clamp(static_cast<int>(b.y0), 0, pic.h);
        const int x1 = std::clamp(static_cast<int>(b.x1), 0, pic.w);
        const int y1 = std::clamp(static_cast<int>(b.y1), 0, pic.h);
        if (x1 <= x0 || y1 <= y0) return 0;
        return pic.Count(x0, y0, x1 - x0, y1 - y0, r, g, bl, tol);
    }
};

struct Size {
    const char* name;
    int w, h;
};
const Size kShapes[] = {
    {"16x9", 1280, 720}, {"4x3", 1024, 768}, {"21x9", 1680, 720}, {"portrait", 720, 1280}};

// Plays with the bot in a window of `size` and reads the picture taken at `at` seconds of game
// time, with its notes.
Shot Shoot(const std::string& role, double at, Size size, const std::string& keepAs, int seed = 1,
           const std::string& bot = "play") {
    const std::string tag = role + std::to_string(static_cast<int>(at * 10)) + size.name;
    fs::path dir = fs::temp_directory_path() / ("hs-shot-" + std::to_string(::getpid()) + tag);
    fs::remove_all(dir);
    const std::string png = dir.string() + ".png";
    EXPECT_EQ(testing_support::RunCli({"--role", role, "--seed", std::to_string(seed),
                                       "--screenshot", png, "--at", std::to_string(at), "--window",
                                       std::to_string(size.w) + "x" + std::to_string(size.h),
                                       "--bot", bot, "--data-dir", dir.string()},
                                      &app::RunWindowed),
              0);
    Shot shot;
    if (shot.pic.Load(png)) {
        // Kept beside the build for a person to look at.
        fs::copy_file(png, keepAs, fs::copy_options::overwrite_existing);
    }
    std::ifstream notes(png + ".boxes");
    std::string line;
    while (std::getline(notes, line)) {
        std::istringstream in(line);
        std::string name;
        int seen = 0;
        Box b;
        if (in >> name >> seen >> b.x0 >> b.y0 >> b.x1 >> b.y1 >> b.depth) {
            b.seen = seen != 0;
            shot.boxes[name] = b;
        }
    }
    fs::remove(png);
    fs::remove(png + ".boxes");
    fs::remove_all(dir);
    return shot;
}

bool HaveXvfb() {
    auto& x = testing_support::Xvfb::Shared();
    if (x.available()) return true;
    std::fprintf(stderr, "no Xvfb: %s\n", x.why().c_str());
    return false;
}

class ScreenshotTest : public ::testing::TestWithParam<Size> {
  protected:
    void SetUp() override {
        if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
    }
    static std::string Keep(const char* what) {
        return std::string(what) + "_" + GetParam().name + ".png";
    }
};

void ExpectMatchHud(const Shot& s) {
    const Picture& pic = s.pic;
    EXPECT_GT(pic.Colours(0, 0, pic.w, pic.h), 200u) << "a drawn scene, not a blank window";
    // The status entries and the task lines on screen, none over another.
    std::vector<std::pair<std::string, Box>> blocks;
    for (const char* name :
         {"Task1", "AIPlayerEntry1", "AIPlayerEntry2", "AIPlayerEntry3", "PlayerEntry"}) {
        const Box b = s.at(name);
        EXPECT_TRUE(b.seen) << name;
        EXPECT_TRUE(b.Inside(pic.w, pic.h)) << name << " cut at the window's edge";
        blocks.emplace_back(name, b);
    }
    if (s.at("Task2").seen) blocks.emplace_back("Task2", s.at("Task2"));
    for (size_t i = 0; i < blocks.size(); ++i) {
        for (size_t k = i + 1; k < blocks.size(); ++k) {
            EXPECT_FALSE(blocks[i].second.Overlaps(blocks[k].second))
                << blocks[i].first << " over " << blocks[k].first;
        }
    }
    const Box stick = s.at("Joystick");
    EXPECT_TRUE(stick.Inside(pic.w, pic.h)) << "the stick cut at the window's edge";
    EXPECT_FALSE(stick.Overlaps(s.at("PlayerEntry"))) << "the stick over the status list";
}

// ---------------------------------------------------------------- the camera

TEST_P(ScreenshotTest, TheHuntersCameraShowsItsBodyWholeNotItsBackFillingTheScreen) {
    // 30 s: hunting along the building (the match is won at 48 s).
    const Shot s = Shoot("hunter", 30, GetParam(), Keep("camera_hunter"));
    ExpectMatchHud(s);
    const Box me = s.at("PlayerArmature");
    ASSERT_TRUE(me.seen);
    EXPECT_TRUE(me.Inside(s.pic.w, s.pic.h, 0.05f * s.pic.h)) << "the hunter's body on screen";
    EXPECT_LT(me.h(), 0.6f * s.pic.h) << "not filling the screen";
    EXPECT_LT(me.w(), 0.6f * s.pic.w);
    // The attack button, red, bottom right.
    EXPECT_GT(s.pic.Count(s.pic.w / 2, s.pic.h / 3, s.pic.w / 2, 2 * s.pic.h / 3, 245, 90, 80, 50),
              1000)
        << "attack button";
}

TEST_P(ScreenshotTest, AnAttackingHunterDoesNotFillTheHidersView) {
    // Seed 2, 24 s: the hunter has knocked the hider down (at 22.7 s) and stands by.
    const Shot s = Shoot("hider", 24, GetParam(), Keep("camera_attack"), 2);
    const Box me = s.at("PlayerArmature"), hunter = s.at("Enemy");
    ASSERT_TRUE(me.seen);
    EXPECT_TRUE(me.Inside(s.pic.w, s.pic.h, 0.05f * s.pic.h)) << "the hider on screen";
    ASSERT_TRUE(hunter.seen);
    EXPECT_LT(hunter.h(), 0.55f * s.pic.h) << "the hunter does not fill the view";
    EXPECT_LT(hunter.w(), 0.5f * s.pic.w);
    EXPECT_GT(hunter.depth, 1.5f) << "the camera keeps its distance from the hunter";
}

// ---------------------------------------------------------------- the indicators

TEST_P(ScreenshotTest, ADownedHiderSeesNoRepairBarAndNoRepairingMarker) {
    const Shot s = Shoot("hider", 26, GetParam(), Keep("downed"));
    ExpectMatchHud(s);
    EXPECT_FALSE(s.at("RepairPanel").seen) << "the repair bar went with the repair";
    // The bar's green nowhere in the middle of the screen.
    const Box middle{true, 0.25f * s.pic.w, 0.5f * s.pic.h, 0.75f * s.pic.w, 0.9f * s.pic.h, 0};
    EXPECT_LT(s.Count(middle, 77, 242, 140, 30), 40) << "repair bar fill";
    // The yellow repairing marker in the right part of "我"'s entry.
    Box me = s.at("PlayerEntry");
    me.x0 = me.x0 + 0.75f * me.w();
    EXPECT_LT(s.Count(me, 250, 200, 50, 45), 30) << "repairing marker on 我";
}

TEST_P(ScreenshotTest, AVideoRewardGrantedAtOnceShowsNoNoticeOverTheMatch) {
    // 27.6 s: the bot struggles up (the revive video is granted at once without a platform).
    const Shot s = Shoot("hider", 28.1, GetParam(), Keep("revived"));
    EXPECT_FALSE(s.at("ToastBox").seen) << "成功获得奖励 over the match";
}

// ---------------------------------------------------------------- the count-down

TEST_P(ScreenshotTest, TheGuideHasNoFrozenDigitBehindIt) {
    // 7 s: the guide waits for its button (the menus' presses before it take real time in a
    // window, so it shows from about 6.5 s to 7.3 s).
    const Shot s = Shoot("hider", 7, GetParam(), Keep("guide"));
    const Box guide = s.at("GuidePanel");
    ASSERT_TRUE(guide.seen);
    EXPECT_TRUE(guide.Inside(s.pic.w, s.pic.h)) << "the guide cut at the window's edge";
    EXPECT_FALSE(s.at("CountText").seen) << "a 3 waiting behind the guide";
    for (const char* entry :
         {"AIPlayerEntry1", "AIPlayerEntry2", "AIPlayerEntry3", "PlayerEntry"}) {
        EXPECT_FALSE(s.at(entry).Overlaps(guide)) << entry << " over the guide";
    }
}

TEST_P(ScreenshotTest, TheCountDownStandsClearOfTheTip) {
    // 9 s: the count under the tip "做好准备" (from about 7.3 s to 10.3 s).
    const Shot s = Shoot("hider", 9, GetParam(), Keep("countdown"));
    const Box tip = s.at("TipsBox"), count = s.at("CountText");
    ASSERT_TRUE(tip.seen);
    ASSERT_TRUE(count.seen);
    // The digit is drawn (large, yellow) ...
    EXPECT_GT(s.Count(count, 255, 207, 23, 40), 400) << "the digit";
    // ... and none of it inside the tip's box: the tip's own line sits in the box's middle
    // band, so its top and bottom strips must be free of the digit's yellow.
    Box top = tip, bottom = tip;
    top.y1 = tip.y0 + 0.22f * tip.h();
    bottom.y0 = tip.y1 - 0.22f * tip.h();
    // The digit's yellow, bright or darkened by the tip's box drawn over it.
    EXPECT_LT(s.CountYellow(top) + s.CountYellow(bottom), 10) << "digit strokes inside the tip";
}

// ---------------------------------------------------------------- the settlement

TEST_P(ScreenshotTest, ALostMatchSaysWhyInOneLine) {
    // A hider who keeps still runs out of time at 608.7 s.
    const Shot s = Shoot("hider", 611, GetParam(), Keep("settlement_loss"), 1, "idle");
    const Picture& pic = s.pic;
    // The reason's light line under the banner, above the result rows.
    EXPECT_GT(pic.Count(pic.w / 4, pic.h * 24 / 100, pic.w / 2, pic.h * 9 / 100, 255, 184, 143, 30),
              300)
        << "the reason line";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenshotTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Size>& i) { return i.param.name; });

// Square and very wide windows: the HUD's blocks stay on screen and apart.
TEST(ScreenshotLayout, SquareAndVeryWideWindowsKeepTheHudApart) {
    if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
    for (Size size : {Size{"square", 1000, 1000}, Size{"wide", 1800, 500}}) {
        SCOPED_TRACE(size.name);
        ExpectMatchHud(Shoot("hider", 20, size, std::string("layout_") + size.name + ".png"));
    }
}

// The pictures of the README (docs/screenshots), 1280 x 720.
const Size kDocs{"docs", 1280, 720};

TEST(ScreenshotDocs, HiderHudShowsTheClockTasksStatusAndButtons) {
    if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
    const Shot s = Shoot("hider", 20, kDocs, "hud_hider.png");
    ExpectMatchHud(s);
    const Picture& pic = s.pic;
    // The clock at the top centre: a dark box with light digits.
    EXPECT_GT(pic.Count(560, 10, 160, 50, 250, 250, 250, 40), 150) << "clock digits";
    // The settings cog in the top right corner.
    EXPECT_GT(pic.Count(1200, 15, 65, 65, 255, 255, 255, 30), 200) << "settings button";
    // The task line's count in green, top left.
    const Box task = s.at("Task1");
    EXPECT_GT(s.Count(task, 14, 255, 0, 60), 8) << "task line in green";
    // The on-screen jump and sprint buttons, bottom right.
    EXPECT_GT(pic.Colours(1030, 540, 240, 170), 20u) << "on-screen buttons";
}

TEST(ScreenshotDocs, HunterHudShowsTheAttackButton) {
    if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
    const Shot s = Shoot("hunter", 20, kDocs, "hud_hunter.png");
    ExpectMatchHud(s);
    // The red attack button on the right.
    EXPECT_GT(s.pic.Count(1140, 410, 100, 100, 245, 90, 80, 50), 1500) << "attack button";
}

TEST(ScreenshotDocs, PastTheEndOfTheMatchTheSettlementShows) {
    if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
    // Seed 1 is won at 371.0 s in the window; the settlement shows from 373.5 s.
    const Shot s = Shoot("hider", 374.0, kDocs, "settlement.png");
    const Picture& pic = s.pic;
    ASSERT_EQ(pic.w, 1280);
    // The yellow result banner at the top and the yellow confirm button at the bottom.
    EXPECT_GT(pic.Count(400, 80, 480, 85, 250, 200, 60, 50), 5000) << "result banner";
    EXPECT_GT(pic.Count(515, 625, 250, 60, 255, 220, 80, 50), 5000) << "confirm button";
}

}  // namespace
