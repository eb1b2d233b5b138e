// The AI hunter: its state rules, its sight, its timed re-checks and the danger warning.
#include <gtest/gtest.h>

#include <vector>

#include "AiTestScene.h"
#include "engine/core/Log.h"

namespace {

using aitest::Scene;

const char* Name(EnemyAIState s) {
    return ToString(s);
}

TEST(EnemyAI, RepairAlarmTurnsEveryRequestIntoChaseRepairButNeverLeavesEnd) {
    Scene s;
    EnemyAI* hunter = s.AddHunter({10, 0, 10});
    s.Run(1);
    for (EnemyAIState requested :
         {EnemyAIState::Idel, EnemyAIState::Attack, EnemyAIState::Patrol, EnemyAIState::Observe,
          EnemyAIState::Chase, EnemyAIState::ChaseRepair}) {
        SCOPED_TRACE(Name(requested));
        hunter->currentState = EnemyAIState::Patrol;
        hunter->hasPlayerInRepair = true;
        hunter->agent->SetIsStopped(true);
        hunter->SetEnemyState(requested);
        EXPECT_EQ(hunter->currentState, EnemyAIState::ChaseRepair);
        EXPECT_EQ(hunter->lastState, EnemyAIState::Patrol);
        EXPECT_FALSE(hunter->agent->isStopped());
        EXPECT_FLOAT_EQ(hunter->agent->speed, hunter->chaseSpeed);
    }
    hunter->currentState = EnemyAIState::End;
    hunter->SetEnemyState(EnemyAIState::Patrol);
    EXPECT_EQ(hunter->currentState, EnemyAIState::End);
}

TEST(EnemyAI, ReadyToPatrolUnderTheAlarmOverwritesTheRepairerDestination) {
    Scene s;
    s.AddFloor();
    s.sys->pathList = {s.AddPoint("P0", {0, 0, 5}), s.AddPoint("P1", {0, 0, 10})};
    EnemyAI* hunter = s.AddHunter({0, 0, 0});
    AiPlayer* repairer = s.AddHider("Ai0", {-15, 0, -15});
    s.Run(2);
    hunter->InitEnemy();
    repairer->repair = true;
    hunter->hasPlayerInRepair = true;

    s.Run(99);  // 1.98 s after InitEnemy: running to the repairer
    EXPECT_EQ(hunter->currentState, EnemyAIState::ChaseRepair);
    EXPECT_EQ(hunter->lockedPlayer, &repairer->transform());
    EXPECT_NEAR(hunter->agent->destination().x, -15.0f, 0.3f);
    EXPECT_NEAR(hunter->agent->destination().z, -15.0f, 0.3f);

    s.Run(1);  // 2 s: the look-around ends and asks for Patrol
    EXPECT_EQ(hunter->currentState, EnemyAIState::ChaseRepair);
    EXPECT_NEAR(hunter->agent->destination().x, 0.0f, 0.3f);
    EXPECT_NEAR(hunter->agent->destination().z, 5.0f, 0.3f);
}

TEST(EnemyAI, AttackStartsBelowAttackDisAndGoesOnBelowTwo) {
    struct Row {
        EnemyAIState from;
        float distance;
        EnemyAIState expected;
    };
    const Row rows[] = {
        {EnemyAIState::Chase, 1.4f, EnemyAIState::Attack},
        {EnemyAIState::Chase, 1.6f, EnemyAIState::Chase},
        {EnemyAIState::Attack, 1.9f, EnemyAIState::Attack},
        {EnemyAIState::Attack, 2.1f, EnemyAIState::Chase},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << Name(row.from) << " at " << row.distance);
        Scene s;
        EnemyAI* hunter = s.AddHunter({0, 0, 0});
        eng::Transform* target = s.AddPoint("Target", {0, 0, row.distance});
        s.Run(1);
        hunter->lockedPlayer = target;
        hunter->SetEnemyState(row.from);
        s.Run(1);
        EXPECT_EQ(hunter->currentState, row.expected);
        // Entering Attack stops the hunter; the swing itself starts in Attack's own frames.
        if (row.expected == EnemyAIState::Attack) {
            EXPECT_TRUE(hunter->agent->isStopped());
        }
        if (row.from == EnemyAIState::Attack && row.expected == EnemyAIState::Attack) {
            EXPECT_TRUE(hunter->animator->IsInState("Attack"));
        }
    }
}

