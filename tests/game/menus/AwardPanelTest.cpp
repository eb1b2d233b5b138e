/*
 * Checks the gift boxes: what they draw, what they add to the player's data, how the slots are
 * revealed and where closing leads. A box call fills the slots in award->props and adds coins and
 * fragments to pd at once, while the slots appear one after another later. The tests can therefore
 * compare pd with the captions straight after the call. A box is opened with SetWndState(true)
 * first, but the two draw methods, OrdinaryPool and GetCharacterClip, are also called on a slot
 * directly.
 */
#include <gtest/gtest.h>

#include <map>
#include <numeric>

#include "tests/support/game/MatchFixture.h"

using namespace matchtest;

namespace {

class AwardPanelTest : public MatchFixture {
  protected:
    void Open() { award->SetWndState(true); }
    // The argument true includes inactive objects, so a caption can be read before its slot is
    // revealed.
    std::string Caption(int slot) {
        return award->props[static_cast<size_t>(slot)]
            ->GetComponentInChildren<eng::ui::Text>(true)
            ->text;
    }
    // Summed over the six props, so that a gift of any one of them shows as a rise of 1.
    int Props() {
        return pd->bloodBag + pd->speedShoes + pd->perspectivePowder + pd->flashCamera + pd->ITill +
               pd->invisibleClothes;
    }
    int ChipTotal() {
        return std::accumulate(pd->characterChip.begin(), pd->characterChip.end(), 0);
    }
    // Coins a slot shows ("金币*N"), 0 for other gifts.
    int CoinsShown(int slot) {
        const std::string c = Caption(slot);
        const std::string prefix = "金币*";
        // rfind with position 0 matches just at the start of the caption; "金币*500" gives 500 and
        // "碎片*1" gives 0.
        return c.rfind(prefix, 0) == 0 ? std::stoi(c.substr(prefix.size())) : 0;
    }
};

TEST_F(AwardPanelTest, TheOrdinaryPoolKeepsItsShares) {
    // Many draws with the fixed seed: props 60 %, 1000 coins 5 %, 100-199 15 %, 200-299 15 %,
    // 1999 coins 5 %.
    std::map<std::string, int> kinds;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        const int propsBefore = Props();
        // Reset before each draw, so that money holds the coins of this draw alone.
        award->money = 0;
        award->OrdinaryPool(award->props[0]);
        const int coins = award->money;
        if (Props() == propsBefore + 1) {
            EXPECT_EQ(coins, 0);
            kinds["prop"]++;
        } else if (coins == 1000 || coins == 1999) {
            kinds[std::to_string(coins)]++;
        } else if (coins >= 100 && coins <= 199) {
            kinds["100s"]++;
        } else if (coins >= 200 && coins <= 299) {
            kinds["200s"]++;
        } else {
            ADD_FAILURE() << "unexpected gift: " << Caption(0);
        }
        // Holds for props as well: their caption must not read as coins, and money stays 0.
        EXPECT_EQ(CoinsShown(0), coins);
    }
    // With 4000 draws the standard deviation is about 0.8 points for a 60 % share, 0.6 for 15 %
    // and 0.3 for 5 %, so the tolerances below leave more than three of them.
    auto share = [&](const std::string& k) { return 100.0 * kinds[k] / draws; };
    EXPECT_NEAR(share("prop"), 60, 3);
    EXPECT_NEAR(share("1000"), 5, 1.5);
    EXPECT_NEAR(share("100s"), 15, 2);
    EXPECT_NEAR(share("200s"), 15, 2);
    EXPECT_NEAR(share("1999"), 5, 1.5);
    for (int* count : {&pd->bloodBag, &pd->speedShoes, &pd->perspectivePowder, &pd->flashCamera,
                       &pd->ITill, &pd->invisibleClothes}) {
        // With 2400 props, for example, 400 of each kind are expected, give or take 96.
        EXPECT_NEAR(*count, kinds["prop"] / 6.0, kinds["prop"] * 0.04) << "six props, evenly";
    }
}

TEST_F(AwardPanelTest, EachBoxAddsExactlyTheCoinsItShowsOnce) {
    const int start = pd->money;
    Open();
    award->GetOrdinaryBox();
    const int first = CoinsShown(0);
    EXPECT_EQ(pd->money, start + first);
    EXPECT_EQ(ChipTotal(), 1);
    EXPECT_EQ(Caption(1), "碎片*1");
    // Closing and opening again starts a new box. If coins of the first were carried over, the sum
    // after the second would be too high.
    award->SetWndState(false);
    Open();
    award->GetSuperBox();
    EXPECT_EQ(pd->money, start + first + CoinsShown(0) + CoinsShown(1));
    EXPECT_EQ(ChipTotal(), 2);
}

