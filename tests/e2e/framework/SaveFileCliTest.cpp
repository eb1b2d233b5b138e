// The save file through the command line: `hideandseek --headless --matches 0 --data-dir D`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "tests/e2e/CliRunner.h"
#include "tests/e2e/framework/DataFolder.h"

namespace fs = std::filesystem;

namespace {

using testing_support::RunCli;

using testing_support::kNewSave;
using DataDir = testing_support::DataFolder;

// Runs the command line with zero matches and checks what start-up alone does to Data.txt: with no
// save, with a good one and with one that cannot be read. Each test has its own DataDir, whose
// destructor removes the folder, so neither sees the other's files.
TEST(SaveFileCliTest, AFirstStartWritesTheNewSaveLine) {
    DataDir d;
    EXPECT_EQ(RunCli({"--headless", "--matches", "0", "--data-dir", d.path}), 0);
    EXPECT_EQ(d.Read("Data.txt"), kNewSave) << "exactly the line, no newline";
    // A second start reads it and leaves it as it was.
    EXPECT_EQ(RunCli({"--headless", "--matches", "0", "--data-dir", d.path}), 0);
    EXPECT_EQ(d.Read("Data.txt"), kNewSave);
    EXPECT_FALSE(fs::exists(d.path + "/Data.txt.broken"));
}

TEST(SaveFileCliTest, AGarbageSaveIsKeptBesideAndReplaced) {
    DataDir d;
    fs::create_directories(d.path);
    // Begins like a real save but breaks off at a control byte, so it is not valid JSON.
    const std::string garbage = "{\"money\":12,\"level\":\x01 garbage";
    ASSERT_TRUE(eng::files::WriteAtomic(d.path + "/Data.txt", garbage));
    int rc = -1;
    {
        eng::LogCapture log(eng::LogLevel::Warning);
        rc = RunCli({"--headless", "--matches", "0", "--data-dir", d.path});
        // One warning and no error, with exit code 0: a broken save is reported but does not stop
        // the start.
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
        EXPECT_TRUE(log.Contains("Data.txt"));
    }
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(d.Read("Data.txt"), kNewSave);
    EXPECT_EQ(d.Read("Data.txt.broken"), garbage) << "the broken file is kept beside the new one";
}

}  // namespace