TEST(EnemyAI, EachSwingsBlowHoldsTheNextForAtkCD) {
    Scene s;
    EnemyAI* hunter = s.AddHunter({0, 0, 0});
    auto controller = aitest::CharacterController();
    controller->AddEvent("Attack", 0.5f, "AttackEvent");  // the blow, half-way into a 1 s swing
    hunter->animator->controller = controller;
    eng::Transform* target = s.AddPoint("Target", {0, 0, 1.0f});
    s.Run(1);
    hunter->lockedPlayer = target;
    hunter->SetEnemyState(EnemyAIState::Attack);
    int frame = 0;
    while (hunter->canAtk && frame < 40) {  // the first blow, half a second into the swing
        s.app.Step(0.02);
        ++frame;
    }
    EXPECT_NEAR(frame, 25, 1);
    s.Run(74);  // 1.48 s later
    EXPECT_FALSE(hunter->canAtk);
    s.Run(1);  // 1.5 s
    EXPECT_TRUE(hunter->canAtk);

    // Standing at a target that does not move, the hunter swings again once the cool-down
    // is over: blows at 0.5 s, 2.5 s, 4.5 s, 6.5 s and 8.5 s of ten seconds.
    eng::LogCapture log(eng::LogLevel::Info);
    s.Run(400);
    int blows = 0;
    for (const auto& line : log.Lines()) blows += line.text == "AttackEvent";
    EXPECT_EQ(blows, 4);
    EXPECT_EQ(hunter->currentState, EnemyAIState::Attack);
}

TEST(EnemyAI, InAttackTurnsATenthOfTheWayTowardsTheTarget) {
    Scene s;
    EnemyAI* hunter = s.AddHunter({0, 0, 0});
    eng::Transform* target = s.AddPoint("Target", {1.0f, 0, 0});  // 90 degrees to the right
    s.Run(1);
    hunter->lockedPlayer = target;
    hunter->SetEnemyState(EnemyAIState::Attack);
    s.Run(1);
    EXPECT_NEAR(hunter->transform().rotation().Yaw(), 9.0f, 0.2f);
}

TEST(EnemyAI, ObserveWithoutLockLastsExactlyPatrolCD) {
    Scene s;
    s.sys->pathList = {s.AddPoint("P0", {0, 0, 5}), s.AddPoint("P1", {0, 0, 10})};
    EnemyAI* hunter = s.AddHunter({0, 0, 0});
    s.Run(1);
    hunter->InitEnemy();
    EXPECT_EQ(hunter->currentState, EnemyAIState::Observe);
    EXPECT_EQ(hunter->lastState, EnemyAIState::Observe);
    EXPECT_TRUE(hunter->animator->IsInState("IdleLookAround"));
    EXPECT_FLOAT_EQ(hunter->agent->speed, 0.0f);
    s.Run(99);  // 1.98 s
    EXPECT_EQ(hunter->currentState, EnemyAIState::Observe);
    s.Run(1);  // 2.00 s
    EXPECT_EQ(hunter->currentState, EnemyAIState::Patrol);
    EXPECT_FLOAT_EQ(hunter->agent->speed, hunter->patrolSpeed);
}

TEST(EnemyAI, IdelBeforeInitEnemyStandsStillButWarnsTheHumanHider) {
    Scene s;
    s.sys->dangerousView = s.app.CreateObject("DangerView");
    s.sys->dangerousView->SetActive(false);
    EnemyAI* hunter = s.AddHunter({0, 0, 0});
    eng::GameObject* player = s.app.CreateObject("PlayerArmature");
    s.sys->player = player;
    player->transform().SetPosition({0, 0, 3});
    s.Run(1);
    EXPECT_EQ(hunter->currentState, EnemyAIState::Idel);
    EXPECT_TRUE(s.sys->dangerousView->activeSelf());
    EXPECT_TRUE(hunter->isAroundPlayer);

    player->transform().SetPosition({0, 0, 8});
    s.Run(1);
    EXPECT_FALSE(hunter->isAroundPlayer);
    s.Run(49);  // 0.98 s after leaving: the warning lingers
    EXPECT_TRUE(s.sys->dangerousView->activeSelf());
    s.Run(1);  // 1 s
    EXPECT_FALSE(s.sys->dangerousView->activeSelf());
    EXPECT_EQ(hunter->currentState, EnemyAIState::Idel);
    EXPECT_FLOAT_EQ(hunter->transform().position().z, 0.0f);
}

