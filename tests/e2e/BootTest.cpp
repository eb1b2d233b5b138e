/*
 * Runs the command line inside the test process and checks how it ends: exit code 0 for a run of
 * zero matches, 2 for arguments or a data folder it refuses. The folder is removed before each
 * run, so finding it afterwards, or not, tells whether that run created it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/CliRunner.h"

namespace fs = std::filesystem;

namespace {

using testing_support::RunCli;

TEST(BootTest, HeadlessBootWithNoMatchesExitsZero) {
    fs::path dir = fs::temp_directory_path() / ("hs-boot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    EXPECT_EQ(RunCli({"--headless", "--matches", "0", "--data-dir", dir.string()}), 0);
    EXPECT_TRUE(fs::is_directory(dir));
    fs::remove_all(dir);
}

TEST(BootTest, UsageErrorsExitTwoAndWriteNothing) {
    fs::path dir = fs::temp_directory_path() / ("hs-usage-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string d = dir.string();
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--no-such-flag"},
        {"--headless", "--matches", "-1", "--data-dir", d},
        {"--headless", "--role", "seeker", "--data-dir", d},
        {"--headless", "--role", "hider", "--character", "4", "--data-dir", d},
        {"--headless", "--role", "hunter", "--character", "3", "--data-dir", d},
        {"--headless", "--role", "hunter", "--character", "7", "--data-dir", d},
        {"--headless", "--bot", "smart", "--data-dir", d},
    };
    for (const auto& c : cases) {
        // The first case has just two arguments, so c[2] is read only behind the size check.
        EXPECT_EQ(RunCli(c), 2) << c[1] << " " << (c.size() > 2 ? c[2] : "");
        EXPECT_FALSE(fs::exists(dir)) << "a usage error must not touch the data folder";
    }
    // Here the arguments are well formed and the folder is what fails.
    EXPECT_EQ(RunCli({"--headless", "--matches", "0", "--data-dir", "/proc/hs-no-such-dir"}), 2);
}

}  // namespace
