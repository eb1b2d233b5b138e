// The two state machines: how they take states and transitions, refuse misuse with their fixed
// log messages, and perform a transition (exit, switch, entry, then the owner's copy of the id).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FsmScene.h"
#include "engine/core/Log.h"

namespace {

using eng::LogLevel;
using PS = PlayerStateID;
using PT = PlayerTransition;

// A hider state that records its actions, the owner's id seen on entry, and may transition
// from its Act.
struct Probe : PlayerFSMState {
    // The id is set while the probe is built because the machine files each state under its
    // stateID in stateDic when AddState takes it.
    Probe(PlayerFSMSystem* fsm, PS id, std::vector<std::string>* log)
        : PlayerFSMState(fsm), log_(log) {
        stateID = id;
    }
    void DoBeforeEnter() override {
        log_->push_back(std::string("enter ") + ToString(stateID));
        // Machine's owner defaults to null, so a probe in an ownerless machine leaves
        // ownerIdOnEntry at NullState.
        if (Owner()) ownerIdOnEntry = Owner()->currentStateID;
    }
    void DoAfterLeave() override { log_->push_back(std::string("leave ") + ToString(stateID)); }
    // The act is logged before the transition runs, so the leave and enter lines it causes come
    // after it in the log. The transition happens in the middle of the machine's Update, before
    // Reason.
    void Act(eng::GameObject*) override {
        log_->push_back(std::string("act ") + ToString(stateID));
        if (actTransition != PT::NullTransition) playerFSMSystem->PerformTransition(actTransition);
    }
    void Reason(eng::GameObject*) override {
        log_->push_back(std::string("reason ") + ToString(stateID));
    }
    PT actTransition = PT::NullTransition;
    PS ownerIdOnEntry = PS::NullState;
    // Borrowed from the Machine and shared by its probes, so one list shows the order of calls
    // across states.
    std::vector<std::string>* log_;
};

// A state machine together with the log its probes write to. The probes hold the addresses of both
// members, so a Machine must stay where it was built. Inside this unnamed namespace the name hides
// the game's own Machine.
struct Machine {
    explicit Machine(AIPlayer* owner = nullptr) : fsm(owner) {}
    // The raw pointer is taken before ownership moves to the machine. It is good only if the state
    // was accepted: a probe refused as a duplicate does not outlive the call, so its result must
    // not be used.
    Probe* Add(PS id) {
        auto p = std::make_unique<Probe>(&fsm, id, &log);
        Probe* raw = p.get();
        fsm.AddState(std::move(p));
        return raw;
    }
    PlayerFSMSystem fsm;
    // Declared after fsm and so destroyed before it: a probe may write here from its actions but
    // not from a destructor.
    std::vector<std::string> log;
};

TEST(StateMachine, TransitionTableRefusesNullsAndDuplicatesWithTheirMessages) {
    Machine m;
    Probe* search = m.Add(PS::Search);
    eng::LogCapture logs;
    search->AddTransition(PT::NullTransition, PS::Repair);
    search->AddTransition(PT::SeeMachine, PS::NullState);
    search->AddTransition(PT::SeeMachine, PS::Repair);
    search->AddTransition(PT::SeeMachine, PS::RunAway);
    search->DeleteTransition(PT::NullTransition);
    search->DeleteTransition(PT::SeeEnemy);

    EXPECT_TRUE(logs.Contains("不允许NullTransition", LogLevel::Error));
    EXPECT_TRUE(logs.Contains("不允许NullStateID", LogLevel::Error));
    EXPECT_TRUE(logs.Contains("添加转换条件的时候SeeMachine已经存在于transitionStateDic中",
                              LogLevel::Error));
    EXPECT_TRUE(
        logs.Contains("删除转换条件的时候SeeEnemy不存在于transitionStateDic中", LogLevel::Error));
    // One error for each refused call: two adds with a null, the second SeeMachine, and two
    // deletes. The first SeeMachine add is the only call that logs none.
    EXPECT_EQ(logs.Count(LogLevel::Error), 5);
    // The first target stays; the refused entries were never stored.
    EXPECT_EQ(search->GetOutputState(PT::SeeMachine), PS::Repair);
    EXPECT_EQ(search->transitionStateDic.size(), 1u);
    search->DeleteTransition(PT::SeeMachine);
    // A transition without an entry answers NullState, whether it was deleted or never added.
    EXPECT_EQ(search->GetOutputState(PT::SeeMachine), PS::NullState);
}

TEST(StateMachine, FirstStateIsCurrentWithoutEntryAndDuplicatesAreRefused) {
    Machine m;
    eng::LogCapture logs;
    Probe* first = m.Add(PS::Search);
    EXPECT_EQ(m.fsm.currentState, first);
    EXPECT_EQ(m.fsm.currentStateID, PS::Search);
    EXPECT_TRUE(m.log.empty());  // no entry action for the first state

    m.fsm.AddState(nullptr);
    EXPECT_TRUE(logs.Contains("FSMState不能为空", LogLevel::Error));
    m.Add(PS::Search);
    EXPECT_TRUE(logs.Contains("状态Search已经存在，无法重复添加", LogLevel::Error));
    // Compared by address, since both probes carry the id Search and only the pointer tells the
    // kept one from the refused one.
    EXPECT_EQ(m.fsm.stateDic.at(PS::Search).get(), first);

    m.fsm.DeleteState(PS::NullState);
    EXPECT_TRUE(logs.Contains("无法删除空状态", LogLevel::Error));
    m.fsm.DeleteState(PS::Repair);
    EXPECT_TRUE(logs.Contains("无法删除不存在的状态", LogLevel::Error));
    EXPECT_EQ(logs.Count(LogLevel::Error), 4);
}

// Three refusals: a null transition, one missing from the current state's table, and one whose
// target state the machine does not hold. Only the second is a warning; the others are errors.
TEST(StateMachine, RefusedTransitionsLogAndChangeNothing) {
    Machine m;
    Probe* search = m.Add(PS::Search);
    search->AddTransition(PT::SeeMachine, PS::Repair);  // Repair is never added
    eng::LogCapture logs;

    m.fsm.PerformTransition(PT::NullTransition);
    EXPECT_TRUE(logs.Contains("无法执行空的转换条件", LogLevel::Error));
    m.fsm.PerformTransition(PT::CatchEnemy);
    EXPECT_TRUE(
        logs.Contains("当前状态Search无法根据转换条件CatchEnemy发生转换", LogLevel::Warning));
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1);
    m.fsm.PerformTransition(PT::SeeMachine);
    EXPECT_TRUE(logs.Contains("在状态机里面不存在状态Repair,无法进行状态转换", LogLevel::Error));

