// The human hider's state: life points and the knock-down, the revive video and the 10 s window,
// the gate, the trigger reactions of the hider, and healing a downed AI team-mate.
#include <gtest/gtest.h>

#include "tests/game/character/CharacterScene.h"

using chartest::CharacterScene;
using chartest::TraceCount;
using chartest::TraceHas;

TEST(CharacterManager, LifeValueLTakesLHitsAndHitLPlusOneKnocksDown) {
    for (int life : {0, 1, 2, 3}) {
        CharacterScene s;
        EnemyAI* hunter = s.AddHunterAI({10.0f, 0.0f, 0.0f});
        hunter->lockedPlayer = &s.player->transform();
        s.cm->lifeValue = life;
        for (int hit = 1; hit <= life; ++hit) {
            s.cm->Hurt();
            EXPECT_FALSE(s.cm->death) << "life " << life << " hit " << hit;
            EXPECT_EQ(s.cm->lifeValue, life - hit);
            EXPECT_TRUE(s.tpc->isHurt);
        }
        EXPECT_FALSE(s.cm->help_btn->activeSelf());
        s.cm->Hurt();
        EXPECT_TRUE(s.cm->death) << "life " << life;
        EXPECT_TRUE(s.tpc->death);
        EXPECT_FLOAT_EQ(s.tpc->MoveSpeed, 0.2f);
        EXPECT_TRUE(s.cm->help_btn->activeSelf());
        EXPECT_TRUE(s.cm->revive_btn->activeSelf());
        EXPECT_FALSE(s.cm->sceneChange_btn->activeSelf());
        EXPECT_TRUE(s.revivePanel->gameObject()->activeSelf());
        EXPECT_EQ(hunter->lockedPlayer, nullptr);
        EXPECT_TRUE(TraceHas("点击挣扎按钮挣脱逃生"));
        EXPECT_EQ(TraceCount("knocked_down"), 1);
        EXPECT_TRUE(TraceHas("\"who\":\"PlayerArmature\""));
        // A hit while down repeats the knock-down, but it is still one knock-down.
        s.cm->Hurt();
        EXPECT_TRUE(s.cm->death);
        EXPECT_EQ(TraceCount("knocked_down"), 1);
    }
}

