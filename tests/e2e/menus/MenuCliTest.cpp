// The menus through the command line: the verbs press the menus' buttons in the order given,
// each line says what the save holds afterwards, and the save file agrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/CliRunner.h"

namespace fs = std::filesystem;

namespace {

// Runs the command-line program headless with menu verbs and checks both the lines it prints and
// the save it leaves. A test passes verbs to Cli, which returns the exit code and the printed
// lines as a CliRun; Line then picks one verb's line and Has looks for a fragment in it. Runs
// within one test share a data directory, so a later run starts from the save an earlier one left,
// and their order matters. Exit code 0 stands for a completed run and 2 for refused arguments.
struct CliRun {
    int rc = -1;
    std::vector<std::string> lines;
    // The first line that starts with `prefix`, "" when none does.
    std::string Line(const std::string& prefix, int nth = 0) const {
        for (const std::string& l : lines) {
            // The count drops only on a matching line, because && skips the right side otherwise.
            // So nth is zero-based among matches: Line("sign-in:", 1) is the second sign-in.
            if (l.rfind(prefix, 0) == 0 && nth-- == 0) return l;
        }
        return "";
    }
};

class MenuCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time out of each other's saves.
        dir_ = (fs::temp_directory_path() /
                ("hs-menu-cli-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    CliRun Cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--data-dir", dir_});
        // Without an explicit --matches a run only presses menu buttons and plays nothing.
        if (std::find(args.begin(), args.end(), "--matches") == args.end()) {
            args.insert(args.end(), {"--matches", "0"});
        }
        CliRun r;
        testing::internal::CaptureStdout();
        r.rc = testing_support::RunCli(std::move(args));
        std::string out = testing::internal::GetCapturedStdout();
        size_t start = 0;
        while (start < out.size()) {
            size_t end = out.find('\n', start);
            // A last line without a newline still counts: end becomes the size, start moves past
            // it and the loop stops.
            if (end == std::string::npos) end = out.size();
            r.lines.push_back(out.substr(start, end - start));
            start = end + 1;
        }
        return r;
    }
    // A file that is not there reads as "", so a fragment check on it fails instead of throwing.
    std::string SaveFile() const {
        std::ifstream in(dir_ + "/Data.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // This is a plain substring search, so fragments end in a space or comma where a longer number
    // could slip through: "coins=200 " does not match "coins=2000 ".
    static bool Has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
    std::string dir_;
};

TEST_F(MenuCliTest, ANewSaveSignsInBuysABloodBagWithItsLastCoinsAndTakesItIntoAMatch) {
    CliRun r = Cli({"--today", "2027-01-01", "--sign-in", "--sign-in", "--buy",
                    "perspectivePowder,invisibleClothes", "--buy", "bloodBag"});
    ASSERT_EQ(r.rc, 0);
    const std::string first = r.Line("sign-in:");
    EXPECT_TRUE(Has(first, "took day 1 (+200 coins), video button hidden")) << first;
    // The 1200 is the 1000 coins of a new save plus the 200 of day 1; sign_day already names the
    // next day to take.
    EXPECT_TRUE(Has(first, "coins=1200 sign_day=2 sign_date=2027-01-01")) << first;
    const std::string second = r.Line("sign-in:", 1);
    EXPECT_TRUE(Has(second, "nothing to take today")) << second;
    EXPECT_TRUE(Has(second, "coins=1200 sign_day=2")) << second;
    // A comma list prints one line, whose coins are those after the whole list: the two props
    // together take 1200 down to 200, exactly the price of the bag.
    EXPECT_TRUE(Has(r.Line("buy perspectivePowder"), "coins=200 ")) << r.Line("buy perspective");
    const std::string blood = r.Line("buy bloodBag:");
    EXPECT_TRUE(Has(blood, "bloodBag: bought for 200")) << blood;
    EXPECT_TRUE(Has(blood, "coins=0 ")) << blood;
    EXPECT_TRUE(Has(blood, "props=bloodBag:1,")) << blood;
    EXPECT_TRUE(Has(SaveFile(), "\"money\":0,\"day\":2,")) << SaveFile();

    // The blood bag goes into the match through the loadout; giving up grants nothing, so the
    // save keeps exactly what the menus left.
    CliRun match = Cli(
        {"--today", "2027-01-01", "--props", "bloodBag", "--matches", "1", "--give-up-after", "5"});
    ASSERT_EQ(match.rc, 0);
    EXPECT_TRUE(Has(match.Line("match 1:"), "reason=give_up")) << match.Line("match 1:");
    EXPECT_TRUE(Has(SaveFile(), "\"money\":0,")) << SaveFile();
    // The bag is used up although the match was given up, while the powder, bought but left out of
    // the loadout, stays in stock.
    EXPECT_TRUE(Has(SaveFile(), "\"bloodBag\":0,")) << SaveFile();
    EXPECT_TRUE(Has(SaveFile(), "\"perspectivePowder\":1,")) << SaveFile();
    // With none left the loadout is refused before anything is played.
    EXPECT_EQ(Cli({"--props", "bloodBag", "--matches", "1"}).rc, 2);
}

TEST_F(MenuCliTest, SevenSignInsOnSevenDatesUnlockCharacterFiveForTheNextMatch) {
    ASSERT_EQ(Cli({}).rc, 0);
    // Taken after a plain run, so that the refused run below can be compared with it byte for
    // byte.
    const std::string before = SaveFile();
    // Locked: a usage error, and the save is not touched.
    EXPECT_EQ(Cli({"--role", "hunter", "--character", "5", "--matches", "1"}).rc, 2);
    EXPECT_EQ(SaveFile(), before);

    std::vector<std::string> week;
    for (int d = 1; d <= 7; ++d) {
        // Each --today applies to the --sign-in after it, so one process lives through seven
        // dates. The literal zero in the date holds only for one-digit days.
        week.insert(week.end(), {"--today", "2027-03-0" + std::to_string(d), "--sign-in"});
    }
    week.insert(week.end(),
                {"--role", "hunter", "--character", "5", "--matches", "1", "--give-up-after", "3"});
    CliRun r = Cli(week);
    ASSERT_EQ(r.rc, 0);
    EXPECT_TRUE(Has(r.Line("sign-in:", 5), "took day 6 (+200 coins)")) << r.Line("sign-in:", 5);
    const std::string last = r.Line("sign-in:", 6);
    EXPECT_TRUE(Has(last, "took day 7 (+0 coins)")) << last;
    // Six days at 200 on top of the first 1000 make 2200; day 7 pays no coins but opens character
    // 5, next to 0 and 4, which are open from the start.
    EXPECT_TRUE(Has(last, "coins=2200 sign_day=8 ")) << last;
    EXPECT_TRUE(Has(last, "unlocked=0,4,5 ")) << last;
    EXPECT_TRUE(Has(r.Line("match 1:"), "role=hunter character=5")) << r.Line("match 1:");
    EXPECT_TRUE(Has(SaveFile(), "\"unlockCharacter\":[true,false,false,false,true,true,false]"));
}

TEST_F(MenuCliTest, FreeChestsRefillOnceMoreOnTheFirstDayThenOnlyOnALaterDate) {
    // One date gives two rounds of three, each counted by chest_day, so the seventh box is
    // refused.
    CliRun day1 = Cli({"--today", "2027-05-10", "--open-chests", "3", "--open-chests", "3",
                       "--open-chests", "1"});
    ASSERT_EQ(day1.rc, 0);
    EXPECT_TRUE(Has(day1.Line("open-chests 3:"), "opened 3 of 3 boxes, 0 left today"));
    EXPECT_TRUE(Has(day1.Line("open-chests 3:"), "chest_day=1 "));
    EXPECT_TRUE(Has(day1.Line("open-chests 3:", 1), "opened 3 of 3 boxes"));
    EXPECT_TRUE(Has(day1.Line("open-chests 3:", 1), "chest_day=2 "));
    EXPECT_TRUE(Has(day1.Line("open-chests 1:"), "opened 0 of 1 boxes"));
    // The same date in a new run: still nothing; an earlier date neither; the next one refills.
    EXPECT_TRUE(Has(Cli({"--today", "2027-05-10", "--open-chests", "1"}).Line("open-chests"),
                    "opened 0 of 1"));
    EXPECT_TRUE(Has(Cli({"--today", "2027-05-01", "--open-chests", "1"}).Line("open-chests"),
                    "opened 0 of 1"));
    CliRun day2 = Cli({"--today", "2027-05-11", "--open-chests", "4"});
    // Four are asked for but a refill holds three, so the verb opens what there is and the run
    // goes on.
    EXPECT_TRUE(Has(day2.Line("open-chests"), "opened 3 of 4 boxes")) << day2.Line("open-chests");
    EXPECT_TRUE(Has(day2.Line("open-chests"), "chest_day=3 chest_date=2027-05-11 free_boxes=0 "));
}

TEST_F(MenuCliTest, AnEarlierDateThanTheStoredOneGivesNothing) {
    ASSERT_EQ(Cli({"--today", "2027-06-10", "--sign-in"}).rc, 0);
    CliRun back = Cli({"--today", "2027-06-01", "--sign-in", "--sign-in-video"});
    EXPECT_TRUE(Has(back.Line("sign-in:"), "nothing to take today")) << back.Line("sign-in:");
    EXPECT_TRUE(Has(back.Line("sign-in-video:"), "no video button today"));
    // The refused run leaves day and date as they were; the stored date does not move back to
    // 06-01.
    EXPECT_TRUE(Has(back.Line("sign-in-video:"), "coins=1200 sign_day=2 sign_date=2027-06-10"));
    // The video button also works as the first sign-in of a date, with no plain --sign-in before
    // it.
    CliRun next = Cli({"--today", "2027-06-11", "--sign-in-video"});
    EXPECT_TRUE(Has(next.Line("sign-in-video:"), "took day 2 (+200 coins)"));
}

TEST_F(MenuCliTest, StoreAndUnlockVerbsReportWhatTheMenusAllow) {
    CliRun r = Cli({"--buy", "flashCamera,flashCamera", "--coin-video", "--unlock-fragments", "2",
                    "--unlock-video", "2", "--unlock-video", "2", "--super-box"});
    ASSERT_EQ(r.rc, 0);
    // The first camera leaves 1000 - 600 = 400, too little for the second; the video then brings
    // 400 to 2400.
    EXPECT_TRUE(Has(r.Line("buy"), "flashCamera: bought for 600, flashCamera: not enough coins"));
    EXPECT_TRUE(Has(r.Line("coin-video:"), "+2000 coins | coins=2400 ")) << r.Line("coin-video:");
    EXPECT_TRUE(Has(r.Line("unlock-fragments 2:"), "cannot be unlocked that way"));
    EXPECT_TRUE(Has(r.Line("unlock-video 2:"), "character 2 unlocked"));
    EXPECT_TRUE(Has(r.Line("unlock-video 2:", 1), "was unlocked already"));
    // Entry 2 is the one just opened by video; 0 and 4 are open in any new save.
    EXPECT_TRUE(Has(SaveFile(), "\"unlockCharacter\":[true,false,true,false,true,false,false]"));
    EXPECT_TRUE(Has(r.Line("super-box:"), "opened a super box"));
}

TEST_F(MenuCliTest, UnusableVerbArgumentsAreUsageErrors) {
    // Only the first entry spells out its type: the loop's element type cannot be deduced from the
    // nested braces alone.
    for (std::vector<std::string> args : {std::vector<std::string>{"--today", "2027-02-30"},
                                          {"--today", "tomorrow"},
                                          {"--buy", "bloodBag,cake"},
                                          {"--open-chests", "-1"},
                                          {"--unlock-video", "7"},
                                          {"--unlock-fragments", "x"}}) {
        EXPECT_EQ(Cli(args).rc, 2) << args[0] << " " << args[1];
    }
    // Checked after all six runs, which share the directory. It also shows that "bloodBag,cake" is
    // refused as a whole, before its valid first name is bought.
    EXPECT_FALSE(fs::exists(dir_ + "/Data.txt")) << "nothing written";
}

}  // namespace