    EXPECT_EQ(m.fsm.currentState, search);
    EXPECT_EQ(m.fsm.currentStateID, PS::Search);
    // The SeeMachine case does find a target in the table, so an empty log shows that the target
    // is looked up before the current state is left. Otherwise "leave Search" would be here.
    EXPECT_TRUE(m.log.empty());
}

TEST(StateMachine, TransitionLeavesEntersThenWritesTheOwnersCopy) {
    aitest::Scene s;
    AIPlayer* owner = s.app.CreateObject("Student")->AddComponent<AIPlayer>();
    // Set by hand to a value other than NullState, so the check of ownerIdOnEntry below can tell a
    // copy read on entry from a field never written.
    owner->currentStateID = PS::Search;
    Machine m(owner);
    Probe* search = m.Add(PS::Search);
    Probe* runAway = m.Add(PS::RunAway);
    search->AddTransition(PT::SeeEnemy, PS::RunAway);
    runAway->AddTransition(PT::NoEnemy, PS::Search);
    runAway->AddTransition(PT::SeeEnemy, PS::RunAway);  // to itself

    m.fsm.PerformTransition(PT::SeeEnemy);
    EXPECT_EQ((std::vector<std::string>{"leave Search", "enter RunAway"}), m.log);
    EXPECT_EQ(runAway->ownerIdOnEntry, PS::Search);  // the copy still showed the old state
    EXPECT_EQ(owner->currentStateID, PS::RunAway);
    EXPECT_EQ(m.fsm.currentStateID, PS::RunAway);

    // A transition to the current state runs its exit and entry again.
    m.log.clear();
    m.fsm.PerformTransition(PT::SeeEnemy);
    EXPECT_EQ((std::vector<std::string>{"leave RunAway", "enter RunAway"}), m.log);

    // A transition in Act makes Reason run on the new state.
    m.log.clear();
    runAway->actTransition = PT::NoEnemy;
    // The probes ignore the object passed in, so null will do. Update has to fetch the current
    // state afresh after Act; holding on to the old one would end the log with "reason RunAway".
    m.fsm.Update(nullptr);
    EXPECT_EQ(
        (std::vector<std::string>{"act RunAway", "leave RunAway", "enter Search", "reason Search"}),
        m.log);
    EXPECT_EQ(owner->currentStateID, PS::Search);
}