TEST_F(AwardPanelTest, TheLevelUpBoxAboveTwentyStartsWithFiveHundredCoins) {
    Open();
    // 21 is the first level that gets the fixed 500 coins; 20, tried below, still gets the super
    // box.
    award->GetLevelUpBox(21);
    EXPECT_EQ(Caption(0), "金币*500");
    EXPECT_EQ(award->propList.size(), 3u);
    EXPECT_EQ(Caption(2), "碎片*1");

    eng::LogCapture log;
    award->SetWndState(false);
    Open();
    // Read after the first box, so that its coins are not counted in the comparison.
    const int before = pd->money;
    award->GetLevelUpBox(20);
    EXPECT_TRUE(log.Contains("得到超级箱子"));
    EXPECT_EQ(award->propList.size(), 3u);
    EXPECT_EQ(pd->money, before + CoinsShown(0) + CoinsShown(1));
}

TEST_F(AwardPanelTest, FragmentsGoOnlyToCharactersStillShort) {
    // A character is full at 3 fragments. The last two lack 6 between them, so six draws have to
    // fill exactly those, and the sum of 9 shows that the full ones gain nothing.
    pd->characterChip = {3, 3, 3, 0, 0};
    for (int i = 0; i < 6; ++i) {
        award->GetCharacterClip(award->props[1], 1);
        EXPECT_EQ(pd->characterChip[0] + pd->characterChip[1] + pd->characterChip[2], 9);
    }
    EXPECT_EQ(pd->characterChip[3], 3);
    EXPECT_EQ(pd->characterChip[4], 3);

    // Everything full: the gift is coins, and it still ends.
    award->money = 0;
    // No character can take a fragment now, so a draw that kept looking for one would never
    // return.
    award->GetCharacterClip(award->props[1], 1);
    EXPECT_EQ(Caption(1), "金币*100");
    EXPECT_EQ(award->money, AwardPanel::kFullFragmentsCoins);
    EXPECT_EQ(ChipTotal(), 15);
}

TEST_F(AwardPanelTest, TheCoinRewardGivesTwoThousandInOneSlotAtOnce) {
    const int before = pd->money;
    Open();
    award->GetMoney();
    EXPECT_EQ(pd->money, before + 2000);
    EXPECT_EQ(Caption(0), "金币*2000");
    EXPECT_TRUE(award->props[0]->activeSelf());
    EXPECT_FALSE(award->props[1]->activeSelf());
    EXPECT_EQ(award->propList.size(), 1u);
}

TEST_F(AwardPanelTest, GiftsAreRevealedOneByOneAndAreSavedBeforeTheReveal) {
    Open();
    award->GetSuperBox();
    // The total is read before the reveal goes on, so that closing early can be shown neither to
    // lose coins nor to add them again.
    const int saved = pd->money;
    EXPECT_TRUE(award->props[0]->activeSelf());
    EXPECT_FALSE(award->props[1]->activeSelf());
    // 0.21 s is enough for the second slot to appear but not for the third.
    Run(0.21);
    EXPECT_TRUE(award->props[1]->activeSelf());
    EXPECT_FALSE(award->props[2]->activeSelf());
    award->CloseAwardPanel();  // before the reveal ends
    EXPECT_EQ(pd->money, saved);
    Open();
    // Two slots were visible at closing; opening again has to hide them.
    for (eng::GameObject* slot : award->props) EXPECT_FALSE(slot->activeSelf());
}

TEST_F(AwardPanelTest, ClosingABoxFromAMatchReturnsToMainWithTheMenuMusic) {
    LoadGame(true);
    gs->EndCG();
    settle->SetWndState(true);
    menu->gameObject()->SetActive(false);
    // Game music is set going so that the change to the menu music can be noticed.
    sound->PlayBgMusic(SoundName::gameBgm, 1.0f);
    Open();
    award->GetLevelUpBox(2);
    // Marks the box as opened from a match. Without this mark closing just shuts the panel, as the
    // next test shows, and closing clears the mark again.
    award->IsGame();
    award->CloseAwardPanel();
    EXPECT_FALSE(award->gameObject()->activeSelf());
    EXPECT_FALSE(settle->gameObject()->activeSelf());
    EXPECT_FALSE(hud->gameObject()->activeSelf());
    EXPECT_FALSE(status->gameObject()->activeSelf());
    EXPECT_FALSE(gm->gameSys);
    EXPECT_FALSE(award->isGame);
    Run(0.1);
    EXPECT_EQ(app.activeSceneName(), "Main");
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_EQ(sound->m_Bg->clip()->name, "mainBgm");
}

TEST_F(AwardPanelTest, ClosingABoxOpenedInTheMenuOnlyClosesIt) {
    sound->PlayBgMusic(SoundName::gameBgm, 1.0f);
    // The reference turns false once its object is destroyed, so it still holding at the end shows
    // that the scene was not replaced.
    eng::Ref<eng::GameObject> menuScene(app.Find("Main Camera"));
    ASSERT_TRUE(menuScene);
    Open();
    award->GetOrdinaryBox();
    award->CloseAwardPanel();
    Run(0.1);
    EXPECT_FALSE(award->gameObject()->activeSelf());
    EXPECT_TRUE(menuScene) << "no scene was loaded";
    EXPECT_EQ(sound->m_Bg->clip()->name, "gameBgm");
}

}  // namespace
