/*
 * Passes this state's own transition map to the rules in fsmrules for every edit and look-up, and
 * reaches the hunter through the machine, giving null when there is none.
 */
#include "game/ai/hunter/fsm/EnemyFSMState.h"

#include "game/ai/StateMachineRules.h"
#include "game/ai/hunter/fsm/EnemyFSMSystem.h"

Enemy* EnemyFSMState::Owner() const {
    return fSMSystem ? fSMSystem->enemy : nullptr;
}

void EnemyFSMState::AddTransition(EnemyTransition trans, EnemyStateID id) {
    fsmrules::AddTransition(transitionStateDic, trans, id);
}

void EnemyFSMState::DeleteTransition(EnemyTransition trans) {
    fsmrules::DeleteTransition(transitionStateDic, trans);
}

EnemyStateID EnemyFSMState::GetOutputState(EnemyTransition trans) const {
    return fsmrules::GetOutputState(transitionStateDic, trans);
}
