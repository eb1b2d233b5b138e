// Cipher machines: progress with and without the intelligence pill, one report per machine,
// progress kept across repairs and repairers, and the end of a repair at a hit.
#include <gtest/gtest.h>

#include "tests/game/character/CharacterScene.h"

using chartest::CharacterScene;
using chartest::TraceCount;
using chartest::TraceHas;

// The machine's timer gains 0.5 a second without the pill and 1 with it, and decoding ends at 20,
// hence 40 s or 20 s. Each pass builds a new scene, so the counts expected below are for one
// machine only.
TEST(Machine, DecodesInFortySecondsOrTwentyUnderThePill) {
    for (bool pill : {false, true}) {
        CharacterScene s;
        Machine* machine = s.AddMachine("Machine3", {10.0f, 0.0f, 0.0f});
        auto* repairer = s.app.CreateObject("Someone");
        // The pill is a flag on the human's character, yet it speeds up this repair by another
        // object too.
        s.cm->iTill = pill;
        const double needed = pill ? 20.0 : 40.0;
        machine->StartRepair(repairer);
        // Checking 0.2 s before and 0.2 s after the due time (39.8 and 40.2 s, or 19.8 and 20.2 s)
        // keeps rounding over many frames from deciding the result.
        s.Run(needed - 0.2);
        EXPECT_FALSE(machine->RepairComplete) << "pill " << pill;
        EXPECT_EQ(s.sys->repairNum, 0);
        s.Run(0.4);
        EXPECT_TRUE(machine->RepairComplete) << "pill " << pill;
        EXPECT_FALSE(machine->isStart);
        EXPECT_FALSE(machine->checkCollider->enabled());
        EXPECT_EQ(s.sys->repairNum, 1);
        EXPECT_EQ(s.sys->repairTotal, 1);
        EXPECT_EQ(TraceCount("machine_decoded"), 1);
        EXPECT_TRUE(TraceHas("\"machine\":\"Machine3\",\"repairNum\":1"));
        // A repairer that takes the decoded machine again reports nothing more.
        machine->StartRepair(repairer);
        // These extra frames would let a second report show up if the finished machine counted on.
        s.Run(2.0);
        EXPECT_EQ(s.sys->repairNum, 1);
        EXPECT_EQ(s.sys->repairTotal, 1);
        EXPECT_EQ(TraceCount("machine_decoded"), 1);
        EXPECT_FALSE(machine->isStart);
    }
}

// Progress belongs to the machine, not to whoever repairs it, so a stop or a new repairer must not
// reset it.
TEST(Machine, ProgressStaysAcrossStopsAndRepairers) {
    CharacterScene s;
    Machine* machine = s.AddMachine("Machine1", {10.0f, 0.0f, 0.0f});
    auto* first = s.app.CreateObject("First");
    auto* second = s.app.CreateObject("Second");
    machine->StartRepair(first);
    s.Run(10.0);
    machine->StopRepair();
    EXPECT_EQ(machine->repairPlayer, nullptr);
    EXPECT_NEAR(machine->repairTimer, 5.0f, 0.05f);
    // With nobody at the machine the timer has to hold at 5, neither growing nor decaying.
    s.Run(5.0);
    EXPECT_NEAR(machine->repairTimer, 5.0f, 0.05f);
    machine->StartRepair(second);
    EXPECT_EQ(machine->repairPlayer, second);
    s.Run(10.0);
    // 5 kept from the first repairer plus 10 s at 0.5 a second.
    EXPECT_NEAR(machine->repairTimer, 10.0f, 0.05f);
    // Half decoded, the pill finishes it in 10 s instead of 20.
    s.cm->iTill = true;
    // 10 of the 20 are left, now at 1 a second: 9.9 s stops just short and the next 0.2 s crosses
    // the end.
    s.Run(9.9);
    EXPECT_FALSE(machine->RepairComplete);
    s.Run(0.2);
    EXPECT_TRUE(machine->RepairComplete);
}

