/*
 * Checks the settlement that follows a match: the points, the level gained, the save file, the
 * trace lines and the way on to the level-up box or the main scene. A test may preset pd->level
 * and pd->levelPrg, then calls EndMatch, and either lets Run play the count and the bar to their
 * end or confirms early with OpenAwardPanel. Both ways have to leave the same level and remainder.
 * A loss is worth 500 points and a win 900, plus 100 for each row, and a level costs 1000.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Files.h"
#include "tests/support/game/MatchFixture.h"

using namespace matchtest;

namespace {

// The process id keeps parallel test processes apart and the counter keeps the tests of one
// process apart. Removing the directory first clears what an earlier process with the same id may
// have left.
std::string FreshDir() {
    static int n = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("hs_settle_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

class SettlePanelTest : public MatchFixture {
  protected:
    // The base fixture takes the data directory in its constructor, so the directory has to be
    // made in this initializer.
    SettlePanelTest() : MatchFixture(FreshDir()) {}
    // The base class and its app are still alive while this body runs, so the path can still be
    // read.
    ~SettlePanelTest() override { std::filesystem::remove_all(app.dataDir()); }

    // A match that ended with `won` and `count` rows (machines or eliminations), settled.
    void EndMatch(bool humanHides, bool won, int count) {
        // The result is written after LoadGame and before the panel opens, because the panel picks
        // its win or loss images as it opens.
        LoadGame(humanHides);
        gs->final = won;
        (humanHides ? gs->repairNum : gs->aiDeathNum) = count;
        gs->endReason = won ? "gate" : "clock";
        settle->SetWndState(true);
    }
    int RowsShown() {
        int n = 0;
        for (eng::GameObject* row : settle->resultMachine) n += row->activeSelf();
        return n;
    }
    // Reads the file from disk on each call, so a test sees what was really written and not what
    // pd holds in memory. A missing file gives an empty string.
    std::string SaveFile() {
        std::ifstream in(app.dataDir() + "/Data.txt");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string Text(eng::ui::Text* t) { return t->text; }
};

TEST_F(SettlePanelTest, AWonHiderMatchWithThreeMachinesRaisesLevelOneToTwo) {
    // 900 for the win and 3 * 100 for the machines make 1200. One level takes 1000 and 200 remain.
    EndMatch(true, true, 3);
    EXPECT_TRUE(settle->youxishengli->activeSelf());
    EXPECT_FALSE(settle->youxishibai->activeSelf());
    EXPECT_EQ(settle->resultFinal->sprite, settle->imageFinal[0]);
    EXPECT_TRUE(settle->aiPlayer->activeSelf());
    EXPECT_EQ(settle->playerHead->sprite, gm->touxiangList[0]);
    EXPECT_EQ(Text(settle->textLevel), "1");
    EXPECT_EQ(Text(settle->nextLevel), "2");
    // The rows come first and the bar fills after them: at 1.4 s the three rows are out and the
    // level is unchanged, at 2.9 s the level has risen and is saved.
    Run(1.4);
    EXPECT_EQ(RowsShown(), 3);
    EXPECT_EQ(pd->level, 1) << "the bar is still filling";
    Run(1.5);
    EXPECT_EQ(settle->levelNum, 1200);
    EXPECT_TRUE(settle->AddLevel);
    EXPECT_EQ(pd->level, 2);
    EXPECT_EQ(pd->levelPrg, 200);
    EXPECT_NE(SaveFile().find("\"level\":2,\"levelPrg\":200"), std::string::npos) << SaveFile();
    EXPECT_EQ(Text(settle->textLevel), "2");
    EXPECT_EQ(Text(settle->nextLevel), "3");
    EXPECT_EQ(Text(settle->textLevelPrg), "200");
    Run(1.1);
    // 200 of the 1000 points for the next level.
    EXPECT_FLOAT_EQ(settle->levelPrg->fillAmount(), 0.2f);
    ASSERT_EQ(TraceLines("settlement").size(), 1u);
    EXPECT_NE(TraceLines("settlement")[0].find("\"points\":1200,\"level\":2,\"levelPrg\":200"),
              std::string::npos);
    ASSERT_EQ(TraceLines("match_end").size(), 1u);
    EXPECT_NE(TraceLines("match_end")[0].find("\"final\":true,\"reason\":\"gate\""),
              std::string::npos);
}

TEST_F(SettlePanelTest, ALostHunterMatchWithoutEliminationsGivesFiveHundredAndNoRows) {
    EndMatch(false, false, 0);
    EXPECT_TRUE(settle->youxishibai->activeSelf());
    EXPECT_EQ(settle->resultFinal->sprite, settle->imageFinal[1]);
    EXPECT_FALSE(settle->aiPlayer->activeSelf());
    EXPECT_EQ(settle->playerHead->sprite, gm->touxiangList[4]);
    // The row text is set for the hunter's role even though no row is shown in this match.
    EXPECT_EQ(Text(settle->resultMachine[0]
                       ->transform()
                       .GetChild(0)
                       ->gameObject()
                       ->GetComponent<eng::ui::Text>()),
              "成功阻止一位玩家");
    Run(3.0);
    EXPECT_EQ(RowsShown(), 0);
    // 500 is short of 1000, so all of it stays as progress.
    EXPECT_EQ(pd->levelPrg, 500);
    EXPECT_EQ(pd->level, 1);
    EXPECT_FALSE(settle->AddLevel);
}

TEST_F(SettlePanelTest, OneLevelAtMostAndTheRemainderIsKeptForTheNextSettlement) {
    // 950 + 900 + 400 = 2250. One settlement takes 1000 at most, so 1250 stays, which is more than
    // a full level. The bar is capped but the stored number is not.
    pd->levelPrg = 950;
    EndMatch(false, true, 4);  // 900 + 400
    Run(4.0);
    EXPECT_EQ(pd->level, 2);
    EXPECT_EQ(pd->levelPrg, 1250);
    EXPECT_FLOAT_EQ(settle->levelPrg->fillAmount(), 1.0f) << "1.25 shows as full";

    // The next match of the run: its own points and result, and another level from the rest.
    settle->SetWndState(false);
    EndMatch(true, false, 1);  // 500 + 100
    // On opening, the total holds the 500 for the loss; the row adds its 100 during the count. In
    // the end 1250 + 600 = 1850, which gives a level and leaves 850.
    EXPECT_EQ(settle->levelNum, 500);
    EXPECT_FALSE(settle->AddLevel);
    EXPECT_TRUE(settle->youxishibai->activeSelf());
    EXPECT_FALSE(settle->youxishengli->activeSelf());
    Run(4.0);
    EXPECT_EQ(settle->levelNum, 600);
    EXPECT_EQ(pd->level, 3);
    EXPECT_EQ(pd->levelPrg, 850);
    EXPECT_EQ(RowsShown(), 1);
}

TEST_F(SettlePanelTest, AnEarlyConfirmCompletesTheSettlementAndOpensTheLevelUpBox) {
    EndMatch(true, true, 3);
    Run(0.5);  // one row counted
    // The confirm has to add the rows not yet counted, so the outcome equals that of the full
    // count: 1200 points, level 2 and 200 left.
    settle->OpenAwardPanel();
    EXPECT_EQ(pd->level, 2);
    EXPECT_EQ(pd->levelPrg, 200);
    EXPECT_NE(SaveFile().find("\"level\":2,\"levelPrg\":200"), std::string::npos);
    EXPECT_EQ(RowsShown(), 3);
    EXPECT_TRUE(award->gameObject()->activeSelf()) << "the level-up box";
    EXPECT_TRUE(award->isGame);
    // Opening the level-up box uses up the flag.
    EXPECT_FALSE(settle->AddLevel);
    // Time for any count or bar step still pending; the unchanged totals show that none of them
    // adds points after the confirm.
    Run(3.0);
    EXPECT_EQ(pd->level, 2) << "nothing is added twice";
    EXPECT_EQ(pd->levelPrg, 200);
    EXPECT_EQ(TraceLines("settlement").size(), 1u);
}

TEST_F(SettlePanelTest, AnEarlyConfirmWhileTheBarFillsGainsTheLevelAtOnce) {
    pd->levelPrg = 300;
    EndMatch(true, true, 0);  // 1200 after the 0.6 s count
    // 0.8 s lies after the count and before the bar is full, so the points are known but the level
    // is not yet gained. From 300, the 900 points lead to 1200.
    Run(0.8);
    ASSERT_EQ(pd->level, 1);
    settle->OpenAwardPanel();
    EXPECT_EQ(pd->level, 2);
    EXPECT_EQ(pd->levelPrg, 200);
    EXPECT_TRUE(award->gameObject()->activeSelf());
    Run(2.0);
    EXPECT_EQ(pd->level, 2);
}

// Exactly 1000 points make a level, whether the count runs to its end or the confirm comes
// before it; counters at the top of the int range stay there instead of wrapping negative.
TEST_F(SettlePanelTest, ALevelTakesExactlyAThousandPointsOnBothPaths) {
    struct Row {
        int level, progress;  // saved before the match (a lost hunter match: 500 points)
        bool earlyConfirm;
        int expectLevel, expectProgress;
        bool levelUpBox;
    };
    // 500 + 500 is exactly 1000 and gives a level with nothing left, while 499 + 500 stays at 999.
    // In the last two rows the sum is held at INT_MAX before 1000 is taken off, and the level
    // cannot rise, yet the box still opens.
    const Row rows[] = {
        {1, 500, false, 2, 0, true},
        {1, 500, true, 2, 0, true},
        {1, 499, false, 1, 999, false},
        {1, 499, true, 1, 999, false},
        {INT_MAX, INT_MAX, false, INT_MAX, INT_MAX - 1000, true},
        {INT_MAX, INT_MAX, true, INT_MAX, INT_MAX - 1000, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.progress << (r.earlyConfirm ? " early" : ""));
        // One fixture serves all the rows, so the panel and the box left open by the previous row
        // are closed first.
        settle->SetWndState(false);
        award->gameObject()->SetActive(false);
        pd->level = r.level;
        pd->levelPrg = r.progress;
        EndMatch(false, false, 0);
        if (r.earlyConfirm) {
            settle->OpenAwardPanel();
        } else {
            Run(3.0);
            // Read before the confirm, because opening the box clears the flag.
            EXPECT_EQ(settle->AddLevel, r.levelUpBox);
            settle->OpenAwardPanel();
        }
        EXPECT_EQ(pd->level, r.expectLevel);
        EXPECT_EQ(pd->levelPrg, r.expectProgress);
        const std::string saved = "\"level\":" + std::to_string(r.expectLevel) +
                                  ",\"levelPrg\":" + std::to_string(r.expectProgress);
        EXPECT_NE(SaveFile().find(saved), std::string::npos) << SaveFile();
        EXPECT_EQ(award->gameObject()->activeSelf(), r.levelUpBox) << "the level-up box";
        // A confirm without a level goes back to the main scene; these steps let that finish
        // before the next LoadGame.
        Run(2.0);
    }
}

// A settlement that cannot be saved (a full disk) tells the player in the tip box and leaves
// the old file whole.
TEST_F(SettlePanelTest, AFailedSaveShowsTheNoticeAndKeepsTheOldFile) {
    // A good save first, so that there is an old file to compare with.
    ASSERT_TRUE(pd->SaveData());
    const std::string before = SaveFile();
    EndMatch(true, false, 0);
    // The fault is on just for the confirm. It outlives the call, so it has to be switched off
    // with -1 or later saves would fail too.
    eng::files::SetWriteFaultForTests(0);
    settle->OpenAwardPanel();
    eng::files::SetWriteFaultForTests(-1);
    EXPECT_EQ(pd->levelPrg, 500) << "kept in memory for the next save";
    EXPECT_EQ(SaveFile(), before);
    EXPECT_EQ(gm->tipsText->text, PlayerData::kNotSavedTip);
    EXPECT_TRUE(gm->tipsText->transform().parent()->gameObject()->activeSelf());
    EXPECT_EQ(pd->failedSaves(), 1);
}

TEST_F(SettlePanelTest, ConfirmWithoutALevelReturnsToMainWithTheMenuMusic) {
    EndMatch(true, false, 0);
    // Switched off so that finding it on later proves that the confirm brought the menu back.
    menu->gameObject()->SetActive(false);
    settle->OpenAwardPanel();  // at once: the 500 points are saved before leaving
    EXPECT_EQ(pd->levelPrg, 500);
    EXPECT_FALSE(settle->gameObject()->activeSelf());
    EXPECT_FALSE(award->gameObject()->activeSelf());
    // The scene change needs some frames; it is checked after 0.1 s, while the panels are checked
    // at once.
    Run(0.1);
    EXPECT_EQ(app.activeSceneName(), "Main");
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    ASSERT_NE(sound->m_Bg->clip(), nullptr);
    EXPECT_EQ(sound->m_Bg->clip()->name, "mainBgm");
    EXPECT_TRUE(sound->m_Bg->isPlaying());
}

TEST(SettlePanelFill, ProgressRoundsToHundredthsWithHalvesToEven) {
    // 125 is 12.5 hundredths and goes to the even 12, 135 is 13.5 and goes to 14. Negative
    // progress gives 0, but 1250 gives 1.25: the upper limit is not applied here but by the bar.
    const std::pair<int, float> cases[] = {{0, 0.0f},    {200, 0.2f},  {125, 0.12f}, {135, 0.14f},
                                           {985, 0.98f}, {995, 1.0f},  {999, 1.0f},  {1250, 1.25f},
                                           {-20, 0.0f},  {954, 0.95f}, {956, 0.96f}};
    for (auto [progress, fill] : cases) {
        EXPECT_FLOAT_EQ(SettlePanel::PrgFill(progress), fill) << progress;
    }
}

}  // namespace
