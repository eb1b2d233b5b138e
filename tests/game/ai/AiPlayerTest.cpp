// The AI hider: the skill rule, blows and knock-downs, eliminations, the self-revive roll,
// fleeing and the look for the hunter, and decoding a reached machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "AiTestScene.h"
#include "engine/core/Log.h"

namespace {

using aitest::Scene;
using aitest::TraceCount;

// The Advanced hider's chance to decode, by the minutes left on the clock: accepted when the
// draw r (0..9) is below the figure; 0 means never.
int AdvancedAcceptBelow(int minutes) {
    // The tests run from the most minutes down, so each return covers a band. At 7 minutes the
    // draws 0 to 2 are accepted, 30 in 100; at 5 the draws 0 to 5, 60 in 100.
    if (minutes >= 9) return 0;
    if (minutes == 8) return 6;
    if (minutes >= 6) return 3;
    return 6;
}

// Checks each decision exactly against a forecast and then the rate as a whole, at every minute
// from 10 to 0 so that both sides of each band edge are met.
TEST(AiPlayer, AdvancedDecodesByTheClockMinute) {
    Scene s(3);
    s.AddGameManager(true);
    AiPlayer* ai = s.AddHider("Ai0", {0, 0, 0}, false, AIPlayerType::Advanced);
    s.Run(1);
    for (int minutes = 10; minutes >= 0; --minutes) {
        SCOPED_TRACE(minutes);
        s.sys->min = minutes;
        int accepted = 0;
        const int draws = 300;
        for (int i = 0; i < draws; ++i) {
            // A copy of the generator gives the number the hider is about to draw without using it
            // up. The forecast holds only while nothing else draws between the copy and the call.
            eng::Random script = s.app.random();
            const bool expected = script.Range(0, 10) < AdvancedAcceptBelow(minutes);
            ASSERT_EQ(ai->IntoRepair(), expected);
            accepted += expected;
        }
        // At 8 minutes this is 6 * 300 / 10 = 180, and the tolerance is 30 either way.
        const int rate = AdvancedAcceptBelow(minutes) * draws / 10;
        EXPECT_NEAR(accepted, rate, draws / 10);
    }
}

TEST(AiPlayer, LowNeverDecodesAndMiddleOnlyOnceItsLockIsLifted) {
    Scene s(5);
    s.AddGameManager(true);
    AiPlayer* low = s.AddHider("Ai0", {0, 0, 0}, false, AIPlayerType::Low);
    AiPlayer* middle = s.AddHider("Ai1", {5, 0, 0}, false, AIPlayerType::middle);
    s.Run(1);
    s.sys->min = 5;
    // At minute 5 an Advanced hider would accept 6 draws in 10, so 200 refusals in a row come from
    // the skill and the lock, not from the clock.
    for (int i = 0; i < 200; ++i) {
        ASSERT_FALSE(low->IntoRepair());
        ASSERT_FALSE(middle->IntoRepair());  // lockRepair keeps its default
    }
    EXPECT_TRUE(middle->lockRepair);

    // Cleared by hand, the lock lets one 3-in-10 roll through and closes again.
    middle->lockRepair = false;
    int accepted = 0;
    for (int i = 0; i < 200; ++i) {
        eng::Random script = s.app.random();
        // The lock is read before the call, because a roll that passes closes it. Draws 0, 1 and 2
        // pass; after the first of them the forecast is false for the rest of the loop.
        const bool expected = !middle->lockRepair && script.Range(0, 10) <= 2;
        ASSERT_EQ(middle->IntoRepair(), expected);
        accepted += expected;
    }
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(middle->lockRepair);
}

// Runs the same scene twice, with only the human's side changed, so the difference in the result
// comes from that side alone.
TEST(AiPlayer, WithTwoMachinesDecodedTheLastIsLeftToTheHumanHider) {
    for (bool humanHides : {true, false}) {
        SCOPED_TRACE(humanHides);
        Scene s(11);
        s.AddGameManager(humanHides);
        AiPlayer* ai = s.AddHider("Ai0", {0, 0, 0}, false, AIPlayerType::Advanced);
        s.Run(1);
        s.sys->min = 5;
        s.sys->repairNum = 2;
        int accepted = 0;
        for (int i = 0; i < 100; ++i) accepted += ai->IntoRepair();
        if (humanHides) {
            EXPECT_EQ(accepted, 0);
        } else {
            // The odds at minute 5 are 6 in 10, so about 60 of 100 are expected; 40 leaves room
            // for chance.
            EXPECT_GT(accepted, 40);  // beside a human hunter the rule does not apply
        }
    }
}

TEST(AiPlayer, ThreeBlowsLeaveItStandingAndTheFourthKnocksItDown) {
    Scene s;
    s.AddFloor();
    s.AddGameManager(true);
    s.AddMachine("M0", {10, 0, 10}, {10, 0, 9});
    s.AddMachine("M1", {-10, 0, 10}, {-10, 0, 9});
    AiPlayer* ai = s.AddHider("Ai0", {0, 0, 0}, true);
    EnemyAI* hunter = s.AddHunter({0, 0, -20});
    eng::Transform* target = s.AddPoint("Target", {0, 0, 0});
    s.Run(2);
    eng::Trace::CaptureInMemory(true);
    eng::Trace::ClearCaptured();
    ai->StartAI();
    ai->isAccelerate = false;  // the one pace restore is used up: the blows' speeds show

    // hpValue goes 2, 1, 0, and at 0 the hider still stands: it is the next blow, finding no
    // points left, that knocks it down. RunAway is left again within the same call, so it shows
    // only as lastState.
    for (int blow = 1; blow <= 3; ++blow) {
        SCOPED_TRACE(blow);
        ai->BeAttack();
        EXPECT_EQ(ai->hpValue, 3 - blow);
        EXPECT_FALSE(ai->isDying);
        EXPECT_EQ(ai->currentState, AiPlayerState::Search);
        EXPECT_EQ(ai->lastState, AiPlayerState::RunAway);
        EXPECT_FLOAT_EQ(ai->agent->speed, AiPlayer::kHurtLeaveSpeed);
        EXPECT_TRUE(ai->animator->GetBool("BeAttack"));
    }
    EXPECT_EQ(TraceCount("\"knocked_down\""), 0);

    // Locked by hand on an unrelated point, so the null found after the blow proves that the
    // knock-down cleared it.
    hunter->lockedPlayer = target;
    ai->BeAttack();
    EXPECT_EQ(ai->hpValue, 0);
    EXPECT_TRUE(ai->isDying);
    EXPECT_EQ(ai->currentState, AiPlayerState::Search);
    EXPECT_EQ(ai->lastState, AiPlayerState::RunAway);
    EXPECT_FLOAT_EQ(ai->agent->speed, AiPlayer::kCrawlSpeed);
    EXPECT_TRUE(ai->animator->GetBool("Death"));
    EXPECT_EQ(hunter->lockedPlayer, nullptr);  // the hunter lets go of a downed hider
    EXPECT_TRUE(ai->isAutoRevive);
    EXPECT_EQ(TraceCount("\"knocked_down\""), 1);
    EXPECT_EQ(TraceCount("Ai0Body已倒地!"), 1);

    // Hitting it while down: Dying again, but no new knock-down and no new revive roll.
    s.sys->min = 10;
    // Removes a revive that the first knock-down may have started. At minute 10 a roll succeeds
    // for 8 draws in 10, so if any of the next 20 blows rolled again, DelayHeal would almost
    // surely be running.
    ai->StopSequence("DelayHeal");
    for (int i = 0; i < 20; ++i) ai->BeAttack();
    EXPECT_TRUE(ai->isDying);
    EXPECT_FALSE(ai->IsSequenceRunning("DelayHeal"));
    EXPECT_EQ(TraceCount("\"knocked_down\""), 1);

    // The hurt pose ends hurtCD after the last blow; the hider crawls on to a machine.
    s.Run(249);
    // A step is 0.02 s: 249 of them make 4.98 s since the last blow, and the next one reaches 5 s.
    EXPECT_TRUE(ai->animator->GetBool("BeAttack"));
    s.Run(1);
    EXPECT_FALSE(ai->animator->GetBool("BeAttack"));
    EXPECT_EQ(ai->currentState, AiPlayerState::Search);
    EXPECT_TRUE(ai->agent->hasPath());
}

// Needs a game manager set up for a human hunter. The same blows then count towards aiDeathNum and
// no self-revive is rolled.
TEST(AiPlayer, BesideAHumanHunterEachFirstKnockDownIsOneEliminationAndNobodyGetsUp) {
    Scene s;
    s.AddGameManager(false);
    s.AddMachine("M0", {10, 0, 10}, {10, 0, 9});
    AiPlayer* a = s.AddHider("Ai0", {0, 0, 0}, true);
    AiPlayer* b = s.AddHider("Ai1", {3, 0, 0}, true);
    s.Run(2);
    eng::Trace::CaptureInMemory(true);
    eng::Trace::ClearCaptured();
    a->StartAI();
    b->StartAI();

    a->BeAttack();
    EXPECT_FLOAT_EQ(a->agent->speed, a->hideSpeed);  // hurt or not, the hunted keep their pace
    // With the blow above these make four, so the last one is the knock-down and the count goes to
    // 1. The three that follow hit a hider already down and must not count.
    for (int i = 0; i < 3; ++i) a->BeAttack();
    EXPECT_EQ(s.sys->aiDeathNum, 1);
    EXPECT_FLOAT_EQ(a->agent->speed, AiPlayer::kCrawlSpeed);
    for (int i = 0; i < 3; ++i) a->BeAttack();
    EXPECT_EQ(s.sys->aiDeathNum, 1);
    for (int i = 0; i < 4; ++i) b->BeAttack();
    EXPECT_EQ(s.sys->aiDeathNum, 2);
    EXPECT_EQ(TraceCount("\"eliminated\",\"who\":\"Ai0\",\"aiDeathNum\":1"), 1);
    EXPECT_EQ(TraceCount("\"eliminated\",\"who\":\"Ai1\",\"aiDeathNum\":2"), 1);
    EXPECT_EQ(TraceCount("\"eliminated\""), 2);

    s.Run(1000);  // 20 s
    EXPECT_TRUE(a->isDying);
    EXPECT_TRUE(b->isDying);
    // Still false, so the roll was not even made; waiting for a lucky draw would not change the
    // result.
    EXPECT_FALSE(a->isAutoRevive);
}

TEST(AiPlayer, BesideAHumanHiderADownedHiderGetsUpByItselfOnTheClocksOdds) {
    struct Row {
        int minutes;
        int expectedOfForty;  // 80 %, 50 %, 20 %, never
    };
    // The expected figure is the odds times 40 seeds: 80 % gives 32, 50 % gives 20, 20 % gives 8.
    for (Row row : {Row{8, 32}, Row{5, 20}, Row{2, 8}, Row{0, 0}}) {
        SCOPED_TRACE(row.minutes);
        int revived = 0;
        // A hider rolls once, so each sample needs a scene of its own. The fixed seeds make the
        // outcome the same in every run.
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            Scene s(seed);
            s.AddGameManager(true);
            s.AddMachine("M0", {10, 0, 10}, {10, 0, 9});
            AiPlayer* ai = s.AddHider("Ai0", {0, 0, 0}, true);
            s.Run(2);
            s.sys->min = row.minutes;
            ai->StartAI();
            // With no points left, the single blow that follows is the knock-down.
            ai->hpValue = 0;
            ai->BeAttack();
            ASSERT_TRUE(ai->isDying);
            s.Run(149);  // 2.98 s: still down
            ASSERT_TRUE(ai->isDying);
            s.Run(1);  // 3 s
            if (!ai->isDying) {
                ++revived;
                EXPECT_EQ(ai->hpValue, 3);
                EXPECT_EQ(ai->currentState, AiPlayerState::Search);
                EXPECT_FALSE(ai->animator->GetBool("Death"));
            }
        }
        if (row.expectedOfForty == 0) {
            EXPECT_EQ(revived, 0);
        } else {
            // At even odds the spread over 40 rolls is about 3.2, so 9 allows nearly three times
            // that.
            EXPECT_NEAR(revived, row.expectedOfForty, 9);
        }
    }
}

