/*
 * Checks the entries that show how the four hiders of a match are doing: name, markers and life
 * bar. Most tests open the match and dispatch Event_UpdatePlayerStatus with the name of a game
 * object; the panel finds the entry for that name and looks at the hider's own fields to choose
 * the markers and the bar's target. Those fields therefore have to be set before the event.
 * Markers can be read at once, but the bar moves over time, so a Run comes before its value is
 * checked.
 */
#include <gtest/gtest.h>

#include "game/ai/hiders/fsm/AIPlayer.h"
#include "tests/support/game/MatchFixture.h"

using namespace matchtest;

namespace {

// Handed to Shown to say which marker of an entry is meant.
constexpr int kAttacked = 1, kDowned = 2, kRepairing = 3;

class StatusPanelTest : public MatchFixture {
  protected:
    void Open(bool humanHides) {
        LoadGame(humanHides);
        gs->EndCG();
        app.Step(1.0 / 60);  // the panel starts and listens
    }
    void Event(const std::string& who) {
        EventListener::Dispatch(PathData::Event_UpdatePlayerStatus, who);
    }
    std::string NameOf(eng::Transform* entry) {
        // The name text is on child 5 of an entry, so this depends on the order of its children.
        return entry->GetChild(5)->gameObject()->GetComponent<eng::ui::Text>()->text;
    }
};

TEST_F(StatusPanelTest, OpeningGivesTheAiHidersTheirCharactersAndTheHumanItsEntry) {
    gm->currentHideIndex = 3;
    Open(true);
    // The ids decide the names below: 2 is 崔西, 1 is 小丽 and 3 is 斯蒂文.
    EXPECT_EQ(hiders[0]->data.id, 2);
    EXPECT_EQ(hiders[1]->data.id, 1);
    EXPECT_EQ(hiders[2]->data.id, 3) << "the AI can play the human's character too";
    EXPECT_EQ(NameOf(status->traAIPlayer1), "崔西");
    EXPECT_EQ(NameOf(status->traAIPlayer2), "小丽");
    EXPECT_EQ(NameOf(status->traAIPlayer3), "斯蒂文");
    EXPECT_EQ(NameOf(status->traAIPlayer), "我");
    EXPECT_EQ(status->playerData.id, 3);
    // The human takes the fourth entry in this role, so the fourth AI hider is switched off.
    EXPECT_FALSE(hiders[3]->gameObject()->activeSelf());
    for (eng::Transform* e : {status->traAIPlayer1, status->traAIPlayer}) {
        EXPECT_FALSE(Shown(e, kAttacked));
        EXPECT_FALSE(Shown(e, kDowned));
        EXPECT_FALSE(Shown(e, kRepairing));
        EXPECT_FLOAT_EQ(FillOf(e), 1.0f);
    }
}

TEST_F(StatusPanelTest, HunterRoleShowsTheFourthAiHiderInsteadOfMe) {
    Open(false);
    EXPECT_TRUE(hiders[3]->gameObject()->activeSelf());
    EXPECT_EQ(hiders[3]->data.id, 0);
    EXPECT_EQ(NameOf(status->traAIPlayer), "迪西");
    hiders[3]->hpValue = 0;
    hiders[3]->isDying = true;
    Event(hiders[3]->gameObject()->name());
    EXPECT_TRUE(Shown(status->traAIPlayer, kDowned)) << "the fourth entry follows the 4th AI";
}

TEST_F(StatusPanelTest, BlowsEmptyAnAiBarByTheKnockDownAndThenItShowsDown) {
    Open(true);
    AiPlayer* ai = hiders[0];
    eng::Transform* entry = status->traAIPlayer1;
    // As a blow arrives: the event first, then the hider's own count (3 blows, the 4th downs).
    auto blow = [&] {
        // The panel sees hpValue as it was before the blow: 3 on the first event, then 2, 1 and 0.
        Event(ai->gameObject()->name());
        if (ai->hpValue > 0) {
            ai->hpValue -= 1;
        } else {
            ai->isDying = true;
        }
    };
    ai->repair = true;
    blow();
    EXPECT_TRUE(Shown(entry, kAttacked));
    EXPECT_TRUE(Shown(entry, kRepairing));
    Run(2.0);
    EXPECT_FLOAT_EQ(FillOf(entry), 1.0f) << "at full health the event reads as a revive";
    EXPECT_FALSE(Shown(entry, kAttacked));
    // repair stays true from above, so the missing marker is due to this flag alone.
    ai->beAttack = true;
    blow();
    EXPECT_FALSE(Shown(entry, kRepairing)) << "no repair marker while attacked";
    Run(2.0);
    // A hit takes 0.34 off the bar: 1.0, 0.66, 0.32 and then 0, since the bar does not go below
    // empty.
    EXPECT_NEAR(FillOf(entry), 0.66f, 1e-4);
    blow();
    Run(2.0);
    EXPECT_NEAR(FillOf(entry), 0.32f, 1e-4);
    EXPECT_FALSE(Shown(entry, kDowned));
    // isDying is still false when this event goes out and turns true right after it, so the down
    // marker is checked after a short run.
    blow();  // the knock-down
    Run(0.6);
    EXPECT_FLOAT_EQ(FillOf(entry), 0.0f);
    EXPECT_TRUE(Shown(entry, kDowned));
    EXPECT_FLOAT_EQ(FillOf(status->traAIPlayer2), 1.0f) << "other entries untouched";
}

TEST_F(StatusPanelTest, TheAttackedMarkerGoesOneAndAHalfSecondsAfterEachHit) {
    Open(true);
    const std::string who = hiders[1]->gameObject()->name();
    // Below full health, so that the events read as hits and not as a revive.
    hiders[1]->hpValue = 2;
    Event(who);
    Run(1.0);
    // The second hit comes at 1.0 s. The marker is still on at 1.4 s and gone at 1.6 s, so this
    // hit does not extend it. The last run ends at 2.6 s, past 1.5 s from the second hit too.
    Event(who);
    Run(0.4);
    EXPECT_TRUE(Shown(status->traAIPlayer2, kAttacked));
    Run(0.2);
    EXPECT_FALSE(Shown(status->traAIPlayer2, kAttacked)) << "1.5 s after the first hit";
    Run(1.0);
    EXPECT_FALSE(Shown(status->traAIPlayer2, kAttacked));
    EXPECT_NEAR(FillOf(status->traAIPlayer2), 0.32f, 1e-4) << "two hits, two shares";
}

TEST_F(StatusPanelTest, AnEventForNobodyShownChangesNothing) {
    Open(true);
    Event("Stranger");
    // Long enough for a bar that had wrongly started to move to show it.
    Run(0.6);
    for (eng::Transform* e :
         {status->traAIPlayer1, status->traAIPlayer2, status->traAIPlayer3, status->traAIPlayer}) {
        EXPECT_FALSE(Shown(e, kAttacked));
        EXPECT_FLOAT_EQ(FillOf(e), 1.0f);
    }
}

TEST_F(StatusPanelTest, ARevivedAiHiderShowsTheHitAndThenRefills) {
    Open(true);
    const std::string who = hiders[2]->gameObject()->name();
    // With no health left, three events empty the bar in shares of 0.34. The 0.6 s between them
    // lets the bar come to rest.
    hiders[2]->hpValue = 0;
    for (int i = 0; i < 3; ++i) {
        Event(who);
        Run(0.6);
    }
    hiders[2]->isDying = true;
    Event(who);
    Run(0.6);
    ASSERT_TRUE(Shown(status->traAIPlayer3, kDowned));
    hiders[2]->isDying = false;
    // Full health is what makes the next event refill the bar. The attacked marker still comes on
    // with it, and the down marker goes at once.
    hiders[2]->hpValue = 3;  // what the rescue leaves
    Event(who);
    EXPECT_TRUE(Shown(status->traAIPlayer3, kAttacked));
    EXPECT_FALSE(Shown(status->traAIPlayer3, kDowned));
    Run(1.2);
    EXPECT_FLOAT_EQ(FillOf(status->traAIPlayer3), 1.0f);
}

TEST_F(StatusPanelTest, TheHumanIsShownDownWhileKnockedDownOrHitFromAnEmptyBar) {
    Open(true);
    const std::string me = gs->player->name();
    cm->beAttack = true;
    cm->repair = true;
    Event(me);
    EXPECT_FALSE(cm->beAttack) << "the panel clears the hunter's mark";
    EXPECT_TRUE(Shown(status->traAIPlayer, kRepairing));
    EXPECT_FALSE(Shown(status->traAIPlayer, kDowned));
    // Together with the first event, the next two make three hits, which empty the bar.
    cm->repair = false;
    Run(0.2);
    Event(me);
    Run(0.2);
    Event(me);
    Run(0.2);
    EXPECT_FLOAT_EQ(FillOf(status->traAIPlayer), 0.0f);
    EXPECT_FALSE(Shown(status->traAIPlayer, kDowned)) << "an empty bar alone is not down";
    // Capturing starts just before the fourth hit, so the logged line can come from that hit
    // alone.
    eng::LogCapture log;
    Event(me);
    Run(0.2);
    EXPECT_TRUE(Shown(status->traAIPlayer, kDowned)) << "a hit that starts from an empty bar";
    EXPECT_TRUE(log.Contains("SetDeath===2"));

    status->Revive();
    EXPECT_FALSE(Shown(status->traAIPlayer, kDowned));
    Run(0.6);
    EXPECT_FLOAT_EQ(FillOf(status->traAIPlayer), 1.0f);

    // The bar is full again here, so the down marker has to come from this flag and not from an
    // empty bar.
    cm->death = true;
    Event(me);
    EXPECT_TRUE(Shown(status->traAIPlayer, kDowned)) << "the event that comes while down";
    status->AddBlood();
    EXPECT_FALSE(Shown(status->traAIPlayer, kDowned));
    Run(0.6);
    // 1.0 less 0.34 for the last event leaves 0.66, and AddBlood gives back 0.2.
    EXPECT_NEAR(FillOf(status->traAIPlayer), 0.86f, 1e-4);
}

}  // namespace

