/*
 * Ties a state to its owner and its transition table: the student is reached through the machine,
 * and the three table methods hand transitionStateDic to the shared rules in fsmrules.
 */
#include "game/ai/hiders/fsm/PlayerFSMState.h"

#include "game/ai/StateMachineRules.h"
#include "game/ai/hiders/fsm/PlayerFSMSystem.h"

AIPlayer* PlayerFSMState::Owner() const {
    return playerFSMSystem ? playerFSMSystem->aIPlayer : nullptr;
}

void PlayerFSMState::AddTransition(PlayerTransition trans, PlayerStateID id) {
    fsmrules::AddTransition(transitionStateDic, trans, id);
}

void PlayerFSMState::DeleteTransition(PlayerTransition trans) {
    fsmrules::DeleteTransition(transitionStateDic, trans);
}

PlayerStateID PlayerFSMState::GetOutputState(PlayerTransition trans) const {
    return fsmrules::GetOutputState(transitionStateDic, trans);
}
