// The game in English, looked at region by region: each screen is drawn twice, in Chinese and
// with --lang en, from the same seed. Where texts stand the two pictures must differ (the
// English is drawn), everywhere else they must agree (the English did not move or cover
// anything). The English pictures are kept beside the build for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Windowed.h"
#include "tests/e2e/CliRunner.h"
#include "tests/support/window/Picture.h"
#include "tests/support/window/WindowTest.h"

namespace fs = std::filesystem;

namespace {

using testing_support::Picture;

struct Region {
    const char* what;
    int x, y, w, h;
    bool text;  // a text stands here: the languages differ
};

// The share of the box's pixels that differ between the pictures by more than a little.
double Changed(const Picture& a, const Picture& b, const Region& r) {
    int changed = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            const uint8_t* p = a.at(x, y);
            const uint8_t* q = b.at(x, y);
            if (std::abs(p[0] - q[0]) > 40 || std::abs(p[1] - q[1]) > 40 ||
                std::abs(p[2] - q[2]) > 40) {
                ++changed;
            }
        }
    }
    return static_cast<double>(changed) / (r.w * r.h);
}

class EnglishScreenshotTest : public testing_support::WindowTest {
  protected:
    // The screen that `args` shoot, in `lang`.
    Picture Shoot(std::vector<std::string> args, const std::string& lang,
                  const std::string& keepAs) {
        fs::path dir =
            fs::temp_directory_path() / ("hs-shot-" + lang + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        const std::string png = dir.string() + ".png";
        args.insert(args.end(), {"--screenshot", png, "--lang", lang, "--data-dir", dir.string()});
        EXPECT_EQ(testing_support::RunCli(args, &app::RunWindowed), 0);
        Picture pic;
        if (pic.Load(png) && !keepAs.empty()) {
            fs::copy_file(png, keepAs, fs::copy_options::overwrite_existing);
        }
        fs::remove(png);
        fs::remove_all(dir);
        return pic;
    }

    void Compare(const std::vector<std::string>& args, const std::string& keepAs,
                 const std::vector<Region>& regions) {
        Picture zh = Shoot(args, "zh", "");
        Picture en = Shoot(args, "en", keepAs);
        ASSERT_EQ(zh.w, 1280);
        ASSERT_EQ(en.w, 1280);
        ASSERT_EQ(en.h, zh.h);
        for (const Region& r : regions) {
            const double share = Changed(zh, en, r);
            if (r.text) {
                EXPECT_GT(share, 0.03) << r.what << ": the English is drawn there";
            } else {
                EXPECT_LT(share, 0.01) << r.what << ": the same in both languages";
            }
        }
    }
};

TEST_F(EnglishScreenshotTest, TheHiderHud) {
    Compare({"--role", "hider", "--at", "20"}, "hud_hider_en.png",
            {{"task lines", 60, 60, 340, 80, true},
             {"first team-mate's name", 86, 128, 145, 26, true},
             {"the player's own name", 86, 338, 145, 26, true},
             {"jump button", 1150, 580, 80, 35, true},
             {"clock", 560, 10, 160, 45, false},
             {"settings cog", 1210, 25, 50, 50, false},
             {"machine icons", 505, 60, 270, 45, false},
             {"joystick", 60, 450, 220, 220, false}});
}

TEST_F(EnglishScreenshotTest, TheSettlement) {
    Compare({"--role", "hunter", "--at", "400"}, "settlement_en.png",
            {{"result banner", 450, 85, 380, 70, true},
             {"point rows", 715, 230, 230, 190, true},
             {"confirm button", 520, 630, 240, 55, true},
             {"portrait", 285, 253, 147, 147, false},
             {"level bar", 367, 550, 545, 25, false},
             {"points column", 1000, 230, 75, 190, false}});
}

TEST_F(EnglishScreenshotTest, TheHub) {
    Compare({"--menu", "hub", "--at", "3"}, "menu_hub_en.png",
            {{"panel buttons", 1090, 130, 160, 400, true},
             {"start button", 490, 610, 300, 80, true},
             {"title", 430, 0, 420, 100, true},
             {"portrait", 25, 20, 110, 110, false},
             {"character on show", 570, 150, 140, 340, false}});
}

TEST_F(EnglishScreenshotTest, TheSettings) {
    Compare({"--menu", "settings", "--at", "3"}, "menu_settings_en.png",
            {{"title", 560, 195, 160, 45, true},
             {"row captions", 460, 260, 170, 220, true},
             {"language button", 662, 375, 128, 44, true},
             {"AI button", 662, 435, 128, 44, true},
             {"switches", 680, 254, 95, 106, false},
             {"close button", 824, 194, 46, 46, false}});
}

}  // namespace