TEST(Machine, TheHumanDecodesThroughTheRepairButtonAndIsReleased) {
    CharacterScene s;
    Machine* machine = s.AddMachine("Machine2", {4.0f, 0.0f, 0.0f});
    EnemyAI* hunter = s.AddHunterAI({20.0f, 0.0f, 0.0f});
    // The player has to enter the machine's trigger first, which shows the button and sets the
    // machine that RepairMachine starts.
    s.Teleport({3.0f, 0.0f, 0.0f});
    ASSERT_TRUE(s.cm->repair_btn->activeSelf());
    s.tpc->RepairMachine();
    EXPECT_FALSE(s.cm->repair_btn->activeSelf());
    EXPECT_TRUE(s.cm->repair);
    EXPECT_TRUE(machine->isStart);
    EXPECT_EQ(machine->repairPlayer, s.player);
    EXPECT_TRUE(hunter->hasPlayerInRepair);
    s.Run(40.2);
    EXPECT_TRUE(machine->RepairComplete);
    EXPECT_FALSE(s.cm->repair);
    EXPECT_EQ(machine->repairPlayer, nullptr);
    EXPECT_EQ(s.sys->repairNum, 1);
}

TEST(Machine, AHitAtAMachineEndsTheRepairAndFreesThePlayer) {
    CharacterScene s;
    Machine* machine = s.AddMachine("Machine1", {4.0f, 0.0f, 0.0f});
    s.Teleport({3.0f, 0.0f, 0.0f});
    ASSERT_EQ(s.cm->currentMachine, machine);
    EXPECT_FALSE(s.rm->isEnter) << "the free machine was taken";
    s.tpc->RepairMachine();
    s.Run(4.0);
    s.cm->Hurt();
    EXPECT_FALSE(machine->isStart);
    EXPECT_FALSE(s.cm->repair);
    EXPECT_TRUE(s.rm->isEnter);
    // 4 s at 0.5 a second; the hit keeps this progress, and the wait below shows that the repair
    // has really stopped.
    EXPECT_NEAR(machine->repairTimer, 2.0f, 0.05f);
    s.Run(2.0);
    EXPECT_NEAR(machine->repairTimer, 2.0f, 0.05f);
}

TEST(Machine, LeavingAMachineDoesNotStopATeamMatesRepair) {
    CharacterScene s;
    Machine* machine = s.AddMachine("Machine1", {4.0f, 0.0f, 0.0f});
    s.Teleport({3.0f, 0.0f, 0.0f});
    auto* mate = s.app.CreateObject("AiHider");
    machine->StartRepair(mate);
    // Walking out of the trigger hides the button, but stops the repair only when the player is
    // the machine's repairer.
    s.Teleport({0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(s.cm->repair_btn->activeSelf());
    EXPECT_TRUE(machine->isStart);
    EXPECT_EQ(machine->repairPlayer, mate);
    // But the player's own repair ends when the player walks off.
    s.Teleport({3.0f, 0.0f, 0.0f});
    s.tpc->RepairMachine();
    s.Teleport({0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(machine->isStart);
    EXPECT_FALSE(s.cm->repair);
}

TEST(Machine, AHumanWhoseMachineATeamMateTookOverIsReleasedWhenItIsDecoded) {
    CharacterScene s;
    Machine* machine = s.AddMachine("Machine1", {4.0f, 0.0f, 0.0f});
    s.Teleport({3.0f, 0.0f, 0.0f});
    s.tpc->RepairMachine();
    auto* mate = s.app.CreateObject("AiHider");
    // This replaces the player as repairPlayer while the player's own repair flag stays set, so
    // releasing just the current repairer would miss the human.
    machine->StartRepair(mate);  // the team-mate takes over; the human still kneels there
    s.Run(40.2);
    EXPECT_TRUE(machine->RepairComplete);
    EXPECT_FALSE(s.cm->repair) << "left repairing a decoded machine for good";
    EXPECT_FALSE(machine->isStart);
}
