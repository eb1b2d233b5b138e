// Hostile data folders and typing mistakes through the command line, as a player would meet
// them: for each, the exit code, what is said, what is kept and what is written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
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
using Folder = testing_support::DataFolder;

struct Outcome {
    // A value none of the tests expects, so an outcome that was never filled in fails the check.
    int rc = -1;
    std::string said;  // stderr and the log lines
};

// Collects what a player would see from one run. The log lines come first in `said` and plain
// stderr after them, whatever order they were written in, so tests look for parts of the text and
// not for its sequence.
Outcome RunGame(std::vector<std::string> args, app::WindowedRunner windowed = nullptr) {
    Outcome o;
    testing::internal::CaptureStderr();
    {
        eng::LogCapture log(eng::LogLevel::Warning);
        o.rc = RunCli(std::move(args), windowed);
        // The lines are copied inside this block because the capture ends with it.
        for (const auto& line : log.Lines()) o.said += line.text + "\n";
    }
    o.said += testing::internal::GetCapturedStderr();
    return o;
}

using Files = std::map<std::string, std::string>;

// One data folder set up, then `--headless --matches 0 --data-dir DIR`.
struct FolderCase {
    const char* name;
    std::function<void(const Folder&)> setUp;
    int rc;
    // Empty text means that nothing may be said at all. The loop checks that separately, since a
    // search for empty text succeeds in any string.
    const char* said;                           // a part of what the player is told
    // Compared as a whole with the folder's listing, so a file too many fails just like a missing
    // one. Regular files map to their contents, a link to "-> target", and a FIFO or folder to a
    // word in brackets.
    std::function<Files(const Folder&)> after;  // the folder afterwards
};

// Starts like a save with a well-formed "money", then has a control byte where the number for
// "level" belongs and never closes its brace, so it cannot be parsed as JSON.
std::string Garbage() {
    return "{\"money\":12,\"level\":\x01 garbage";
}