TEST(EnemyAI, SeesInItsConeAndCloseBehindItsBack) {
    struct Row {
        eng::Vec3 hider;  // the hunter stands at the origin facing +Z
        bool seen;
    };
    const Row rows[] = {
        {{0, 0, 5}, true},      // straight ahead
        {{0, 0, 7}, false},     // beyond trackDis
        {{0, 0, -2.5f}, true},  // behind, inside warnDis
        {{0, 0, -5}, false},    // behind, outside warnDis
        {{4, 0, 1.2f}, false},  // 73 degrees off, outside warnDis
        {{3, 0, 3.5f}, true},   // 41 degrees off
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.hider.x << "," << row.hider.z);
        Scene s;
        EnemyAI* hunter = s.AddHunter({0, 0, 0});
        AiPlayer* hider = s.AddHider("Ai0", row.hider);
        s.Run(1);
        eng::Transform* got = hunter->GetClosestPlayer();
        EXPECT_EQ(got, row.seen ? &hider->transform() : nullptr);
        EXPECT_EQ(hunter->lockedPlayer, got);
    }
}

TEST(EnemyAI, DisguisedHumanIsLockedOnOneRollInTwoWhileLockTimerIsLow) {
    Scene s(7);
    EnemyAI* hunter = s.AddHunter({0, 0, 0});
    CharacterManager* human = s.AddHuman({0, 0, 2});
    eng::Transform* previous = s.AddPoint("Previous", {20, 0, 20});
    s.Run(1);
    eng::Transform* humanT = &human->transform();

    for (bool invisible : {false, true}) {
        human->isProp = !invisible;
        human->isInvisible = invisible;
        int locks = 0;
        const int rolls = 400;
        for (int i = 0; i < rolls; ++i) {
            hunter->lockedPlayer = previous;
            hunter->lockTimer = 0.05f;
            eng::Random script = s.app.random();  // the same draw the hunter is about to make
            const bool lockExpected = script.Range(0, 10) >= 5;
            eng::Transform* got = hunter->GetClosestPlayer();
            if (lockExpected) {
                ++locks;
                ASSERT_EQ(got, humanT);
                ASSERT_EQ(hunter->lockedPlayer, humanT);
                ASSERT_FLOAT_EQ(hunter->lockTimer, hunter->lockTime);
            } else {
                ASSERT_EQ(got, nullptr);
                ASSERT_EQ(hunter->lockedPlayer, nullptr);  // a lost roll drops the old lock
            }
        }
        EXPECT_GT(locks, rolls * 4 / 10);
        EXPECT_LT(locks, rolls * 6 / 10);
    }

    // While a won lock holds, sightings return none, keep the lock and roll nothing.
    hunter->lockedPlayer = previous;
    hunter->lockTimer = 0.1f;
    eng::Random before = s.app.random();
    EXPECT_EQ(hunter->GetClosestPlayer(), nullptr);
    EXPECT_EQ(hunter->lockedPlayer, previous);
    EXPECT_EQ(before.NextU32(), s.app.random().NextU32());

    // A plainly visible human is locked at once, and a knocked-down one is not.
    human->isProp = human->isInvisible = false;
    EXPECT_EQ(hunter->GetClosestPlayer(), humanT);
    human->death = true;
    hunter->lockedPlayer = previous;
    EXPECT_EQ(hunter->GetClosestPlayer(), nullptr);
    EXPECT_EQ(hunter->lockedPlayer, previous);
}

TEST(EnemyAI, DownAiHiderFirstInTheQueryEndsTheSearch) {
    Scene s;
    EnemyAI* hunter = s.AddHunter({0, 0, 0});
    AiPlayer* down = s.AddHider("Ai0", {0, 0, 2});    // created first: first in the query
    CharacterManager* human = s.AddHuman({0, 0, 4});  // in plain view behind it
    s.Run(1);
    down->isDying = true;
    EXPECT_EQ(hunter->GetClosestPlayer(), nullptr);
    EXPECT_EQ(hunter->lockedPlayer, nullptr);

    down->isDying = false;
    EXPECT_EQ(hunter->GetClosestPlayer(), &down->transform());
    (void)human;
}

