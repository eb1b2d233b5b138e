// Where the desktop keeps things: the pictures folder for screenshots, their file names, and
// the window kept in the preference store when the store holds nonsense.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/DesktopScreenshot.h"
#include "app/WindowSettings.h"
#include "app/Windowed.h"
#include "engine/core/Preferences.h"
#include "engine/platform/SdlWindowLoop.h"

namespace fs = std::filesystem;

namespace {

// Sets (or with nullptr unsets) an environment variable for the test's length.
class EnvVar {
  public:
    // The old value is copied into a string before the change, because setenv and unsetenv may
    // invalidate the pointer getenv returned. had_ tells a variable that was unset from one that
    // held empty text.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Guards on the same name undo each other in reverse order. In the pictures test `set` goes
    // first and brings back the unset state made by `p`, then `p` brings back what was there
    // before the test.
    ~EnvVar() {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

  private:
    std::string name_, old_;
    bool had_ = false;
};

TEST(PicturesFolderTest, TheVariableThenTheUserDirsFileThenPicturesInHome) {
    const fs::path home = fs::temp_directory_path() / ("hs-home-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / ".config");
    // With HOME moved and both XDG variables unset, the answer depends on the files made here and
    // not on the desktop of whoever runs the test.
    EnvVar h("HOME", home.c_str());
    EnvVar c("XDG_CONFIG_HOME", nullptr);
    EnvVar p("XDG_PICTURES_DIR", nullptr);

    EXPECT_EQ(app::PicturesFolder(), (home / "Pictures").string()) << "no file, no variable";
    struct Case {
        const char* line;
        std::string folder;
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"", (home / "Bilder").string()},
        {"  XDG_PICTURES_DIR=\"/srv/shots/\"", "/srv/shots"},
        {"XDG_PICTURES_DIR=\"$HOME/\"", home.string()},  // no folder of its own
        {"XDG_PICTURES_DIR=\"relative/dir\"", (home / "Pictures").string()},  // not allowed
        {"# XDG_PICTURES_DIR=\"/commented\"", (home / "Pictures").string()},
        {"XDG_PICTURES_DIR=\"/unclosed", (home / "Pictures").string()},
    };
    for (const Case& k : cases) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before PicturesFolder reads it. Each pass truncates the file, so no earlier case's line
        // is left, and the desktop line ahead has to be passed over.
        std::ofstream(home / ".config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                       << k.line << "\n";
        EXPECT_EQ(app::PicturesFolder(), k.folder) << k.line;
    }
    EnvVar set("XDG_PICTURES_DIR", "/data/pics");
    EXPECT_EQ(app::PicturesFolder(), "/data/pics") << "the variable wins";
    fs::remove_all(home);
}

TEST(PicturesFolderTest, AScreenshotNeverReplacesAnEarlierOne) {
    const fs::path dir = fs::temp_directory_path() / ("hs-shots-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::time_t when = 1798000000;
    const std::string first = app::ScreenshotPath(dir.string(), when);
    EXPECT_EQ(fs::path(first).parent_path(), dir);
    EXPECT_EQ(fs::path(first).extension(), ".png");
    EXPECT_EQ(fs::path(first).filename().string().rfind("hideandseek-", 0), 0u);
    // Both calls get the same time, so only this file can make the second name differ, by the
    // ending "-2.png".
    std::ofstream(first) << "x";
    const std::string second = app::ScreenshotPath(dir.string(), when);
    EXPECT_NE(second, first);
    EXPECT_EQ(second.substr(second.size() - 6), "-2.png");
    fs::remove_all(dir);
}

TEST(WindowSettingsTest, AStoreWithNonsenseGivesTheDefaultWindow) {
    eng::Preferences prefs;
    prefs.Open("");
    // The width of 20 takes the good height of 700 and the x of 10 down with it: the window is
    // 1280 x 720 and centred.
    prefs.SetInt("window_width", 20);  // too small
    prefs.SetInt("window_height", 700);
    prefs.SetInt("window_x", 10);
    prefs.SetInt("window_y", 10);
    prefs.SetString("window_fullscreen", "yes");  // not an int
    app::WindowOptions o;
    app::RestoreWindow(prefs, o);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(o.x, eng::kWindowCentered) << "no place without a usable size";
    EXPECT_FALSE(o.fullscreen);

    // The height of 700 is still in the store from above, so 900 x 700 is now a usable pair, while
    // the x of 5000000 is dropped alone.
    prefs.SetInt("window_width", 900);
    prefs.SetInt("window_x", 5000000);  // far off any desktop
    prefs.SetInt("window_fullscreen", 1);
    app::RestoreWindow(prefs, o);
    EXPECT_EQ(o.width, 900);
    EXPECT_EQ(o.height, 700);
    EXPECT_EQ(o.x, eng::kWindowCentered);
    EXPECT_TRUE(o.fullscreen);

    // What the command line gives is not overridden.
    app::WindowOptions given;
    // The store still holds 900 x 700, so a width of 640 afterwards shows that this flag kept it
    // out.
    given.sizeGiven = true;
    given.width = 640;
    given.height = 480;
    app::RestoreWindow(prefs, given);
    EXPECT_EQ(given.width, 640);
    EXPECT_TRUE(given.fullscreen) << "fullscreen was not given: the kept one";
}

}  // namespace