// Runs once at walking pace and once at a crawl, because the time between draws depends on the
// speed.
TEST(AiPlayer, WhileTheHunterStaysSeenAMachineIsDrawnAfterEachShortRunTowardsTheLast) {
    for (const bool down : {false, true}) {
        SCOPED_TRACE(down ? "crawling" : "on its feet");
        Scene s(9);
        s.AddFloor();
        s.AddGameManager(true);
        for (int i = 0; i < 5; ++i) {
            const float x = -20.0f + 10.0f * static_cast<float>(i);
            s.AddMachine("M" + std::to_string(i), {x, 0, 20}, {x, 0, 19});
        }
        AiPlayer* ai = s.AddHider("Ai0", {0, 0, 0}, true);
        s.Run(2);
        ai->isAccelerate = false;  // the pace stays as set below
        ai->StartAI();
        if (down) {
            // Set directly, since a real knock-down would also roll for the self-revive and use up
            // a number of the generator that this test watches.
            ai->isDying = true;
            ai->agent->speed = AiPlayer::kCrawlSpeed;
        }
        const float pace = ai->agent->speed;
        // The longer of a minimum time and the time the distance takes at this pace, so a slow
        // hider keeps its target for longer.
        const double hold =
            std::max(AiPlayer::kFleeRedrawMinSeconds, AiPlayer::kFleeRedrawDistance / pace);
        ai->findEnemy = true;  // no AI hunter in this scene, so nothing clears it
        // Each draw is the generator's next one, taken at once and then every `hold` seconds.
        std::vector<double> drawTimes;
        std::set<int> drawn;
        const double start = s.app.time();
        // Three and a half periods hold the draws at 0, 1, 2 and 3 times hold, four in all, and
        // end well away from a fifth.
        for (int frame = 0; frame < static_cast<int>(hold * 3.5 * 60); ++frame) {
            // Copied before the step, so it yields the index the hider will pick if it draws in
            // this frame.
            eng::Random script = s.app.random();
            const int expected = script.Range(0, 5);
            const eng::Random before = s.app.random();
            s.app.Step(1.0 / 60);
            eng::Random after = s.app.random();
            eng::Random was = before;
            // Finds out whether the step drew: if the generator was not used, both copies give the
            // same next number. Copies are compared because NextU32 moves on the generator it is
            // called on.
            if (was.NextU32() != after.NextU32()) {
                drawTimes.push_back(s.app.time() - start);
                ASSERT_EQ(ai->machinesIndex, expected);
                drawn.insert(ai->machinesIndex);
                const eng::Vec3 dest = ai->agent->destination();
                // The machines differ only in x, 10 m apart, so x within half a metre is enough to
                // tell which one is the target.
                EXPECT_NEAR(dest.x, s.sys->machinesTrans[ai->machinesIndex]->position().x, 0.5f);
            }
            ASSERT_EQ(ai->currentState, AiPlayerState::Search);
        }
        ASSERT_EQ(drawTimes.size(), 4u);
        for (size_t i = 1; i < drawTimes.size(); ++i)
            EXPECT_NEAR(drawTimes[i] - drawTimes[i - 1], hold, 0.05);
        EXPECT_GT(drawn.size(), 1u);
    }
}

