/*
 * Exercises the player's save from loading through changes in memory to writing back, each time on
 * a private temporary folder. GetData reads Data.txt, or starts a new save when the file is absent
 * or unusable, and SaveData writes the fields out in one fixed order. The tests compare whole
 * files byte for byte, so the key order and the array lengths are part of the contract. Fault
 * hooks in the file layer simulate failed reads and writes; they stay set until cleared, so each
 * test resets them before it touches the file again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/data/PlayerData.h"

namespace fs = std::filesystem;

namespace {

// The exact text of a fresh save: seven unlock flags with characters 0 and 4 open, and five
// fragment counts. Reordering or adding a field in the writer changes this line.
const std::string kNewSave =
    R"({"money":1000,"day":1,"day2":1,"level":1,"levelPrg":0,"unlockCharacter":[true,false,false,false,true,false,false],"characterChip":[0,0,0,0,0],"bloodBag":0,"speedShoes":0,"perspectivePowder":0,"flashCamera":0,"ITill":0,"invisibleClothes":0})";

// A folder of its own for each instance, removed with everything in it on destruction. The process
// id separates parallel test runs and the counter separates folders within one run.
struct TempDir {
    std::string path;
    TempDir() {
        path = (fs::temp_directory_path() /
                ("hs-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                   .string();
        // Clears what an earlier run with the same process id may have left, so that a test for a
        // first start doesn't find an old save.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    static inline int counter = 0;
};

std::string Read(const std::string& path) {
    std::string s;
    // The result of ReadAll is ignored, so a failed read shows up only as a mismatch in the text
    // the caller compares.
    eng::files::ReadAll(path, s);
    return s;
}

// An application on a fresh data folder, optionally with a "Data.txt" already there.
struct SaveFixture {
    // The order of the members matters. The folder must exist before the file path is built from
    // it, and since members are destroyed in reverse, the application goes away before its folder
    // is deleted.
    TempDir dir;
    std::string file = dir.path + "/Data.txt";
    std::unique_ptr<eng::Application> app;
    PlayerData* data = nullptr;

    // Null means no save on disk, a first start. An existing text is written before GetData runs,
    // so the load sees it.
    void Load(const std::string* existing = nullptr) {
        if (existing) {
            EXPECT_TRUE(eng::files::WriteAtomic(file, *existing));
        }
        app = std::make_unique<eng::Application>(eng::AppConfig{1, dir.path});
        data = app->CreateObject("GameManager")->AddComponent<PlayerData>();
        data->GetData();
    }
};

TEST(PlayerDataTest, FirstStartWritesTheNewSaveLineAndReadsItBack) {
    SaveFixture f;
    // Built by hand instead of through Load, because the values before GetData have to be checked
    // too.
    f.app = std::make_unique<eng::Application>(eng::AppConfig{1, f.dir.path});
    PlayerData* data = f.app->CreateObject("GameManager")->AddComponent<PlayerData>();
    EXPECT_EQ(data->day, 1);
    EXPECT_EQ(data->day2, 2) << "creation values before loading";
    EXPECT_EQ(data->path(), f.file);
    data->GetData();
    EXPECT_EQ(Read(f.file), kNewSave);
    EXPECT_EQ(data->money, 1000);
    EXPECT_EQ(data->level, 1);
    EXPECT_EQ(data->day2, 1);
    EXPECT_EQ(data->unlockCharacter,
              (std::vector<bool>{true, false, false, false, true, false, false}));
    EXPECT_EQ(data->characterChip, std::vector<int>(5, 0));
    // Saving unchanged progress gives the same bytes.
    EXPECT_TRUE(data->SaveData());
    EXPECT_EQ(Read(f.file), kNewSave);
}

TEST(PlayerDataTest, AbsentKeysLoadTheRecordsCreationValues) {
    struct Case {
        std::string file;
        std::vector<bool> unlock;
        std::vector<int> chips;
    };
    // A missing array takes the record's own default of four entries, not the seven flags and five
    // counts of a new save. The first case shows the mix: seven flags are read from the file,
    // while the absent counts become four zeros.
    const Case cases[] = {
        {R"({"money":5,"unlockCharacter":[true,true,true,true,true,true,true]})",
         std::vector<bool>(7, true), std::vector<int>(4, 0)},
        {R"({"money":5,"characterChip":[1,2,3,4,5]})", std::vector<bool>(4, false),
         std::vector<int>{1, 2, 3, 4, 5}},
        {R"({})", std::vector<bool>(4, false), std::vector<int>(4, 0)},
    };
    for (const Case& c : cases) {
        SaveFixture f;
        // The capture has to exist before Load, or warnings logged while loading would be missed.
        eng::LogCapture log;
        f.Load(&c.file);
        EXPECT_EQ(f.data->unlockCharacter, c.unlock) << c.file;
        EXPECT_EQ(f.data->characterChip, c.chips) << c.file;
        EXPECT_EQ(f.data->day, 0) << "absent numbers are 0";
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0) << "a missing key is not a broken file";
    }
}

TEST(PlayerDataTest, KeyOrderDoesNotMatterAndSavingKeepsArrayLengths) {
    const std::string shuffled =
        R"({"invisibleClothes":6,"ITill":5,"characterChip":[9,8,7],"flashCamera":4,"level":3,"perspectivePowder":3,"speedShoes":2,"bloodBag":1,"unlockCharacter":[true,true],"levelPrg":250,"day2":4,"day":3,"money":77})";
    SaveFixture f;
    f.Load(&shuffled);
    EXPECT_EQ(f.data->money, 77);
    EXPECT_EQ(f.data->day, 3);
    EXPECT_EQ(f.data->day2, 4);
    EXPECT_EQ(f.data->level, 3);
    EXPECT_EQ(f.data->levelPrg, 250);
    EXPECT_EQ(f.data->bloodBag, 1);
    EXPECT_EQ(f.data->speedShoes, 2);
    EXPECT_EQ(f.data->perspectivePowder, 3);
    EXPECT_EQ(f.data->flashCamera, 4);
    EXPECT_EQ(f.data->ITill, 5);
    EXPECT_EQ(f.data->invisibleClothes, 6);
    // The file had its keys shuffled, with two flags and three counts. Saving puts the keys back
    // in the standard order but neither pads nor cuts the arrays.
    ASSERT_TRUE(f.data->SaveData());
    EXPECT_EQ(
        Read(f.file),
        R"({"money":77,"day":3,"day2":4,"level":3,"levelPrg":250,"unlockCharacter":[true,true],"characterChip":[9,8,7],"bloodBag":1,"speedShoes":2,"perspectivePowder":3,"flashCamera":4,"ITill":5,"invisibleClothes":6})");
}

TEST(PlayerDataTest, UnlockingOnlyEverSetsFlagsAndSaves) {
    SaveFixture f;
    f.Load();
    // The flags are combined with OR: the saved 1,0,0,0,1,0,0 and the given 0,1,0,0,0,0,0 become
    // 1,1,0,0,1,0,0.
    f.data->AddUnLockCharacter({false, true, false, false, false, false, false});
    EXPECT_EQ(f.data->unlockCharacter,
              (std::vector<bool>{true, true, false, false, true, false, false}))
        << "a false entry never locks character 0 or 4";
    EXPECT_NE(Read(f.file).find(R"("unlockCharacter":[true,true,false,false,true,false,false])"),
              std::string::npos)
        << "unlocking saves at once";
    // A list of another length touches only the indices both lists have.
    f.data->AddUnLockCharacter({false, false, true});
    // Twelve entries meet seven stored flags: the first seven are set, the other five are dropped,
    // and the list doesn't grow.
    f.data->AddUnLockCharacter(std::vector<bool>(12, true));
    EXPECT_EQ(f.data->unlockCharacter, std::vector<bool>(7, true));
    // The getter hands out the stored list itself, not a copy, so later unlocks are visible
    // through it.
    EXPECT_EQ(&f.data->GetUnlockCharacter(), &f.data->unlockCharacter);
}

TEST(PlayerDataTest, FragmentCountsAreReplacedIndexByIndex) {
    SaveFixture f;
    f.Load();
    f.data->characterChip = {1, 1, 1, 1, 1};
    f.data->AddCharacterClip({5, 4, 3, 2, 0});
    EXPECT_EQ(f.data->characterChip, (std::vector<int>{5, 4, 3, 2, 0})) << "replaced, not added";
    f.data->AddCharacterClip({9, 9});
    EXPECT_EQ(f.data->characterChip, (std::vector<int>{9, 9, 3, 2, 0}))
        << "a shorter list keeps the counts it has no entry for";
    f.data->AddCharacterClip({1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(f.data->characterChip, std::vector<int>(5, 1)) << "extra entries are ignored";
    // Unlike unlocking, this changes memory only. The caller has to call SaveData, or the new
    // counts are lost.
    EXPECT_EQ(Read(f.file), kNewSave) << "AddCharacterClip does not save";
}

TEST(PlayerDataTest, AnUnusableFileIsKeptAsideAndANewSaveTakesItsPlace) {
    // Each text is either not valid JSON, has a root that isn't an object, or holds a known key
    // with the wrong type or range; 99999999999, for example, doesn't fit a 32-bit int. One bad
    // field or array element rejects the whole file, so no half-read progress is mixed with
    // defaults.
    const std::string bad[] = {
        "",
        "   ",
        "{\"money\":1000,\"day\":1",  // truncated
        "garbage \x01\x02",
        "[1,2,3]",
        "\"text\"",
        R"({"money":"1000"})",
        R"({"money":1.5})",
        R"({"level":99999999999})",
        R"({"unlockCharacter":[1,0]})",
        R"({"unlockCharacter":true})",
        R"({"characterChip":[true]})",
        R"({"characterChip":[0,null]})",
        R"({"bloodBag":null})",
        std::string(5000, '{'),
    };
    for (const std::string& text : bad) {
        SaveFixture f;
        eng::LogCapture log;
        f.Load(&text);
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1) << text.substr(0, 40);
        // The replacement is written during loading, without a call to SaveData.
        EXPECT_EQ(Read(f.file), kNewSave) << text.substr(0, 40);
        EXPECT_TRUE(eng::files::Exists(f.file + ".broken"));
        EXPECT_EQ(Read(f.file + ".broken"), text) << "the broken file is kept as it was";
        EXPECT_EQ(f.data->money, 1000);
        EXPECT_EQ(f.data->characterChip.size(), 5u);
    }
}

TEST(PlayerDataTest, AFailedSaveIsReportedAndLeavesTheOldFile) {
    SaveFixture f;
    f.Load();
    f.data->money = 5;
    eng::LogCapture log;
    eng::files::SetWriteFaultForTests(10);
    bool saved = f.data->SaveData();
    // The fault is lifted before anything else writes, so the retry below can succeed. The money
    // value stayed in memory through the failure, so that retry stores 5.
    eng::files::SetWriteFaultForTests(-1);
    EXPECT_FALSE(saved);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_EQ(Read(f.file), kNewSave);
    EXPECT_TRUE(f.data->SaveData());
    // The comma is part of the search so that a value such as 50 wouldn't match.
    EXPECT_NE(Read(f.file).find("\"money\":5,"), std::string::npos);
}

// A save that cannot be read now is not broken: it is neither moved nor written over, and the
// run plays from a new save in memory. A byte-order mark in front of a good save is harmless.
TEST(PlayerDataTest, AnUnreadableSaveIsLeftAsItIs) {
    const std::string mine = R"({"money":77,"level":5})";
    SaveFixture f;
    // Set before Load so that GetData meets the error, and limited to paths matching the save's
    // name. It has to be cleared before the test reads the file itself.
    eng::files::SetReadFaultForTests("/Data.txt", EACCES);
    eng::LogCapture log;
    f.Load(&mine);
    eng::files::SetReadFaultForTests("", 0);
    EXPECT_NE(f.data->loadError().find("Permission denied"), std::string::npos);
    EXPECT_EQ(f.data->money, 1000);
    // The failed load also blocks later saves, even though the read fault has been cleared by now.
    EXPECT_FALSE(f.data->SaveData()) << "nothing is written over the player's file";
    EXPECT_EQ(Read(f.file), mine);
    EXPECT_FALSE(eng::files::Exists(f.file + ".broken"));

    SaveFixture bom;
    const std::string marked = "\xEF\xBB\xBF" + mine;
    bom.Load(&marked);
    EXPECT_EQ(bom.data->loadError(), "");
    EXPECT_EQ(bom.data->money, 77);
    EXPECT_EQ(bom.data->level, 5);
}

TEST(PlayerDataTest, WithoutADataFolderProgressStaysInMemory) {
    eng::Application app;
    PlayerData* data = app.CreateObject("GameManager")->AddComponent<PlayerData>();
    data->GetData();
    EXPECT_EQ(data->path(), "");
    EXPECT_EQ(data->money, 1000);
    // With no path to write to, saving still reports success, so callers needn't treat this as an
    // error.
    EXPECT_TRUE(data->SaveData());
}

}  // namespace
