#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Cli.h"

namespace fs = std::filesystem;

namespace {

int RunCli(std::vector<std::string> args) {
    args.insert(args.begin(), "hideandseek");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return app::Run(static_cast<int>(args.size()), argv.data());
}

TEST(BootTest, HeadlessBootWithNoMatchesExitsZero) {
    fs::path dir = fs::temp_directory_path() / ("hs-boot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    EXPECT_EQ(RunCli({"--headless", "--matches", "0", "--data-dir", dir.string()}), 0);
    EXPECT_TRUE(fs::is_directory(dir));
    fs::remove_all(dir);
}

TEST(BootTest, UsageErrorsExitTwo) {
    EXPECT_EQ(RunCli({"--headless", "--no-such-flag"}), 2);
    EXPECT_EQ(RunCli({"--headless", "--matches", "-1"}), 2);
    EXPECT_EQ(RunCli({"--headless", "--matches", "0", "--data-dir", "/proc/hs-no-such-dir"}), 2);
}

}  // namespace