// The self-revive roll at each minute of the clock, against the draw the hider is about to
// make (a copy of the generator): the odds change at minutes 7, 4 and 1.
TEST(AiPlayer, TheSelfReviveRollFollowsTheClockMinuteByMinute) {
    // Highest draw r (0..9) that gets the hider up; -1: never.
    const std::pair<int, int> rows[] = {{10, 7}, {9, 7}, {8, 7}, {7, 7}, {6, 4}, {5, 4},
                                        {4, 4},  {3, 1}, {2, 1}, {1, 1}, {0, -1}};
    Scene s(21);
    s.AddGameManager(true);
    s.AddMachine("M0", {10, 0, 10}, {10, 0, 9});
    AiPlayer* ai = s.AddHider("Ai0", {0, 0, 0}, true);
    s.Run(2);
    for (auto [minutes, highest] : rows) {
        SCOPED_TRACE(minutes);
        s.sys->min = minutes;
        std::set<int> draws;
        for (int i = 0; i < 60; ++i) {
            // Clears the mark of the roll and any revive under way, so that AiReviveAuto rolls
            // again and DelayHeal tells about this roll only.
            ai->isAutoRevive = false;
            ai->StopSequence("DelayHeal");
            eng::Random script = s.app.random();
            const int r = script.Range(0, 10);
            draws.insert(r);
            ai->AiReviveAuto();
            ASSERT_TRUE(ai->isAutoRevive);
            // At minute 6 the highest good draw is 4: draws 0 to 4 start the revive, 5 to 9 do
            // not.
            ASSERT_EQ(ai->IsSequenceRunning("DelayHeal"), r <= highest) << "draw " << r;
        }
        // This also shows that a number is drawn at minute 0, where none can win: without a draw
        // the copy would give the same r sixty times.
        EXPECT_EQ(draws.size(), 10u) << "every draw met at every minute";
    }
}