// Each case prepares a folder, runs zero matches on it and compares exit code, message and
// listing. The table separates two kinds of trouble: a file that was read but makes no sense is
// moved aside and the run ends with 0, while a file that could not be read ends the run with 2 and
// stays where it is.
TEST(BadFilesCliTest, EachBadFileIsKeptOrReportedAndNothingIsLost) {
    // The lambdas below hold this by reference and are called from the loop at the end, so it has
    // to live as long as the table.
    const std::string brokenBody = Garbage();
    const FolderCase cases[] = {
        // Broken saves: kept beside, replaced by a new save, the run goes on.
        {"empty save", [](const Folder& d) { d.Write("Data.txt", ""); }, 0, "empty text",
         [](const Folder&) {
             return Files{{"Data.txt", kNewSave}, {"Data.txt.broken", ""}};
         }},
        {"garbage save", [&](const Folder& d) { d.Write("Data.txt", brokenBody); }, 0,
         "not valid JSON",
         [&](const Folder&) {
             return Files{{"Data.txt", kNewSave}, {"Data.txt.broken", brokenBody}};
         }},
        {"truncated save", [](const Folder& d) { d.Write("Data.txt", kNewSave.substr(0, 40)); }, 0,
         "not valid JSON",
         [](const Folder&) {
             return Files{{"Data.txt", kNewSave}, {"Data.txt.broken", kNewSave.substr(0, 40)}};
         }},
        {"wrong types", [](const Folder& d) { d.Write("Data.txt", R"({"money":"1000"})"); }, 0,
         "\"money\" is not an int",
         [](const Folder&) {
             // This is valid JSON, but the quoted number is not converted: one field of the wrong
             // type sets the whole save aside.
             return Files{{"Data.txt", kNewSave}, {"Data.txt.broken", R"({"money":"1000"})"}};
         }},
        {"int beyond range",
         [](const Folder& d) { d.Write("Data.txt", R"({"level":99999999999})"); }, 0,
         "\"level\" is not an int",
         [](const Folder&) {
             // 99999999999 is a proper JSON integer but lies above 2147483647, the top of a 32-bit
             // int, so it is reported like a wrong type.
             return Files{{"Data.txt", kNewSave}, {"Data.txt.broken", R"({"level":99999999999})"}};
         }},
        {"deep nesting", [](const Folder& d) { d.Write("Data.txt", std::string(100000, '[')); }, 0,
         "nested deeper",
         [](const Folder&) {
             // A parser that recursed into each of the 100000 brackets could exhaust the stack.
             // The depth has its own message, so the case also shows that the limit stopped it and
             // not the missing end.
             return Files{{"Data.txt", kNewSave}, {"Data.txt.broken", std::string(100000, '[')}};
         }},
        // A byte-order mark (a text editor's) does not make the save broken.
        {"byte-order mark", [](const Folder& d) { d.Write("Data.txt", "\xEF\xBB\xBF" + kNewSave); },
         0, "",
         [](const Folder&) {
             // The three bytes of the mark are still there afterwards: the file was accepted
             // without being rewritten.
             return Files{{"Data.txt", "\xEF\xBB\xBF" + kNewSave}};
         }},
        // With .broken up to .broken-999 taken, the next broken file goes to .broken-1000.
        {"a thousand kept files",
         [&](const Folder& d) {
             d.Write("Data.txt.broken", "kept 1");
             // The first kept file has no number and the next is 2, so .broken and .broken-2 to
             // .broken-999 make 1 + 998 = 999 files, and the new one is the thousandth.
             for (int i = 2; i <= 999; ++i) {
                 d.Write("Data.txt.broken-" + std::to_string(i), "kept " + std::to_string(i));
             }
             d.Write("Data.txt", brokenBody);
         },
         0, "Data.txt.broken-1000",
         [&](const Folder&) {
             Files f{{"Data.txt", kNewSave}, {"Data.txt.broken", "kept 1"}};
             // Each file has its own text, so an older one that was overwritten or renamed would
             // show up here.
             for (int i = 2; i <= 999; ++i) {
                 f["Data.txt.broken-" + std::to_string(i)] = "kept " + std::to_string(i);
             }
             f["Data.txt.broken-1000"] = brokenBody;
             return f;
         }},
        // A broken save behind a link: the file it leads to is kept aside and replaced, the
        // link stays.
        {"linked broken save",
         [&](const Folder& d) {
             d.Write("real.txt", brokenBody);
             // The target is relative, so it is resolved from the data folder. The kept file takes
             // its name from the target, real.txt.broken, and not from the link.
             fs::create_symlink("real.txt", d / "Data.txt");
         },
         0, "real.txt.broken",
         [&](const Folder&) {
             return Files{{"Data.txt", "-> real.txt"},
                          {"real.txt", kNewSave},
                          {"real.txt.broken", brokenBody}};
         }},
        // Unreadable now is not broken: said, exit 2, nothing touched or written.
        {"save not permitted",
         [](const Folder& d) {
             d.Write("Data.txt", R"({"money":77})");
             // An injected error works for whoever runs the test, whereas permission bits would
             // not stop root. It stays set until the loop clears it after the run.
             eng::files::SetReadFaultForTests("/Data.txt", EACCES);
         },
         2, "Permission denied",
         [](const Folder&) {
             return Files{{"Data.txt", R"({"money":77})"}};
         }},
        {"save read fails",
         [](const Folder& d) {
             d.Write("Data.txt", R"({"money":77})");
             eng::files::SetReadFaultForTests("/Data.txt", EIO);
         },
         2, "Input/output error",
         [](const Folder&) {
             return Files{{"Data.txt", R"({"money":77})"}};
         }},
        {"save out of memory",
         [](const Folder& d) {
             d.Write("Data.txt", R"({"money":77})");
             eng::files::SetReadFaultForTests("/Data.txt", ENOMEM);
         },
         2, "out of memory",
         [](const Folder&) {
             return Files{{"Data.txt", R"({"money":77})"}};
         }},
        {"save is a FIFO",
         [](const Folder& d) {
             fs::create_directories(d.path);
             // Opening a FIFO for reading normally blocks until a writer appears, so a game that
             // simply opened this one would hang here instead of failing.
             ASSERT_EQ(::mkfifo((d / "Data.txt").c_str(), 0644), 0);
         },
         2, "is not a regular file",
         [](const Folder&) {
             return Files{{"Data.txt", "(fifo)"}};
         }},
        {"save is a folder", [](const Folder& d) { fs::create_directories(d / "Data.txt"); }, 2,
         "is a directory",
         [](const Folder&) {
             // The path itself was created as a folder, along with the data folder above it.
             return Files{{"Data.txt", "(folder)"}};
         }},
        {"preferences not permitted",
         [](const Folder& d) {
             d.Write("Data.txt", kNewSave);
             d.Write("prefs.json", R"({"FirstHidder":1})");
             eng::files::SetReadFaultForTests("/prefs.json", EACCES);
         },
         2, "preferences file",
         [](const Folder&) {
             // The save beside it is readable, yet the run still stops with 2, and both files stay
             // as they were.
             return Files{{"Data.txt", kNewSave}, {"prefs.json", R"({"FirstHidder":1})"}};
         }},
        // Preferences: a number the store cannot hold is dropped alone; the file stays.
        {"preference float beyond range",
         [](const Folder& d) { d.Write("prefs.json", R"({"vol":1e39,"FirstHidder":1})"); }, 0,
         "\"vol\" holds a number beyond the float range",
         [](const Folder&) {
             // 1e39 fits a double but not a float, whose largest value is about 3.4e38. The file
             // keeps its text, dropped number included, and the new save appears because the
             // folder had none.
             return Files{{"Data.txt", kNewSave},
                          {"prefs.json", R"({"vol":1e39,"FirstHidder":1})"}};
         }},
        {"preference int beyond range",
         [](const Folder& d) { d.Write("prefs.json", R"({"big":99999999999,"FirstHidder":1})"); },
         0, "\"big\" holds an integer beyond the int range",
         [](const Folder&) {
             // The same number that makes a save broken costs the preferences only this key.
             return Files{{"Data.txt", kNewSave},
                          {"prefs.json", R"({"big":99999999999,"FirstHidder":1})"}};
         }},
        {"preferences garbage", [&](const Folder& d) { d.Write("prefs.json", brokenBody); }, 0,
         "preferences file",
         [&](const Folder&) {
             // Unlike the save, the preferences get no replacement in this run: only the .broken
             // file is left.
             return Files{{"Data.txt", kNewSave}, {"prefs.json.broken", brokenBody}};
         }},
        {"preferences wrong type", [](const Folder& d) { d.Write("prefs.json", R"({"k":[1]})"); },
         0, "\"k\" holds neither a number nor a string",
         [](const Folder&) {
             // A value of the wrong type condemns the whole file, whereas a number out of range is
             // dropped alone.
             return Files{{"Data.txt", kNewSave}, {"prefs.json.broken", R"({"k":[1]})"}};
         }},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Folder d;
        c.setUp(d);
        Outcome o = RunGame({"--headless", "--matches", "0", "--data-dir", d.path});
        // Cleared before the checks, so that the fault reaches neither the listing below nor the
        // next case.
        eng::files::SetReadFaultForTests("", 0);
        EXPECT_EQ(o.rc, c.rc) << o.said;
        EXPECT_NE(o.said.find(c.said), std::string::npos) << o.said;
        // The search above cannot fail for empty text, so silence is checked here, for instance in
        // the byte-order mark case.
        if (c.rc == 0 && std::string(c.said).empty()) {
            EXPECT_EQ(o.said, "");
        }
        EXPECT_EQ(d.Listing(), c.after(d));
    }
}

