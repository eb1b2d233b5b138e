/*
 * Tests the three progress bars a human hider sees: repairing, healing and the time left to be
 * revived. Each test builds a bar with its own fill image, sets the state the bar reads on the
 * character or its target, steps the application and checks the fill amount and whether the bar is
 * open. The fill is a fraction from 0 to 1, and the bars close themselves or are told to when
 * their action ends.
 */
#include <gtest/gtest.h>

#include "game/character/AiInteractable.h"
#include "game/match/CurePanel.h"
#include "game/match/RepairPanel.h"
#include "game/match/RevivePanel.h"
#include "tests/support/game/MatchFixture.h"

using namespace matchtest;

namespace {

// The three bars of the human hider: each on its own object, closed at first.
class BarsTest : public MatchFixture {
  protected:
    template <class T>
    T* MakeBar(const std::string& name) {
        eng::GameObject* go = Make(name);
        T* bar = go->AddComponent<T>();
        bar->image_Prg = MakeImage("fill", go);
        // The bar is switched off only after its fill image is connected, so it has everything it
        // needs when a test opens it.
        go->SetActive(false);
        return bar;
    }
    float Fill(eng::ui::Image* image) { return image->fillAmount(); }
};

TEST_F(BarsTest, RepairBarFollowsTheMachineAndClosesWithoutOne) {
    LoadGame(true);
    RepairPanel* bar = MakeBar<RepairPanel>("RepairPanel");
    machines[0]->repairTimer = 10.0f;  // half of 20
    cm->currentMachine = machines[0];
    cm->repair = true;
    bar->SetWndState(true);
    app.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(Fill(bar->image_Prg), 0.5f);
    // A timer slightly past the 20 s total would give 1.025, so the expected 1 shows that the fill
    // is held at its upper end.
    machines[0]->repairTimer = 20.5f;
    app.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(Fill(bar->image_Prg), 1.0f);
    cm->currentMachine = nullptr;
    app.Step(1.0 / 60);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Fill(bar->image_Prg), 0.0f);
    EXPECT_FALSE(bar->isRepair);
}

TEST_F(BarsTest, ControllerClosesTheRepairBarWhenCreated) {
    eng::GameObject* go = Make("RepairPanelInMatch");
    RepairPanel* bar = go->AddComponent<RepairPanel>();
    app.RegisterScene("Game", [&](eng::Application& a) {
        // The panel is assigned after AddComponent has returned, so the controller can close it
        // only in a creation step that runs once the scene is built. The panel object is kept
        // across the load, since the scene's builder still uses the pointer to it.
        a.CreateObject("GameSys")->AddComponent<GameSys>()->repairPanel = bar;
    });
    go->DontDestroyOnLoad();
    app.LoadScene("Game");
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(BarsTest, CureBarStopsAtOnceWhenTheHealIsBrokenOffAndRestartsAtZero) {
    LoadGame(true);
    CurePanel* bar = MakeBar<CurePanel>("CurePanel");
    AiInteractable* rescue = hiders[0]->gameObject()->AddComponent<AiInteractable>();
    app.Step(1.0 / 60);  // the rescue starts
    cm->aiInteractable = rescue;
    bar->gameObject()->SetActive(true);
    rescue->isCuring = true;
    bar->SetCureTime();
    EXPECT_FLOAT_EQ(bar->CureTotalTime, 10.0f);
    rescue->cureTimer = 4.0f;
    app.Step(1.0 / 60);
    // Four of ten seconds give 0.4. The tolerance leaves room for one more frame of healing, which
    // adds less than 0.002.
    EXPECT_NEAR(Fill(bar->image_Prg), 0.4f, 0.01f);
    rescue->isCuring = false;
    app.Step(1.0 / 60);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Fill(bar->image_Prg), 0.0f);

    rescue->cureTimer = 0.0f;
    rescue->isCuring = true;
    bar->gameObject()->SetActive(true);
    // No frame is stepped between this call and the check, so SetCureTime itself has to show the
    // empty bar. Otherwise the old fill would flash up for a frame.
    bar->SetCureTime();
    EXPECT_FLOAT_EQ(Fill(bar->image_Prg), 0.0f);
}

TEST_F(BarsTest, ReviveBarRunsDownOverTheWindowAndTheNextKnockDownGetsItAllAgain) {
    LoadGame(true);
    RevivePanel* bar = MakeBar<RevivePanel>("RevivePanel");
    cm->revivePanel = bar;
    cm->death = true;
    bar->ShowDeathPanel();
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Fill(bar->image_Prg), 1.0f);
    EXPECT_FLOAT_EQ(bar->countNum, 10.0f);
    Run(5.0);
    EXPECT_NEAR(Fill(bar->image_Prg), 0.5f, 0.01f);
    cm->death = false;  // got up
    bar->HideDeathPanel();
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    // Five of the ten seconds were used up, and the full time is back once the bar has been
    // closed. The next knock-down therefore starts from 10 and not from the remaining 5.
    EXPECT_FLOAT_EQ(cm->reviveTime, 10.0f);
    cm->death = true;
    bar->ShowDeathPanel();
    EXPECT_FLOAT_EQ(bar->countNum, 10.0f);
}

}  // namespace
