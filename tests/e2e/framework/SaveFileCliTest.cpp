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

namespace fs = std::filesystem;

namespace {

using testing_support::RunCli;

const std::string kNewSave =
    R"({"money":1000,"day":1,"day2":1,"level":1,"levelPrg":0,"unlockCharacter":[true,false,false,false,true,false,false],"characterChip":[0,0,0,0,0],"bloodBag":0,"speedShoes":0,"perspectivePowder":0,"flashCamera":0,"ITill":0,"invisibleClothes":0})";

struct DataDir {
    std::string path = (fs::temp_directory_path() /
                        ("hs-e2e-save-" + std::to_string(::getpid()) + "-" + std::to_string(n++)))
                           .string();
    DataDir() { fs::remove_all(path); }
    ~DataDir() { fs::remove_all(path); }
    std::string Read(const std::string& name) const {
        std::string s;
        eng::files::ReadAll(path + "/" + name, s);
        return s;
    }
    static inline int n = 0;
};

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
    const std::string garbage = "{\"money\":12,\"level\":\x01 garbage";
    ASSERT_TRUE(eng::files::WriteAtomic(d.path + "/Data.txt", garbage));
    int rc = -1;
    {
        eng::LogCapture log(eng::LogLevel::Warning);
        rc = RunCli({"--headless", "--matches", "0", "--data-dir", d.path});
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
        EXPECT_TRUE(log.Contains("Data.txt"));
    }
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(d.Read("Data.txt"), kNewSave);
    EXPECT_EQ(d.Read("Data.txt.broken"), garbage) << "the broken file is kept beside the new one";
}

}  // namespace
