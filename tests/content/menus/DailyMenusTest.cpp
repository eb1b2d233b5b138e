// The sign-in calendar, the free chests, the prop store and the calendar dates behind them,
// pressed through the real menus.
#include "engine/core/Preferences.h"
#include "game/menus/SignPanel.h"
#include "game/menus/StorePanel.h"
#include "game/menus/TreasurePanel.h"
#include "tests/content/menus/MenusFixture.h"

using namespace menutest;

namespace {

// Checks the menus whose rewards depend on the calendar date, together with the date parsing they
// rest on and the prop store. The fixture boots each test in a fresh data folder on 2026-03-02,
// and SetDate moves the day without waiting. Tests press buttons by name and then compare the
// player data in memory, the preferences, the labels and the written save file. The sign-in and
// chest tests repeat a whole visit through SignIn and OpenChests, so opening and closing the panel
// is part of what they exercise.
TEST(CalendarTest, DatesReadBackAsWrittenAndNothingElseReads) {
    int day = 0;
    ASSERT_TRUE(Calendar::Parse("2024-02-29", day));
    EXPECT_EQ(Calendar::Format(day), "2024-02-29");
    // 2024 is a leap year, so the day after 29 February is 1 March; adding 1 to the parsed value
    // moves one calendar day.
    EXPECT_EQ(Calendar::Format(day + 1), "2024-03-01");
    EXPECT_EQ(Calendar::DayOfMonth(day), 29);
    // The bad dates include 29 February in a common year, months 13 and 0, a month without its
    // leading zero, day 32, and the day before 1970-01-01.
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-00-10", "2024-1-10", "", "yesterday",
                            "2024-01-32", "1969-12-31"}) {
        EXPECT_FALSE(Calendar::Parse(bad, day)) << bad;
    }
}

class SignPanelTest : public MenusFixture {
  protected:
    SignPanel* sign() { return hub->signPanel; }
    // Days count from 1 and gifts from 0, so day 1 reads gifts[0] and day 7 reads gifts[6]. The
    // tests look at child 0 for the current cell and child 3 for a gift already taken.
    bool Cell(int day, int child) {
        return sign()
            ->gifts[static_cast<size_t>(day - 1)]
            ->GetChild(child)
            ->gameObject()
            ->activeSelf();
    }
    // Opens the calendar, presses today's cell, closes.
    void SignIn() {
        ASSERT_TRUE(Press("sign_btn"));
        // pd->day is the next day to take and reaches 8 after the seventh, when there is no cell
        // left to press. The result of the press is ignored; callers judge by pd->day and the
        // coins.
        if (pd->day <= 7) Press("sign_day_" + std::to_string(pd->day));
        ASSERT_TRUE(Press("sign_close_btn"));
    }
};

TEST_F(SignPanelTest, ANewSaveSignsInOnItsFirstDayOnce) {
    ASSERT_TRUE(Press("sign_btn"));
    // Opening the calendar is enough to store the date; no cell has been pressed yet.
    EXPECT_EQ(app().prefs().GetString("SignData"), "2026-03-02");
    EXPECT_TRUE(Cell(1, 0)) << "cell 0 is today's";
    EXPECT_TRUE(Shown("double_btn"));
    ASSERT_TRUE(Press("sign_day_1"));
    // A new save holds 1000 coins and the first gift adds 200.
    EXPECT_EQ(pd->money, 1200);
    EXPECT_EQ(pd->day, 2);
    EXPECT_TRUE(Cell(1, 3));
    EXPECT_FALSE(Shown("double_btn"));
    // The next cell is current but gives nothing before the next date.
    ASSERT_TRUE(Press("sign_day_2"));
    EXPECT_EQ(pd->money, 1200);
    EXPECT_EQ(pd->day, 2);
    ASSERT_TRUE(Press("sign_close_btn"));
    ASSERT_TRUE(Press("sign_btn"));
    EXPECT_FALSE(Shown("double_btn"));
    EXPECT_NE(SaveFile().find("\"money\":1200,\"day\":2,"), std::string::npos) << SaveFile();
}