// Typing mistakes: refused as usage errors before anything is created.
TEST(BadFilesCliTest, BadValuesAreUsageErrorsAndCreateNothing) {
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit number can hold. "nan" needs
    // its own care because each ordered comparison with it is false, so a plain test for "less
    // than 0" would let it through.
    const Case cases[] = {
        {{"--seed", "-1"}, "--seed must be a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed is beyond"},
        {{"--seed", ""}, "--seed needs a number"},
        {{"--seed", "12x"}, "--seed must be a whole number"},
        {{"--give-up-after", "-5"}, "--give-up-after must be 0 or more"},
        {{"--give-up-after", "nan"}, "--give-up-after must be 0 or more"},
        {{"--give-up-after", "inf"}, "--give-up-after must be 0 or more"},
        {{"--screenshot", "shot.png"}, "--screenshot needs a window"},
        {{"--props", "bloodBag", "--matches", "1"}, "no bloodBag in stock"},
        {{"--trace", "/nonexistent/x/t.jsonl"}, "cannot write the trace file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        // Nothing is written into this folder beforehand, so its path must still be absent after
        // the refusal.
        Folder d;
        std::vector<std::string> args = {"--headless", "--data-dir", d.path};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome o = RunGame(args);
        EXPECT_EQ(o.rc, 2);
        EXPECT_NE(o.said.find(c.said), std::string::npos) << o.said;
        EXPECT_FALSE(fs::exists(d.path)) << "the data folder is not created";
    }
    // The largest seed is a seed.
    Folder d;
    // This is 2^64 - 1, one below the seed refused above, so the two together pin the limit
    // exactly.
    EXPECT_EQ(RunGame({"--headless", "--matches", "0", "--data-dir", d.path, "--seed",
                       "18446744073709551615"})
                  .rc,
              0);
}

TEST(BadFilesCliTest, WithoutADisplayAWindowedStartSaysSoAndExitsOne) {
    // SDL_VIDEODRIVER is cleared as well, since it could name an SDL driver that needs no display.
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::map<std::string, std::string> saved;
    for (const char* n : names) {
        // The value is copied before unsetenv can invalidate it. A variable that was not set gets
        // no entry, so the loop that restores them leaves it unset.
        if (const char* v = std::getenv(n)) saved[n] = v;
        ::unsetenv(n);
    }
    // A static can be used in the lambda without a capture. It is initialised only once per
    // process, so the next line resets it in case the test is repeated.
    static bool opened = false;
    opened = false;
    Folder d;
    Outcome o = RunGame({"--data-dir", d.path, "--matches", "0"},
                        [](eng::Application&, const app::WindowOptions&) {
                            opened = true;
                            return 0;
                        });
    for (const auto& [n, v] : saved) ::setenv(n.c_str(), v.c_str(), 1);
    // The arguments are fine here, so the code is 1 and not the 2 of a usage error.
    EXPECT_EQ(o.rc, 1);
    EXPECT_NE(o.said.find("no display"), std::string::npos) << o.said;
    EXPECT_FALSE(opened);
    EXPECT_FALSE(fs::exists(d.path));
}

// A save or trace that cannot be written makes the run fail with exit 3, said on stderr.
TEST(BadFilesCliTest, FailedWritesAreNotASuccess) {
    {
        SCOPED_TRACE("full disk at the first save");
        Folder d;
        eng::files::SetWriteFaultForTests(0);
        Outcome o = RunGame({"--headless", "--matches", "0", "--data-dir", d.path});
        // The fault is switched off before the folder is listed and before the next block runs the
        // game again.
        eng::files::SetWriteFaultForTests(-1);
        EXPECT_EQ(o.rc, 3);
        EXPECT_NE(o.said.find("progress or preferences were not saved"), std::string::npos)
            << o.said;
        EXPECT_EQ(d.Listing(), Files{}) << "no half file left behind";
    }
    {
        SCOPED_TRACE("trace on a full device");
        Folder d;
        // /dev/full opens normally and fails on writing with "no space left", so this gets past
        // the check that refuses an unopenable trace path with 2. A match is played so that there
        // is something to trace.
        Outcome o = RunGame({"--headless", "--matches", "1", "--give-up-after", "0", "--data-dir",
                             d.path, "--trace", "/dev/full"});
        EXPECT_EQ(o.rc, 3);
        EXPECT_NE(o.said.find("the trace file /dev/full could not be written"), std::string::npos)
            << o.said;
    }
}

// Counters at the top of the int range: the settlement and the level-up box saturate.
TEST(BadFilesCliTest, CountersAtTheTopOfTheRangeNeitherWrapNorAbort) {
    Folder d;
    const std::string top = std::to_string(INT_MAX);
    // Money, level progress and the item counts start at INT_MAX, so adding even 1 to one of them
    // without a limit would overflow.
    d.Write("Data.txt", "{\"money\":" + top + ",\"level\":1,\"levelPrg\":" + top +
                            ",\"unlockCharacter\":[true,false,false,false,true,false,false],"
                            "\"characterChip\":[0,0,0,0,0],\"bloodBag\":" +
                            top + ",\"speedShoes\":" + top + ",\"perspectivePowder\":" + top +
                            ",\"flashCamera\":" + top + ",\"ITill\":" + top +
                            ",\"invisibleClothes\":" + top + "}");
    Outcome o = RunGame({"--headless", "--matches", "1", "--seed", "5", "--data-dir", d.path});
    EXPECT_EQ(o.rc, 0) << o.said;
    std::string saved;
    ASSERT_TRUE(eng::files::ReadAll(d / "Data.txt", saved));
    EXPECT_NE(saved.find("\"money\":" + top + ","), std::string::npos) << saved;
    // Progress is held at 2147483647, then the step from level 1 to 2 takes 1000 off, which leaves
    // 2147482647.
    EXPECT_NE(saved.find("\"level\":2,\"levelPrg\":" + std::to_string(INT_MAX - 1000)),
              std::string::npos)
        << saved;
    // A wrapped counter would be written with a minus sign, so one search for it covers all the
    // numbers in the save.
    EXPECT_EQ(saved.find('-'), std::string::npos) << "nothing wrapped negative: " << saved;
}

}  // namespace
