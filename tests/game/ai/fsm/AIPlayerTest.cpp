// The state-machine student: its transition table, how blows reach it (not in Search; the
// sixth kills it and takes it out of the match; a human hunter's blow once its sight locks the
// student), its disguise copies and its repairs.
#include <gtest/gtest.h>

#include <cmath>

#include "FsmScene.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/CharacterManager.h"

namespace {

using PS = PlayerStateID;
using PT = PlayerTransition;
using eng::Vec3;
using fsmtest::Scene;

TEST(AIPlayer, BuildsItsTableWithSearchCurrentWithoutEntry) {
    Scene s;
    AIPlayer* ai = s.AddStudent("S0", {0, 0, 0});
    eng::LogCapture logs;
    s.Run(1);
    ASSERT_TRUE(ai->fsm);
    EXPECT_EQ(ai->fsm->currentStateID, PS::Search);
    EXPECT_FALSE(logs.Contains("进入搜索状态"));

    const PS N = PS::NullState;
    const struct {
        PS from;
        PS noEnemy, seeEnemy, seeMachine, catchEnemy, beObject, death;
    } rows[] = {
        {PS::Search, PS::Search, PS::RunAway, PS::Repair, N, PS::Object, N},
        {PS::Repair, PS::Search, PS::RunAway, N, N, N, N},
        {PS::RunAway, PS::Search, N, N, PS::BeAttacked, PS::Object, N},
        {PS::BeAttacked, N, PS::RunAway, N, N, N, PS::Death},
        {PS::Object, PS::Search, PS::RunAway, N, PS::BeAttacked, N, N},
        {PS::Death, N, N, N, N, N, N},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(ToString(r.from));
        const PlayerFSMState& st = *ai->fsm->stateDic.at(r.from);
        EXPECT_EQ(st.GetOutputState(PT::NoEnemy), r.noEnemy);
        EXPECT_EQ(st.GetOutputState(PT::SeeEnemy), r.seeEnemy);
        EXPECT_EQ(st.GetOutputState(PT::SeeMachine), r.seeMachine);
        EXPECT_EQ(st.GetOutputState(PT::CatchEnemy), r.catchEnemy);
        EXPECT_EQ(st.GetOutputState(PT::BeObject), r.beObject);
        EXPECT_EQ(st.GetOutputState(PT::Death), r.death);
        EXPECT_EQ(st.GetOutputState(PT::SeeObject), N);
    }
}

TEST(AIPlayer, BlowIsNoticedInRepairRunAwayAndObjectButNotInSearch) {
    const struct {
        PS from;
        int frames;
        PS after;
    } rows[] = {
        {PS::Search, 1, PS::Search},
        {PS::Repair, 2, PS::BeAttacked},  // off to RunAway, which takes the blow next frame
        {PS::RunAway, 1, PS::BeAttacked},
        {PS::Object, 1, PS::BeAttacked},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(ToString(r.from));
        Scene s;
        s.AddEnemy({0, 0, 6});  // near enough to strike, looking the other way: no lock
        AIPlayer* ai = s.AddStudent("S0", {0, 0, 0});
        s.Run(1);
        if (r.from == PS::Repair) ai->fsm->PerformTransition(PT::SeeMachine);
        if (r.from == PS::RunAway) ai->fsm->PerformTransition(PT::SeeEnemy);
        if (r.from == PS::Object) ai->fsm->PerformTransition(PT::BeObject);
        ASSERT_EQ(ai->fsm->currentStateID, r.from);
        s.sys->startGame = true;
        ai->beAttack = true;
        s.Run(r.frames);
        EXPECT_EQ(ai->fsm->currentStateID, r.after);
        EXPECT_EQ(ai->lifeValue, r.after == PS::BeAttacked ? 4 : 5);
        EXPECT_EQ(ai->beAttack, r.after != PS::BeAttacked);
        if (r.from == PS::Search) {
            s.Run(100);
            EXPECT_EQ(ai->fsm->currentStateID, PS::Search);
            EXPECT_EQ(ai->lifeValue, 5);
        }
    }
}

// A sighting of the hunter is kept while the hunter is only out of the cone, and forgotten once
// it is beyond sight range (else a disguised student waits for it for ever).
TEST(AIPlayer, SightOfTheHunterIsKeptOutOfTheConeButNotOutOfRange) {
    const struct {
        const char* name;
        Vec3 hunterThen;
        bool seen;
    } rows[] = {
        {"behind it, in range", {0, 0, -6}, true},
        {"beyond sight range", {0, 0, 30}, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Scene s;
        Enemy* hunter = s.AddEnemy({0, 0, 6});
        AIPlayer* ai = s.AddStudent("S0", {0, 0, 0});
        s.Run(2);
        ASSERT_TRUE(ai->findEnemy);
        hunter->transform().SetPosition(r.hunterThen);
        s.Run(2);
        EXPECT_EQ(ai->findEnemy, r.seen);
    }
}

// Beside a human hunter the student sees the human's character as the hunter and watches the
// hunter's sight riding on it: locked and near, it leaves Search and takes the blow; without
// that sight it stays in Search unhurt.
TEST(AIPlayer, HumanHuntersBlowIsFeltOnceItsSightLocksTheStudent) {
    for (bool sight : {true, false}) {
        SCOPED_TRACE(sight ? "with the sight" : "without it");
        Scene s;
        s.AddGameManager(false);
        CharacterManager* human = s.AddHuman({0, 0, 0});
        if (sight) human->gameObject()->AddComponent<Enemy>()->spotsOnly = true;
        human->gameObject()->SetTag("Player");  // the human's character keeps its own tag
        AIPlayer* ai = s.AddStudent("S0", {0, 0, 2}, AIPlayerType::Low);
        ai->transform().SetRotation(eng::Quat::Euler(0, 180, 0));  // facing the human
        s.Run(2);
        ASSERT_EQ(ai->enemyTran, &human->transform());
        EXPECT_TRUE(ai->findEnemy) << "its body is the hunter the student sees";
        EXPECT_FALSE(ai->isCollider);
        s.sys->startGame = true;
        s.Run(2);
        ai->beAttack = true;  // the weapon's blow
        s.Run(3);
        if (sight) {
            EXPECT_EQ(ai->fsm->currentStateID, PS::BeAttacked);
            EXPECT_EQ(ai->lifeValue, 4);
        } else {
            EXPECT_EQ(ai->fsm->currentStateID, PS::Search);
            EXPECT_EQ(ai->lifeValue, 5);
        }
    }
}

TEST(AIPlayer, SixthBlowKillsAndTakesItOutOfTheMatch) {
    for (bool humanHides : {true, false}) {
        SCOPED_TRACE(humanHides ? "beside a human hider" : "beside a human hunter");
        Scene s;
        s.AddFloor();
        s.AddGameManager(humanHides);
        AIPlayer* other = s.AddStudent("S1", {5, 0, 0});
        AIPlayer* ai = s.AddStudent("S0", {0, 0, 0}, AIPlayerType::Advanced, true);
        s.Run(2);
        eng::Trace::CaptureInMemory(true);
        eng::Trace::ClearCaptured();
        // Each blow is noticed in the disguise: Object -> BeAttacked, then back to Object.
        for (int blow = 1; blow <= 6; ++blow) {
            SCOPED_TRACE(blow);
            ai->fsm->PerformTransition(ai->currentStateID == PS::BeAttacked ? PT::SeeEnemy
                                                                            : PT::BeObject);
            if (ai->currentStateID == PS::RunAway) ai->fsm->PerformTransition(PT::BeObject);
            ASSERT_EQ(ai->currentStateID, PS::Object);
            ai->beAttack = true;
            ai->fsm->Update(ai->gameObject());
            ASSERT_EQ(ai->currentStateID, PS::BeAttacked);
            EXPECT_FALSE(ai->beAttack);
            EXPECT_EQ(ai->lifeValue, std::max(0, 5 - blow));
            EXPECT_EQ(ai->death, blow == 6);
        }
        ai->fsm->Update(ai->gameObject());
        EXPECT_EQ(ai->currentStateID, PS::Death);
        EXPECT_TRUE(ai->gameObject()->CompareTag("Untagged"));
        EXPECT_TRUE(ai->agent->isStopped());
        ASSERT_EQ(s.sys->aiPlayers.size(), 1u);
        EXPECT_EQ(s.sys->aiPlayers[0], &other->transform());
        EXPECT_EQ(aitest::TraceCount("\"knocked_down\",\"who\":\"S0\""), 1);
        EXPECT_EQ(aitest::TraceCount("\"eliminated\""), humanHides ? 0 : 1);
        EXPECT_EQ(s.sys->aiDeathNum, humanHides ? 0 : 1);
        // Death is final: no physics-step detection, no further transition.
        ai->fsm->PerformTransition(PT::NoEnemy);
        EXPECT_EQ(ai->currentStateID, PS::Death);
    }
}

TEST(AIPlayer, DisguiseCopiesTheFirstObjectAndReplacesAnOlderCopy) {
    Scene s;
    AIPlayer* ai = s.AddStudent("S0", {0, 0, 0});
    s.app.BeginBuild();
    for (float x : {2.0f, 3.0f}) {
        eng::GameObject* box = s.app.CreateObject(x < 2.5f ? "Near" : "Far");
        box->SetLayer(eng::LayerMask::NameToLayer("Object"));
        box->transform().SetPosition({x, 0.5f, 0});
        box->AddComponent<eng::BoxCollider>();
    }
    s.app.EndBuild();
    s.Run(2);
    ASSERT_TRUE(ai->findObject);
    ai->BecomeObject();
    ai->BecomeObject();
    s.Run(1);  // destroyed objects go at the end of the frame
    ASSERT_EQ(ai->transform().childCount(), 2);
    eng::GameObject* copy = ai->transform().GetChild(1)->gameObject();
    EXPECT_EQ(copy->name().rfind(ai->colliders[0]->gameObject()->name(), 0), 0u);
    EXPECT_TRUE(copy->CompareTag("Player"));
    EXPECT_EQ(copy->layer(), eng::LayerMask::NameToLayer("Player"));
    EXPECT_TRUE(ai->isObject);
    EXPECT_FALSE(ai->body->activeSelf());

    ai->ReturnToAdultForm();
    s.Run(1);
    EXPECT_EQ(ai->transform().childCount(), 1);
    EXPECT_FALSE(ai->isObject);
    EXPECT_TRUE(ai->body->activeSelf());
}

TEST(AIPlayer, RepairStartsTheMachineItAlreadyStandsAt) {
    // The student's trigger meets the machine before it decides to decode it; deciding to
    // decode must still start that machine.
    Scene s;
    s.AddFloor();
    Machine* m = s.AddMachine("M0", {0, 0, 0.8f}, {0, 0, 0.8f});
    s.app.BeginBuild();
    m->gameObject()->AddComponent<eng::BoxCollider>()->SetSize({1.4f, 1.2f, 0.6f});
    s.app.EndBuild();
    s.AddEnemy({25, 0, 25});  // far off: no reason to abandon the repair
    AIPlayer* ai = s.AddStudent("S0", {0, 0, 0});
    s.app.BeginBuild();
    auto* reach = ai->gameObject()->AddComponent<eng::SphereCollider>();
    reach->SetRadius(1.2f);
    reach->SetTrigger(true);
    ai->gameObject()->AddComponent<eng::Rigidbody>();
    s.app.EndBuild();
    s.Run(3);
    ai->index = 0;
    s.sys->startGame = true;
    s.Run(2);
    EXPECT_EQ(ai->currentStateID, PS::Repair);
    EXPECT_EQ(m->repairPlayer, ai->gameObject());
    EXPECT_TRUE(m->isStart);

    // Once decoded, the student leaves it and does not sit down at it again.
    m->repairTimer = m->repairTime + 1.0f;
    s.Run(3);
    EXPECT_TRUE(m->RepairComplete);
    EXPECT_EQ(ai->currentStateID, PS::Search);
    s.Run(30);
    EXPECT_NE(ai->currentStateID, PS::Repair);
}

}  // namespace
