// The base of every state of the state-machine hunter (the State pattern): an entry action, an
// exit action, a per-frame action (Act) and a per-frame decision (Reason), and the state's own
// table of outgoing transitions. The twin of the student's state base, with the hunter's ids;
// misuse of the table is logged with the same messages and ignored.
#pragma once

#include <map>

#include "game/ai/hunter/fsm/EnemyStateID.h"
#include "game/ai/hunter/fsm/EnemyTransition.h"

namespace eng {
class GameObject;
}

class Enemy;
class EnemyFSMSystem;

class EnemyFSMState {
  public:
    explicit EnemyFSMState(EnemyFSMSystem* fsm) : fSMSystem(fsm) {}
    virtual ~EnemyFSMState() = default;
    EnemyFSMState(const EnemyFSMState&) = delete;
    EnemyFSMState& operator=(const EnemyFSMState&) = delete;

    EnemyStateID StateID() const { return stateID; }
    // The hunter this state's machine belongs to (none for a machine without owner).
    Enemy* Owner() const;

    // Adds trans -> id to this state's table; the first target of a transition stays.
    void AddTransition(EnemyTransition trans, EnemyStateID id);
    void DeleteTransition(EnemyTransition trans);
    // Where `trans` leads from this state, or NullState.
    EnemyStateID GetOutputState(EnemyTransition trans) const;

    virtual void DoBeforeEnter() {}
    virtual void DoAfterLeave() {}
    // `npc` is the hunter's own object.
    virtual void Act(eng::GameObject* npc) = 0;
    virtual void Reason(eng::GameObject* npc) = 0;

    EnemyStateID stateID = EnemyStateID::NullState;  // set by the derived state
    std::map<EnemyTransition, EnemyStateID> transitionStateDic;
    EnemyFSMSystem* fSMSystem = nullptr;  // the owning machine
};
