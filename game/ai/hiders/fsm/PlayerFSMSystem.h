// The state machine of the state-machine student: it owns the states by id, keeps the current
// one, and performs a transition by looking it up in the current state's table. The first state
// added is current from then on, without its entry action. A transition runs, in order, the old
// state's exit action, the switch, the new state's entry action, and then writes the id into the
// owner's `currentStateID` (so the owner still shows the old id during the entry action).
// States may perform transitions from any of their actions; they run at once, nested.
//
// Misuse (a null or unknown state, a duplicate, a transition the current state does not list)
// writes a fixed message to the log and leaves the machine unchanged.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/ai/hiders/fsm/PlayerFSMState.h"

class AIPlayer;

class PlayerFSMSystem {
  public:
    explicit PlayerFSMSystem(AIPlayer* owner) : aIPlayer(owner) {}

    void AddState(std::unique_ptr<PlayerFSMState> state);
    void DeleteState(PlayerStateID stateID);
    void PerformTransition(PlayerTransition transition);
    // The per-frame step: Act of the current state, then Reason of whichever state is current
    // after it.
    void Update(eng::GameObject* npc);

    std::map<PlayerStateID, std::unique_ptr<PlayerFSMState>> stateDic;
    PlayerStateID currentStateID = PlayerStateID::NullState;
    PlayerFSMState* currentState = nullptr;
    AIPlayer* aIPlayer = nullptr;  // the owner
    // Deleted states kept alive (a deleted state may still be current).
    std::vector<std::unique_ptr<PlayerFSMState>> retired;
};