TEST(CharacterManager, TheReviveVideoGetsThePlayerUpWithTwoLives) {
    CharacterScene s;
    s.cm->lifeValue = 0;
    s.cm->Hurt();
    s.Run(3.0);
    ASSERT_TRUE(s.cm->death);
    s.cm->Revive();  // no advert platform here: the video counts as watched at once
    s.Step();
    EXPECT_FALSE(s.cm->death);
    EXPECT_FALSE(s.tpc->death);
    EXPECT_EQ(s.cm->lifeValue, 2);
    EXPECT_FLOAT_EQ(s.tpc->MoveSpeed, 6.0f);
    EXPECT_FALSE(s.cm->help_btn->activeSelf());
    EXPECT_FALSE(s.cm->revive_btn->activeSelf());
    EXPECT_FALSE(s.revivePanel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(s.cm->reviveTime, 10.0f);
    EXPECT_EQ(TraceCount("revived"), 1);
    // Two more hits are survived, the third knocks down again.
    s.cm->Hurt();
    s.cm->Hurt();
    EXPECT_FALSE(s.cm->death);
    s.cm->Hurt();
    EXPECT_TRUE(s.cm->death);
}

TEST(CharacterManager, TheKnockDownWindowEndsTheMatchOnceAsLost) {
    CharacterScene s;
    s.cm->lifeValue = 0;
    s.cm->Hurt();
    s.Run(9.9);
    EXPECT_FALSE(s.cm->isSettle);
    EXPECT_TRUE(s.sys->endReason.empty());
    s.Run(0.1);
    EXPECT_TRUE(s.cm->isSettle);
    EXPECT_FALSE(s.sys->final);
    EXPECT_EQ(s.sys->endReason, "knocked_out");
    EXPECT_FALSE(s.revivePanel->gameObject()->activeSelf());
    // The window keeps running over the restored time, but the match ends only once.
    s.sys->endReason.clear();
    s.Run(15.0);
    EXPECT_TRUE(s.sys->endReason.empty());
    // A video that finishes now changes nothing.
    s.cm->Revive();
    EXPECT_TRUE(s.cm->death);
}

TEST(CharacterManager, EveryKnockDownGetsTheFullWindow) {
    CharacterScene s;
    s.cm->lifeValue = 0;
    s.cm->Hurt();
    s.Run(6.0);
    EXPECT_NEAR(s.cm->reviveTime, 4.0f, 0.05f);
    s.cm->Revive();
    s.Step();
    s.cm->lifeValue = 0;
    s.cm->Hurt();
    EXPECT_FLOAT_EQ(s.cm->reviveTime, 10.0f);
    s.Run(9.9);
    EXPECT_FALSE(s.cm->isSettle);
    s.Run(0.1);
    EXPECT_TRUE(s.cm->isSettle);
}

TEST(CharacterManager, TheGateWinsOnlyForAStandingHider) {
    CharacterScene s;
    s.AddTrigger("EndPoint", {5.0f, 0.0f, 0.0f});
    s.sys->final = false;
    s.cm->lifeValue = 0;
    s.cm->Hurt();
    s.Teleport({5.0f, 0.0f, 0.0f});
    EXPECT_FALSE(s.sys->final);
    EXPECT_TRUE(s.sys->endReason.empty());

    s.Teleport({0.0f, 0.0f, 0.0f});
    s.cm->Revive();
    s.Step();
    s.Teleport({5.0f, 0.0f, 0.0f});
    EXPECT_TRUE(s.sys->final);
    EXPECT_EQ(s.sys->endReason, "gate");
}

// What the hider's capsule meeting a trigger shows, per role.
TEST(CharacterManager, TriggerReactionsBelongToTheHiderOnly) {
    for (bool hider : {true, false}) {
        CharacterScene s(hider);
        Machine* machine = s.AddMachine("Machine1", {4.0f, 0.0f, 0.0f});
        AiPlayer* mate = s.AddAiHider("AiHider", {-4.0f, 0.0f, 0.0f});
        mate->isDying = true;
        s.AddTrigger("Locker", {0.0f, 0.0f, 4.0f}, "Prop");

        s.Teleport({3.0f, 0.0f, 0.0f});
        EXPECT_EQ(s.cm->repair_btn->activeSelf(), hider);
        s.Teleport({0.0f, 0.0f, 0.0f});
        EXPECT_FALSE(s.cm->repair_btn->activeSelf());
        if (hider) {
            EXPECT_EQ(s.cm->currentMachine, machine) << "the machine is remembered";
        }

        s.Teleport({-2.8f, 0.0f, 0.0f});
        EXPECT_EQ(s.cm->heal_btn->activeSelf(), hider);
        EXPECT_EQ(s.cm->aiInteractable == mate->ai, hider);
        s.Teleport({0.0f, 0.0f, 0.0f});
        EXPECT_FALSE(s.cm->heal_btn->activeSelf());

        eng::GameObject* marker = s.cm->sceneChange_btn->transform().GetChild(0)->gameObject();
        s.cm->sceneChange_btn->SetActive(false);
        marker->SetActive(false);
        s.cm->changeNum = 0;
        s.Teleport({0.0f, 0.0f, 3.8f});
        EXPECT_EQ(s.cm->sceneChange_btn->activeSelf(), hider);
        EXPECT_EQ(marker->activeSelf(), hider) << "no free change left: the video marker shows";
    }
}

TEST(CharacterManager, ADecodedMachineNoLongerOffersTheRepairButton) {
    CharacterScene s;
    Machine* machine = s.AddMachine("Machine1", {4.0f, 0.0f, 0.0f});
    s.cm->iTill = true;
    machine->StartRepair(s.app.CreateObject("AiHider"));
    s.Run(20.2);
    ASSERT_TRUE(machine->RepairComplete);
    s.Teleport({3.0f, 0.0f, 0.0f});
    EXPECT_FALSE(s.cm->repair_btn->activeSelf());
    EXPECT_EQ(s.cm->currentMachine, nullptr);
}

// The rescue of a downed AI team-mate by the human hider.
struct RescueScene : CharacterScene {
    AiPlayer* mate = nullptr;
    RescueScene() {
        mate = AddAiHider("AiHider", {2.0f, 0.0f, 0.0f});
        mate->isDying = true;
        mate->hpValue = 0;
        mate->currentState = AiPlayerState::Dying;
        Teleport({1.0f, 0.0f, 0.0f});
    }
};

TEST(CharacterManager, AFullTenSecondHealRevivesTheTeamMateWithThreeHp) {
    RescueScene s;
    ASSERT_EQ(s.cm->aiInteractable, s.mate->ai);
    s.cm->Heal();
    EXPECT_TRUE(s.cm->isHealing);
    EXPECT_TRUE(s.mate->ai->isCuring);
    EXPECT_FALSE(s.cm->heal_btn->activeSelf());
    s.Run(9.9);
    EXPECT_TRUE(s.mate->isDying);
    s.Run(0.2);
    EXPECT_FALSE(s.mate->isDying);
    EXPECT_EQ(s.mate->hpValue, 3);
    EXPECT_EQ(s.mate->currentState, AiPlayerState::Search);
    EXPECT_FALSE(s.cm->isHealing);
    EXPECT_FALSE(s.mate->ai->isCuring);
    EXPECT_FLOAT_EQ(s.mate->ai->cureTimer, 0.0f);
    EXPECT_TRUE(TraceHas("AiHiderBody已复活!!!"));
    EXPECT_TRUE(TraceHas("\"event\":\"revived\",\"who\":\"AiHider\""));
}

TEST(CharacterManager, MovingAwayBreaksOffTheHealAndLosesItsProgress) {
    RescueScene s;
    s.cm->Heal();
    s.Run(4.0);
    EXPECT_NEAR(s.mate->ai->cureTimer, 4.0f, 0.05f);
    s.input().move = {-1.0f, 0.0f};
    s.Run(0.5);
    EXPECT_FALSE(s.cm->isHealing);
    EXPECT_FALSE(s.mate->ai->isCuring);
    EXPECT_FLOAT_EQ(s.mate->ai->cureTimer, 0.0f);
    EXPECT_TRUE(s.mate->isDying);
    // The team-mate goes on as a downed hider does (crawling in Search, the self-revive roll
    // kept as it was), instead of freezing in Dying with no per-frame logic.
    EXPECT_EQ(s.mate->currentState, AiPlayerState::Search);
    EXPECT_TRUE(TraceHas("\"event\":\"rescue_start\",\"who\":\"AiHider\""));
    EXPECT_TRUE(TraceHas("\"event\":\"rescue_end\",\"who\":\"AiHider\",\"finished\":false"));
    // A heal refused for a team-mate on its feet.
    RescueScene t;
    t.mate->isDying = false;
    t.cm->Heal();
    EXPECT_FALSE(t.cm->isHealing);
    EXPECT_FALSE(t.mate->ai->isCuring);
}