TEST(StateMachine, DeletingTheCurrentStateKeepsItCurrentAndAlive) {
    Machine m;
    Probe* search = m.Add(PS::Search);
    m.Add(PS::Repair);
    // Added before the deletion: the transition out of the deleted state below still goes through
    // this state's own table, and only its target, Repair, has to be in the machine.
    search->AddTransition(PT::SeeMachine, PS::Repair);
    m.fsm.DeleteState(PS::Search);
    EXPECT_EQ(m.fsm.currentState, search);
    m.fsm.Update(nullptr);  // still runs, nothing freed
    m.fsm.PerformTransition(PT::SeeMachine);
    EXPECT_EQ(m.fsm.currentStateID, PS::Repair);
    EXPECT_EQ(
        (std::vector<std::string>{"act Search", "reason Search", "leave Search", "enter Repair"}),
        m.log);
}

TEST(StateMachine, HunterMachineUsesTheSameMessagesWithItsNames) {
    // A hunter state with empty actions, so the messages checked come from the tables and the
    // machine alone.
    struct Still : EnemyFSMState {
        Still(EnemyFSMSystem* fsm, EnemyStateID id) : EnemyFSMState(fsm) { stateID = id; }
        void Act(eng::GameObject*) override {}
        void Reason(eng::GameObject*) override {}
    };
    aitest::Scene s;
    Enemy* owner = s.app.CreateObject("Enemy")->AddComponent<Enemy>();
    EnemyFSMSystem fsm(owner);
    auto patrol = std::make_unique<Still>(&fsm, EnemyStateID::Patrol);
    patrol->AddTransition(EnemyTransition::SeePlayer, EnemyStateID::Chase);
    eng::LogCapture logs;
    patrol->AddTransition(EnemyTransition::SeePlayer, EnemyStateID::Observe);
    // The pointer is empty after this move, so the table has to be filled before it.
    fsm.AddState(std::move(patrol));
    fsm.AddState(std::make_unique<Still>(&fsm, EnemyStateID::Patrol));
    fsm.AddState(std::make_unique<Still>(&fsm, EnemyStateID::Chase));
    fsm.PerformTransition(EnemyTransition::CatchPlayer);
    EXPECT_TRUE(logs.Contains("添加转换条件的时候SeePlayer已经存在于transitionStateDic中"));
    EXPECT_TRUE(logs.Contains("状态Patrol已经存在，无法重复添加"));
    EXPECT_TRUE(
        logs.Contains("当前状态Patrol无法根据转换条件CatchPlayer发生转换", LogLevel::Warning));
    // Patrol was given SeePlayer twice, to Chase and then to Observe. Landing in Chase shows that
    // the refused second entry did not replace the first.
    fsm.PerformTransition(EnemyTransition::SeePlayer);
    EXPECT_EQ(fsm.currentStateID, EnemyStateID::Chase);
    EXPECT_EQ(owner->currentStateID, EnemyStateID::Chase);
}

}  // namespace
