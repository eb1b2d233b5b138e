// The base of every state of the state-machine student (the State pattern): an entry action, an
// exit action, a per-frame action (Act) and a per-frame decision (Reason), and the state's own
// table of outgoing transitions. A state belongs to one machine and reaches the student through
// it. Misuse of the table (a null transition or state, a transition added twice, one deleted
// that is not there) is logged and ignored.
#pragma once

#include <map>

#include "game/ai/hiders/fsm/PlayerStateID.h"
#include "game/ai/hiders/fsm/PlayerTransition.h"

namespace eng {
class GameObject;
}

class AIPlayer;
class PlayerFSMSystem;

class PlayerFSMState {
  public:
    explicit PlayerFSMState(PlayerFSMSystem* fsm) : playerFSMSystem(fsm) {}
    virtual ~PlayerFSMState() = default;
    PlayerFSMState(const PlayerFSMState&) = delete;
    PlayerFSMState& operator=(const PlayerFSMState&) = delete;

    PlayerStateID StateID() const { return stateID; }
    // The student this state's machine belongs to (none for a machine without owner).
    AIPlayer* Owner() const;

    // Adds trans -> id to this state's table; the first target of a transition stays.
    void AddTransition(PlayerTransition trans, PlayerStateID id);
    void DeleteTransition(PlayerTransition trans);
    // Where `trans` leads from this state, or NullState.
    PlayerStateID GetOutputState(PlayerTransition trans) const;

    virtual void DoBeforeEnter() {}
    virtual void DoAfterLeave() {}
    // `npc` is the student's own object.
    virtual void Act(eng::GameObject* npc) = 0;
    virtual void Reason(eng::GameObject* npc) = 0;

    PlayerStateID stateID = PlayerStateID::NullState;  // set by the derived state
    std::map<PlayerTransition, PlayerStateID> transitionStateDic;
    PlayerFSMSystem* playerFSMSystem = nullptr;  // the owning machine
};