TEST(AiPlayer, SeesOnlyTheHunterInItsConeAndInRange) {
    Scene s;
    AiPlayer* ai = s.AddHider("Ai0", {0, 0, 0});  // faces +Z
    EnemyAI* hunter = s.AddHunter({0, 0, 10}, true);
    s.Run(1);  // frames of 0.02 s: each call below counts one
    ASSERT_NE(ai->enemyTran, nullptr);
    // Calls that span more than the wait between two looks along the sight line.
    const int past = static_cast<int>(AiPlayer::kSightSeconds / 0.02f) + 1;

    struct Step {
        eng::Vec3 hunterAt;
        bool wall;
        int calls;
        bool findEnemyAfter;
    };
    const Step steps[] = {
        {{0, 0, 10}, false, 1, true},      // ahead, in plain view: the first look is at once
        {{0, 0, -10}, false, past, true},  // behind: out of the cone, the old sighting stays
        {{0, 0, 10}, true, 1, false},      // a wall in between hides it
        {{0, 0, 10}, false, 1, false},     // looked just now: what it saw holds...
        {{0, 0, 10}, false, past, true},   // ...until the next look
        {{0, 0, 10}, true, past, false},
        {{0, 0, 25}, false, past, false},  // beyond lookDis: nothing changes
        {{-12, 0, 4}, false, past, true},  // 72 degrees off, inside the 160-degree cone
    };
    eng::GameObject* wall = nullptr;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.hunterAt.x << "," << step.hunterAt.z << " wall "
                                        << step.wall << " calls " << step.calls);
        hunter->transform().SetPosition(step.hunterAt);
        if (step.wall && !wall) {
            wall = s.app.CreateObject("Wall");
            wall->transform().SetPosition({0, 1, 5});
            wall->AddComponent<eng::BoxCollider>()->SetSize({4, 3, 0.3f});
        } else if (!step.wall && wall) {
            s.app.DestroyImmediate(wall);
            wall = nullptr;
        }
        for (int i = 0; i < step.calls; ++i) ai->DetectEnemy();
        EXPECT_EQ(ai->findEnemy, step.findEnemyAfter);
    }
}