TEST_F(SignPanelTest, TheVideoTakesTheSameGiftAndADayLaterTheNextCellIsCurrent) {
    ASSERT_TRUE(Press("sign_btn"));
    ASSERT_TRUE(Press("double_btn"));
    // The video gives 200 coins, the same as the cell, and not 400.
    EXPECT_EQ(pd->money, 1200);
    ASSERT_TRUE(Press("sign_close_btn"));
    SetDate(2026, 3, 3);
    SignIn();
    SetDate(2026, 3, 5);  // a skipped date does not matter
    ASSERT_TRUE(Press("sign_btn"));
    EXPECT_TRUE(Cell(2, 3));
    EXPECT_TRUE(Cell(3, 0));
    ASSERT_TRUE(Press("sign_day_3"));
    for (int d = 1; d <= 3; ++d) EXPECT_TRUE(Cell(d, 3)) << d;
    EXPECT_TRUE(Cell(4, 0));
    // Three gifts of 200, taken on 2, 3 and 5 March, on top of the first 1000.
    EXPECT_EQ(pd->money, 1600);
}

TEST_F(SignPanelTest, TheSeventhDayUnlocksCharacterFiveEvenIfTheStoreWasNeverOpened) {
    for (int d = 0; d < 7; ++d) {
        // The dates run from 2 to 8 March, one sign-in on each.
        SetDate(2026, 3, 2 + d);
        SignIn();
    }
    EXPECT_EQ(pd->day, 8);
    EXPECT_EQ(pd->money, 1000 + 6 * 200) << "no coins on day 7";
    EXPECT_TRUE(pd->unlockCharacter[5]);
    // Entry 5, counted from 0, is the newly unlocked one; 0 and 4 are open without it.
    EXPECT_NE(SaveFile().find("[true,false,false,false,true,true,false]"), std::string::npos);
    // Afterwards no cell is current, whatever the date.
    SetDate(2026, 4, 1);
    ASSERT_TRUE(Press("sign_btn"));
    for (int d = 1; d <= 7; ++d) EXPECT_FALSE(Cell(d, 0)) << d;
}

TEST_F(SignPanelTest, ThroughTheStoreTheSeventhDayUnlocksOnce) {
    // Opening the character store first covers the other order of events: the seventh day must
    // still leave character 5 unlocked.
    ASSERT_TRUE(Press("character_store_btn"));
    ASSERT_TRUE(Press("chatacter_store_close_btn"));
    for (int d = 0; d < 7; ++d) {
        SetDate(2026, 3, 2 + d);
        SignIn();
    }
    EXPECT_TRUE(pd->unlockCharacter[5]);
}

TEST_F(SignPanelTest, AnEarlierDateGivesNothingUntilTheStoredOneIsPassed) {
    SignIn();  // day 1 on 2026-03-02
    SetDate(2026, 3, 1);
    SignIn();
    // The visit on 1 March changes neither the day nor the stored date, so a clock set back cannot
    // be used to sign in again; 3 March is later than the stored date and counts.
    EXPECT_EQ(pd->day, 2);
    EXPECT_EQ(app().prefs().GetString("SignData"), "2026-03-02");
    SetDate(2026, 3, 3);
    SignIn();
    EXPECT_EQ(pd->day, 3);
}

TEST_F(SignPanelTest, AStoredDateThatNoLongerReadsCountsAsToday) {
    SignIn();
    app().prefs().SetString("SignData", "garbage");
    // The unreadable date is replaced by today's on opening, so the press that follows counts as a
    // second one on the same date and gives nothing.
    SignIn();
    EXPECT_EQ(pd->day, 2) << "no free gift from a broken date";
    EXPECT_EQ(app().prefs().GetString("SignData"), "2026-03-02");
}

class TreasurePanelTest : public MenusFixture {
  protected:
    // Opens the chests and presses the free box `n` times (closing each box); returns the
    // boxes opened.
    int OpenChests(int n) {
        Press("treasure_btn");
        int opened = 0;
        for (int i = 0; i < n; ++i) {
            const int before = hub->treasurePanel->number;
            Press("ordinary_box_btn");
            // A box counts as opened when the number of free boxes falls, since the button can be
            // pressed with none left.
            if (hub->treasurePanel->number < before) ++opened;
            Press("award_close_btn");
        }
        Press("treasure_close_btn");
        return opened;
    }
};

TEST_F(TreasurePanelTest, ANewSaveRefillsOnceMoreOnItsFirstDayThenWaitsForTheNextDate) {
    // Four presses against three free boxes: the fourth opens nothing and brings up the limit
    // text.
    EXPECT_EQ(OpenChests(4), 3);
    EXPECT_EQ(hub->treasurePanel->explain->text, TreasurePanel::kLimit);
    EXPECT_EQ(pd->day2, 1);
    EXPECT_EQ(OpenChests(4), 3) << "the counter is still 1: a second refill";
    // day2 goes from 1 to 2 with the second refill, and from then on a later date is needed, as
    // the next visit on the same day shows.
    EXPECT_EQ(pd->day2, 2);
    EXPECT_EQ(OpenChests(1), 0);
    EXPECT_EQ(app().prefs().GetInt("Freenumber"), 0);
    SetDate(2026, 3, 1);  // the clock moved back
    EXPECT_EQ(OpenChests(1), 0);
    SetDate(2026, 3, 3);
    EXPECT_EQ(OpenChests(3), 3);
    // The refill on 3 March raises the counter again, from 2 to 3.
    EXPECT_EQ(pd->day2, 3);
}