TEST(EnemyAI, PatrolRunsToTheLastPointAndBack) {
    Scene s;
    s.AddFloor();
    s.sys->pathList = {s.AddPoint("P0", {0, 0, 3}), s.AddPoint("P1", {0, 0, 6}),
                       s.AddPoint("P2", {0, 0, 9})};
    EnemyAI* hunter = s.AddHunter({0, 0, 0});
    hunter->patrolCD = 0.2f;
    s.Run(2);
    hunter->InitEnemy();
    std::vector<int> legs;
    EnemyAIState before = hunter->currentState;
    for (int frame = 0; frame < 3000 && legs.size() < 6; ++frame) {
        s.app.Step(0.02);
        if (hunter->currentState == EnemyAIState::Patrol && before != EnemyAIState::Patrol) {
            legs.push_back(hunter->patrolStep);
        }
        before = hunter->currentState;
    }
    EXPECT_EQ(legs, (std::vector<int>{0, 1, 2, 1, 0, 1}));
    // The sixth leg begins where the fifth ended: at the first point.
    EXPECT_LT(eng::Distance(hunter->transform().position(), {0, 0, 3}), 0.5f);
}

TEST(EnemyAI, ChaseIsReviewedAfterThreeSeconds) {
    struct Row {
        float distance;
        EnemyAIState expected;
    };
    for (const Row& row : {Row{1.8f, EnemyAIState::Chase}, Row{2.5f, EnemyAIState::Patrol}}) {
        SCOPED_TRACE(row.distance);
        Scene s;
        EnemyAI* hunter = s.AddHunter({0, 0, 0});
        eng::Transform* target = s.AddPoint("Target", {0, 0, row.distance});
        s.Run(1);
        hunter->lockedPlayer = target;
        hunter->SetEnemyState(EnemyAIState::Chase);
        EXPECT_TRUE(hunter->isAttackState);
        s.Run(149);  // 2.98 s
        EXPECT_EQ(hunter->currentState, EnemyAIState::Chase);
        s.Run(1);  // 3 s
        EXPECT_EQ(hunter->currentState, row.expected);
        EXPECT_EQ(hunter->lastState, EnemyAIState::Chase);
        // A chase that goes on is reviewed again 3 s later.
        EXPECT_EQ(hunter->isAttackState, row.expected == EnemyAIState::Chase);
        EXPECT_EQ(hunter->lockedPlayer, target);  // the lock stays either way
    }
}

TEST(EnemyAI, RepairChaseIsReleasedAfterEightSeconds) {
    Scene s;
    EnemyAI* hunter = s.AddHunter({10, 0, 10});
    AiPlayer* first = s.AddHider("Ai0", {-10, 0, 10});
    AiPlayer* second = s.AddHider("Ai1", {-10, 0, -10});
    s.Run(1);
    // Only the first AI hider is ever chosen as the repairer: the second one's repair sends
    // the hunter off without a target or a destination.
    second->repair = true;
    hunter->hasPlayerInRepair = true;
    hunter->SetEnemyState(EnemyAIState::Patrol);
    EXPECT_EQ(hunter->currentState, EnemyAIState::ChaseRepair);
    EXPECT_EQ(hunter->lockedPlayer, nullptr);
    s.Run(399);  // 7.98 s
    EXPECT_EQ(hunter->currentState, EnemyAIState::ChaseRepair);
    EXPECT_TRUE(hunter->hasPlayerInRepair);
    s.Run(1);  // 8 s
    EXPECT_EQ(hunter->currentState, EnemyAIState::Patrol);
    EXPECT_FALSE(hunter->hasPlayerInRepair);

    // The first one repairing is locked and its spot remembered.
    first->repair = true;
    hunter->hasPlayerInRepair = true;
    hunter->SetEnemyState(EnemyAIState::Observe);
    EXPECT_EQ(hunter->lockedPlayer, &first->transform());
    EXPECT_EQ(hunter->tempChasePos, first->transform().position());
}