// Many other colliders on the machines' layer within reach, made before the machine, do not
// hide it; with the machine out of reach there is none.
TEST(AiPlayer, TheMachineInReachIsFoundPastManyOtherCollidersOnItsLayer) {
    Scene s(17);
    s.AddGameManager(true);
    s.app.BeginBuild();
    for (int i = 0; i < 20; ++i) {
        eng::GameObject* crate = matchscene::AddMachineObject(
            s.app, "Crate" + std::to_string(i), {-2.0f + 0.2f * static_cast<float>(i), 0, 1});
        crate->AddComponent<eng::SphereCollider>()->SetTrigger(true);
    }
    s.app.EndBuild();
    Machine* near = s.AddMachine("M0", {0, 0, 2}, {0, 0, 0.5f});
    Machine* far = s.AddMachine("M1", {30, 0, 30}, {30, 0, 29});
    AiPlayer* ai = s.AddHider("Ai0", {0, 0, 0}, false, AIPlayerType::Advanced);
    s.Run(1);
    ai->StartRepair();
    EXPECT_EQ(ai->currentMachine, near);
    EXPECT_EQ(near->repairPlayer, ai->gameObject());
    ai->StopRepair();
    EXPECT_EQ(near->repairPlayer, nullptr);
    ai->transform().SetPosition({30, 0, 26});
    ai->StartRepair();
    EXPECT_EQ(ai->currentMachine, far);
    ai->StopRepair();
    ai->transform().SetPosition({-60, 0, -60});
    ai->StartRepair();
    EXPECT_EQ(ai->currentMachine, nullptr);
}