TEST_F(TreasurePanelTest, TheSuperBoxNeedsNoFreeBoxes) {
    // Two visits use up both refills of the first day, so no free box remains when the super box
    // is pressed.
    OpenChests(3);
    OpenChests(3);
    const int chips = pd->characterChip[0] + pd->characterChip[1] + pd->characterChip[2] +
                      pd->characterChip[3] + pd->characterChip[4];
    ASSERT_TRUE(Press("treasure_btn"));
    ASSERT_TRUE(Press("super_box_btn"));
    const int after = pd->characterChip[0] + pd->characterChip[1] + pd->characterChip[2] +
                      pd->characterChip[3] + pd->characterChip[4];
    // The ordinary boxes may have given fragments already, so the total is compared with the one
    // before: 4 becomes 5, while a total of 15 is expected to stay at 15.
    EXPECT_EQ(after, std::min(chips + 1, 15)) << "a super box holds a fragment";
}

class StorePanelTest : public MenusFixture {
  protected:
    StorePanel* store() { return hub->storePanel; }
};

TEST_F(StorePanelTest, ExactlyThePriceBuysAndTheSaveHoldsBothChanges) {
    // Exactly the price of a bloodBag, the edge at which a purchase must still go through and
    // leave 0.
    pd->money = 200;
    ASSERT_TRUE(Press("store_btn"));
    ASSERT_TRUE(Press("buy_bloodBag"));
    EXPECT_EQ(pd->money, 0);
    EXPECT_EQ(pd->bloodBag, 1);
    EXPECT_EQ(store()->textMoney->text, "0");
    EXPECT_EQ(store()->propsNum[0]->text, "1");
    EXPECT_NE(SaveFile().find("\"money\":0,"), std::string::npos) << SaveFile();
    EXPECT_NE(SaveFile().find("\"bloodBag\":1,"), std::string::npos) << SaveFile();
}

TEST_F(StorePanelTest, TooFewCoinsOpenTheTipAndTakeNothing) {
    // Not enough for this prop, so the press must open the tip and leave both the coins and the
    // stock alone.
    pd->money = 499;
    ASSERT_TRUE(Press("store_btn"));
    ASSERT_TRUE(Press("buy_perspectivePowder"));
    EXPECT_TRUE(store()->buyTipPanel->activeSelf());
    EXPECT_EQ(store()->buyPropName->text, "显性磷粉");
    EXPECT_EQ(gm->tipsText->text, StorePanel::kNotEnough);
    EXPECT_EQ(pd->money, 499);
    EXPECT_EQ(pd->perspectivePowder, 0);
    // The tip's video gives the prop for free, and it is saved.
    ASSERT_TRUE(Press("tip_video_btn"));
    EXPECT_EQ(pd->perspectivePowder, 1);
    EXPECT_FALSE(store()->buyTipPanel->activeSelf());
    EXPECT_NE(SaveFile().find("\"perspectivePowder\":1,"), std::string::npos) << SaveFile();
}

TEST_F(StorePanelTest, TheCoinVideoThenAPurchaseLeaveTheSumInTheSaveAndOnScreen) {
    ASSERT_TRUE(Press("store_btn"));
    ASSERT_TRUE(Press("excitation_btn"));
    // The coin video ends in an award box, which is closed before the store is used again.
    ASSERT_TRUE(Press("award_close_btn"));
    ASSERT_TRUE(Press("buy_flashCamera"));
    // 1000 at the start, 2000 from the video and 600 for the flashCamera leave 2400.
    EXPECT_EQ(pd->money, 1000 + 2000 - 600);
    EXPECT_EQ(store()->textMoney->text, "2400");
    // Coins changed elsewhere show at the next opening.
    ASSERT_TRUE(Press("store_close_btn"));
    // Written straight into the player data while the store is closed, so the label can be right
    // only if opening the store reads the coins again.
    pd->money = 77;
    ASSERT_TRUE(Press("store_btn"));
    EXPECT_EQ(store()->textMoney->text, "77");
}

}  // namespace
