/*
 * Exercises file handling and the preference store against real files in throwaway folders.
 * Preferences are checked by closing one Application and opening another on the same folder, so
 * values have to travel through the disk. The file helpers are checked for what they leave behind
 * after failed writes, broken files and links. The last tests cover how the data folder is chosen
 * and how an unusable one is reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Owns a folder for one test and deletes it at the end of the scope. The process id keeps parallel
// runs apart and the counter separates folders within one run.
struct TempDir {
    std::string path;
    TempDir() {
        path = (fs::temp_directory_path() /
                ("hs-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                   .string();
        // Process ids are reused, so a folder left by an earlier run could have the same name; it
        // is cleared first.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    static inline int counter = 0;
};

TEST(FilesTest, PreferencesSurviveARestart) {
    TempDir dir;
    {
        // The inner scope destroys this Application before the second one loads the same folder,
        // as in a real restart.
        Application app({1, dir.path});
        app.prefs().SetInt("FirstHidder", 1);
        app.prefs().SetString("SignData", "2026-12-23");
        app.prefs().SetFloat("volume", 0.5f);
    }
    Application app({1, dir.path});
    EXPECT_EQ(app.prefs().GetInt("FirstHidder"), 1);
    EXPECT_EQ(app.prefs().GetString("SignData"), "2026-12-23");
    EXPECT_FLOAT_EQ(app.prefs().GetFloat("volume"), 0.5f);
    EXPECT_EQ(app.prefs().GetInt("SignData", 9), 9)
        << "a string key read as an int gives the default";
    EXPECT_FALSE(app.prefs().HasKey("FirstHunter"));
}

TEST(FilesTest, BrokenPreferencesAreKeptAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    std::string prefs = dir.path + "/prefs.json";
    ASSERT_TRUE(files::WriteAtomic(prefs, "{not json"));
    // Must exist before the Application, because the broken file is found and the warning logged
    // while that is being constructed.
    LogCapture capture;
    Application app({1, dir.path});
    EXPECT_FALSE(app.prefs().HasKey("anything"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    std::string kept;
    ASSERT_TRUE(files::ReadAll(prefs + ".broken", kept));
    EXPECT_EQ(kept, "{not json");
    app.prefs().SetInt("k", 3);
    std::string fresh;
    // Read while the Application is still alive: setting a value writes the file at once, without
    // waiting for shutdown.
    ASSERT_TRUE(files::ReadAll(prefs, fresh));
    EXPECT_EQ(fresh, "{\"k\":3}");
}

TEST(FilesTest, AFailedWriteLeavesTheOldFileWhole) {
    TempDir dir;
    std::string path = dir.path + "/Data.txt";
    ASSERT_TRUE(files::WriteAtomic(path, "old content"));
    files::SetWriteFaultForTests(3);
    std::string error;
    EXPECT_FALSE(files::WriteAtomic(path, "new content that is longer", &error));
    // The fault setting outlives the call, so it is switched off before anything else is written.
    files::SetWriteFaultForTests(-1);
    EXPECT_FALSE(error.empty());
    std::string now;
    ASSERT_TRUE(files::ReadAll(path, now));
    EXPECT_EQ(now, "old content");
    // The unfinished temporary file must be removed as well as the old content kept.
    EXPECT_FALSE(files::Exists(path + ".tmp"));
}

TEST(FilesTest, KeepBrokenPicksAFreeName) {
    TempDir dir;
    std::string path = dir.path + "/Data.txt";
    ASSERT_TRUE(files::WriteAtomic(path, "a"));
    EXPECT_EQ(files::KeepBroken(path), path + ".broken");
    ASSERT_TRUE(files::WriteAtomic(path, "b"));
    // The first broken copy still holds the plain name, so a numbered one is chosen and nothing is
    // overwritten.
    EXPECT_EQ(files::KeepBroken(path), path + ".broken-2");
}

// A link in the data folder stays a link: writes and kept broken files go to what it leads to,
// also when that file does not exist yet.
TEST(FilesTest, WritesThroughALinkReplaceItsTarget) {
    TempDir dir;
    const std::string link = dir.path + "/Data.txt";
    fs::create_directories(dir.path + "/real");
    // A relative target counts from the link's own folder, not from the working directory. Only
    // the "real" folder exists so far; the first write creates the file.
    fs::create_symlink("real/save.txt", link);  // relative, and dangling at first
    ASSERT_TRUE(files::WriteAtomic(link, "first"));
    ASSERT_TRUE(files::WriteAtomic(link, "second"));
    EXPECT_TRUE(fs::is_symlink(link));
    std::string text;
    ASSERT_TRUE(files::ReadAll(dir.path + "/real/save.txt", text));
    EXPECT_EQ(text, "second");
    // The target is moved aside and not the link, which is why the link then dangles and reads as
    // missing.
    EXPECT_EQ(files::KeepBroken(link), dir.path + "/real/save.txt.broken");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(files::Read(link, text), files::ReadStatus::Missing) << "a dangling link";
}

// JSON holds no infinity or NaN: the store refuses them rather than write a file that the
// next start cannot read back.
TEST(FilesTest, OnlyFiniteFloatsAreStored) {
    TempDir dir;
    {
        Application app({1, dir.path});
        app.prefs().SetFloat("vol", 0.25f);
        for (float bad :
             {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
              std::numeric_limits<float>::quiet_NaN()}) {
            // Created anew for each value, so the count of 1 holds for every refused write
            // separately.
            LogCapture log;
            app.prefs().SetFloat("vol", bad);
            EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        }
        EXPECT_FLOAT_EQ(app.prefs().GetFloat("vol"), 0.25f);
    }
    Application app({1, dir.path});
    EXPECT_FLOAT_EQ(app.prefs().GetFloat("vol"), 0.25f) << "the file still loads";
}

TEST(FilesTest, DataDirResolution) {
    EXPECT_EQ(ResolveDataDir("/x/y"), "/x/y");
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    // An explicit folder comes first, then XDG_DATA_HOME, and HOME with .local/share only when
    // that is unset.
    EXPECT_EQ(ResolveDataDir(""), "/xdg/hide-and-seek");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/p", 1);
    EXPECT_EQ(ResolveDataDir(""), "/home/p/.local/share/hide-and-seek");
}

TEST(FilesTest, UnwritableDataDirIsReported) {
    std::string error;
    // The proc file system does not let new folders be created, even by root, so this fails
    // whoever runs the test.
    EXPECT_FALSE(files::EnsureWritableDir("/proc/hide-and-seek-cannot-exist", &error));
    EXPECT_NE(error.find("/proc/hide-and-seek-cannot-exist"), std::string::npos);
}

}  // namespace