TEST(EnemyAI, RepairChaseEndsAtTheRepairSpotOrInRange) {
    Scene s;
    EnemyAI* hunter = s.AddHunter({0, 0, 0});
    AiPlayer* first = s.AddHider("Ai0", {0, 0, 1.0f});
    s.Run(1);

    // The repairer is in reach: the alarm is answered with an attack.
    first->repair = true;
    hunter->hasPlayerInRepair = true;
    hunter->SetEnemyState(EnemyAIState::Patrol);
    s.Run(1);
    EXPECT_FALSE(hunter->hasPlayerInRepair);
    EXPECT_EQ(hunter->currentState, EnemyAIState::Attack);

    // Nobody there any more, but the spot is reached: back to the round.
    first->repair = false;
    hunter->lockedPlayer = nullptr;
    hunter->hasPlayerInRepair = true;
    hunter->SetEnemyState(EnemyAIState::Patrol);
    hunter->tempChasePos = {0, 0, 1.0f};
    s.Run(1);
    EXPECT_FALSE(hunter->hasPlayerInRepair);
    EXPECT_EQ(hunter->currentState, EnemyAIState::Patrol);
}

TEST(EnemyAI, AHiderDecodingDrawsTheHunterWhichRunsThereAndSwingsAgainAndAgain) {
    Scene s(21);
    s.AddFloor();
    s.AddGameManager(true);
    s.sys->pathList = {s.AddPoint("P0", {-10, 0, 20}), s.AddPoint("P1", {-10, 0, -20})};
    s.AddMachine("M0", {10, 0, 0}, {9, 0, 0});
    AiPlayer* hider = s.AddHider("Ai0", {8.5f, 0, 0}, true, AIPlayerType::Advanced);
    EnemyAI* hunter = s.AddHunter({-10, 0, 0});
    auto controller = aitest::CharacterController();
    controller->AddEvent("Attack", 0.5f, "AttackEvent");
    hunter->animator->controller = controller;
    s.Run(2);
    s.sys->min = 5;
    // The hiders start once the hunter walks its round, as in a match (the count-down runs
    // 3 s, the first look-around 2 s).
    hunter->InitEnemy();
    s.Run(100);
    ASSERT_EQ(hunter->currentState, EnemyAIState::Patrol);
    hider->StartAI();
    for (int frame = 0; frame < 300 && hider->currentState != AiPlayerState::Repair; ++frame) {
        s.app.Step(0.02);
    }
    ASSERT_EQ(hider->currentState, AiPlayerState::Repair);
    s.Run(1);
    EXPECT_EQ(hunter->currentState, EnemyAIState::ChaseRepair);
    EXPECT_EQ(hunter->lockedPlayer, &hider->transform());

    eng::LogCapture log(eng::LogLevel::Info);
    for (int frame = 0; frame < 400 && hunter->currentState != EnemyAIState::Attack; ++frame) {
        s.app.Step(0.02);
    }
    ASSERT_EQ(hunter->currentState, EnemyAIState::Attack);  // arrived within 8 s
    EXPECT_FALSE(hunter->hasPlayerInRepair);
    s.Run(300);  // 6 s at the repairer, who keeps decoding
    int blows = 0;
    for (const auto& line : log.Lines()) blows += line.text == "AttackEvent";
    EXPECT_GE(blows, 3);  // one swing per atkCD or so, not a single frozen one
    EXPECT_LT(eng::Distance(hunter->transform().position(), hider->transform().position()),
              hunter->attackDis + EnemyAI::kAttackKeepMargin);
}

TEST(EnemyAI, FlashStunsForFourSeconds) {
    Scene s;
    EnemyAI* hunter = s.AddHunter({0, 0, 0});
    s.Run(1);
    hunter->animator->SetBool("isDazzy", true);
    hunter->Dazzy();
    EXPECT_TRUE(hunter->agent->isStopped());
    EXPECT_TRUE(hunter->animator->IsInState("Dazzy"));
    s.Run(199);  // 3.98 s
    EXPECT_TRUE(hunter->agent->isStopped());
    s.Run(1);  // 4 s
    EXPECT_FALSE(hunter->agent->isStopped());
    EXPECT_FALSE(hunter->animator->GetBool("isDazzy"));
}

}  // namespace