namespace {

// A state-machine student sends no status events: its entry gets portrait and name on opening
// and then follows it (life left on the bar, its beating, its repair, its death).
TEST_F(StatusPanelTest, AStateMachineStudentsEntryShowsItAndFollowsIt) {
    LoadGame(true);
    eng::GameObject* go = Make("AIPlayerF");
    Make("body", go);
    // AIPlayer is a different class from the AiPlayer of the other hiders; the names differ just
    // in case.
    AIPlayer* student = go->AddComponent<AIPlayer>();
    // Put in place before EndCG, because the panel ties its entries to the hiders when it opens.
    gs->aiPlayers[0] = &go->transform();
    gs->EndCG();
    app.Step(1.0 / 60);
    eng::Transform* entry = status->traAIPlayer1;
    EXPECT_EQ(NameOf(entry), "崔西");
    EXPECT_FLOAT_EQ(FillOf(entry), 1.0f);

    // Three of six blows are left, so the bar stands at one half; a step is enough, without an
    // event.
    student->lifeValue = 2;  // three blows taken of six
    student->repair = true;
    app.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(FillOf(entry), 0.5f);
    EXPECT_TRUE(Shown(entry, kRepairing));
    EXPECT_FALSE(Shown(entry, kDowned));

    // lifeValue is still 2 and repair still true, so the death alone empties the bar and hides the
    // repair marker.
    student->death = true;
    app.Step(1.0 / 60);
    EXPECT_TRUE(Shown(entry, kDowned));
    EXPECT_FALSE(Shown(entry, kRepairing));
    EXPECT_FLOAT_EQ(FillOf(entry), 0.0f);
}

}  // namespace
