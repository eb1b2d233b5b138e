/*
 * Drives the match HUD through a loaded match and reads its widgets back: the clock, the machine
 * icons, the task lines and the settings button. The tests call LoadGame(true) and then
 * gs->EndCG(), after which gs->gamePanel is the HUD, so that order has to stay. The role flag
 * gm->isHidden is switched in mid-match where the hunter's wording is wanted.
 */
#include <gtest/gtest.h>

#include "engine/navigation/NavMeshAgent.h"
#include "tests/support/game/MatchFixture.h"

using namespace matchtest;

namespace {

class HudTest : public MatchFixture {
  protected:
    // The text sits on child 1 of a task line, so this lookup depends on the child order of the
    // task UI.
    eng::ui::Text* TaskLine(int line) {
        return taskUI->transform()
            .GetChild(line)
            ->GetChild(1)
            ->gameObject()
            ->GetComponent<eng::ui::Text>();
    }
    bool LineShown(int line) {
        return taskUI->transform().GetChild(line)->gameObject()->activeSelf();
    }
};

TEST_F(HudTest, OpeningResetsTheClockTheIconsAndTheTaskLines) {
    LoadGame(true);
    // One icon is lit beforehand, so that finding it dark later proves that opening clears it.
    hud->repairMachie[2]->SetActive(true);
    gs->EndCG();
    EXPECT_EQ(gs->gamePanel, hud);
    EXPECT_EQ(timeMin->text, "10");
    EXPECT_EQ(timeSce->text, "00");
    for (eng::GameObject* icon : hud->repairMachie) EXPECT_FALSE(icon->activeSelf());
    EXPECT_EQ(TaskLine(0)->text, "破译密码机（<color=#0EFF00>0</color> / 3）");
    EXPECT_EQ(TaskLine(1)->text, "逃出学校大门");
}

TEST_F(HudTest, MachineIconsLightOnePerDecodedMachineInOrder) {
    LoadGame(true);
    gs->EndCG();
    app.Step(1.0 / 60);
    for (int decoded = 1; decoded <= 3; ++decoded) {
        gs->GetRepairedMachine(machines[static_cast<size_t>(decoded - 1)]);
        Run(0.05);  // a physics step
        // The flag has to be down again before the next machine is reported.
        EXPECT_FALSE(gs->addRepair);
        for (int i = 0; i < 5; ++i) {
            // With 2 decoded, icons 0 and 1 are lit and 2 to 4 are dark.
            EXPECT_EQ(hud->repairMachie[static_cast<size_t>(i)]->activeSelf(), i < decoded)
                << decoded << " decoded, icon " << i;
        }
    }
}

TEST_F(HudTest, TaskLinesFollowTheRoleAndTheCountInGreen) {
    LoadGame(true);
    gs->EndCG();
    app.Step(1.0 / 60);
    gs->AddRepairNum(1);
    gs->AddRepairNum(1);
    gs->AddRepairNum(1);
    EXPECT_EQ(TaskLine(0)->text, "破译密码机（<color=#0EFF00>3</color> / 3）");
    // The colour tag cuts the line into three runs: the text before it, the digit and the rest.
    // The digit is run 1, and 0EFF00 is 14, 255, 0.
    ASSERT_EQ(TaskLine(0)->Runs().size(), 3u);
    EXPECT_EQ(TaskLine(0)->Runs()[1].utf8, "3");
    EXPECT_EQ(TaskLine(0)->Runs()[1].color, (eng::Color{14 / 255.0f, 1.0f, 0.0f, 1.0f}));

    // The same panel in a hunter's match: the second line goes, and comes back for a hider.
    gm->isHidden = false;
    gs->AddKillNum(1);
    gs->AddKillNum(1);
    EXPECT_EQ(TaskLine(0)->text, "阻止玩家破译（<color=#0EFF00>2</color> /4）");
    EXPECT_FALSE(LineShown(1));
    gm->isHidden = true;
    // The role flag alone does not redraw the lines; this call does it.
    hud->InitTaskInfo(0);
    EXPECT_TRUE(LineShown(1));
}

TEST_F(HudTest, SettingsButtonPausesTheAiAndHidesTheControlsWhileTheClockGoesOn) {
    LoadGame(true);
    eng::NavMeshAgent* agent = hiders[0]->gameObject()->AddComponent<eng::NavMeshAgent>();
    hiders[0]->agent = agent;
    // Set to false first, so that the true seen later has to come from the settings click.
    hiders[0]->isPause = false;
    gs->EndCG();
    cancelButton->GetComponent<eng::ui::Button>()->Click();
    Run(3.5);
    hud->SettingClick();
    EXPECT_TRUE(settingPanel->activeSelf());
    EXPECT_FALSE(gs->playerUI->activeSelf());
    EXPECT_TRUE(hiders[0]->isPause);
    EXPECT_TRUE(agent->isStopped());
    Run(2.0);
    EXPECT_EQ(timeSce->text, "57");
}

}  // namespace
