// The game's real binary: headless it maps none of the window's libraries; with a display it
// loads its window module and draws (a screenshot of a match through the module).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/window/Picture.h"
#include "tests/support/window/WindowTest.h"

namespace {

namespace fs = std::filesystem;

// Runs a shell command, returns its exit code and fills `out` with what it printed.
int Shell(const std::string& command, std::string& out) {
    out.clear();
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WindowModuleTest, HeadlessBinaryNeedsNoWindowLibrary) {
    // The dynamic loader's list of what the binary maps at start.
    std::string out;
    ASSERT_EQ(Shell("ldd '" HS_GAME_BINARY "'", out), 0) << out;
    EXPECT_NE(out.find("libstdc++"), std::string::npos) << out;  // the list is really there
    for (const char* lib :
         {"libSDL2", "libSDL2_mixer", "libepoxy", "libGL", "libfontconfig", "libfreetype"}) {
        EXPECT_EQ(out.find(lib), std::string::npos) << lib << " mapped headless:\n" << out;
    }
    // The module holds them.
    ASSERT_EQ(Shell("ldd '" HS_WINDOW_MODULE "'", out), 0) << out;
    EXPECT_NE(out.find("libSDL2"), std::string::npos) << out;
}

using WindowModuleWindowTest = testing_support::WindowTest;

TEST_F(WindowModuleWindowTest, BinaryDrawsAMatchThroughItsWindowModule) {
    const fs::path dir =
        fs::temp_directory_path() / ("hs_window_module_test_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string png = (dir / "match.png").string();
    std::string out;
    // Mesa's and the desktop bus's own leaks at exit are not ours: as the drawing tests in
    // process, the child skips the leak check of a sanitized build.
    const int rc = Shell("ASAN_OPTIONS=detect_leaks=0 '" HS_GAME_BINARY "' --screenshot '" + png +
                             "' --at 20 --data-dir '" + (dir / "data").string() + "' 2>&1",
                         out);
    ASSERT_EQ(rc, 0) << out;
    testing_support::Picture pic;
    ASSERT_TRUE(pic.Load(png)) << out;
    EXPECT_EQ(pic.w, 1280);
    EXPECT_EQ(pic.h, 720);
    // The school was drawn: the corner's colour covers less than nine tenths of the picture.
    const uint8_t* corner = pic.at(5, 5);
    EXPECT_GT(pic.w * pic.h - pic.Count(0, 0, pic.w, pic.h, corner[0], corner[1], corner[2], 8),
              pic.w * pic.h / 10);
    fs::remove_all(dir);
}

}  // namespace