// Follows one decode from arrival to finish, with the links on both sides: the hider's
// currentMachine and the machine's repairPlayer are set together and must be cleared together.
TEST(AiPlayer, AtAReachedMachineAnAdvancedHiderDecodesAndRaisesTheAlarm) {
    Scene s(13);
    s.AddGameManager(true);
    Machine* machine = s.AddMachine("M0", {0, 0, 2}, {0, 0, 0.5f});
    AiPlayer* ai = s.AddHider("Ai0", {0, 0, 0}, false, AIPlayerType::Advanced);
    EnemyAI* hunter = s.AddHunter({20, 0, 20});
    s.Run(1);
    eng::Trace::CaptureInMemory(true);
    eng::Trace::ClearCaptured();
    s.sys->min = 5;
    ai->StartAI();
    // At minute 5 a try is refused 4 times in 10, so the test waits for the state for up to 200
    // steps (4 s) instead of expecting it at a fixed frame.
    for (int frame = 0; frame < 200 && ai->currentState != AiPlayerState::Repair; ++frame) {
        s.app.Step(0.02);
    }
    ASSERT_EQ(ai->currentState, AiPlayerState::Repair);
    EXPECT_TRUE(ai->repair);
    EXPECT_EQ(ai->currentMachine, machine);
    EXPECT_EQ(machine->repairPlayer, ai->gameObject());
    EXPECT_TRUE(hunter->hasPlayerInRepair);
    EXPECT_TRUE(ai->animator->GetBool("Repair"));
    EXPECT_EQ(TraceCount("Ai0Body正在维修机器！！！"), 1);

    // Once the machine is done, the hider is off to search again.
    machine->RepairComplete = true;
    s.Run(1);
    EXPECT_EQ(ai->currentState, AiPlayerState::Search);
    EXPECT_FALSE(ai->repair);
    EXPECT_EQ(ai->currentMachine, nullptr);
    EXPECT_EQ(machine->repairPlayer, nullptr);
}

// Same machine, skill and clock as in the test above, where the hider does decode; here isDying is
// what holds it back, both for a direct StartRepair and over 4 s of its own decisions.
TEST(AiPlayer, ADownedHiderNeverDecodes) {
    Scene s(17);
    s.AddGameManager(true);
    Machine* machine = s.AddMachine("M0", {0, 0, 2}, {0, 0, 0.5f});
    AiPlayer* ai = s.AddHider("Ai0", {0, 0, 0}, false, AIPlayerType::Advanced);
    s.Run(1);
    s.sys->min = 5;
    ai->StartAI();
    ai->isDying = true;
    ai->StartRepair();  // nothing while down
    EXPECT_FALSE(ai->repair);
    s.Run(200);
    EXPECT_NE(ai->currentState, AiPlayerState::Repair);
    EXPECT_EQ(machine->repairPlayer, nullptr);
}

TEST(AiPlayer, PausedOrDeadItDecidesNothing) {
    Scene s;
    s.AddGameManager(true);
    s.AddMachine("M0", {10, 0, 10}, {10, 0, 9});
    AiPlayer* ai = s.AddHider("Ai0", {0, 0, 0}, true);
    s.Run(1);
    ai->StartAI();
    ai->isPause = true;
    ai->findEnemy = true;
    // findEnemy without a pause leads to a draw at once, so an unchanged generator after ten steps
    // shows that the pause stopped the decision.
    eng::Random before = s.app.random();
    s.Run(10);
    EXPECT_EQ(before.NextU32(), s.app.random().NextU32());  // no redraw while paused

    ai->isPause = false;
    // Death is final: neither a change of state nor a blow may have an effect, so the hider keeps
    // this state and its 3 points.
    ai->currentState = AiPlayerState::Death;
    ai->SetAIState(AiPlayerState::Search);
    ai->BeAttack();
    EXPECT_EQ(ai->currentState, AiPlayerState::Death);
    EXPECT_EQ(ai->hpValue, 3);
}

}  // namespace
