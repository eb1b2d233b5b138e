/*
 * Drives the hunter's states through the rules in fsmrules and mirrors the current id into the
 * hunter.
 */
#include "game/ai/hunter/fsm/EnemyFSMSystem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/ai/StateMachineRules.h"
#include "game/ai/hunter/fsm/Enemy.h"

void EnemyFSMSystem::AddState(std::unique_ptr<EnemyFSMState> state) {
    fsmrules::AddState(*this, std::move(state));
}

void EnemyFSMSystem::DeleteState(EnemyStateID stateID) {
    fsmrules::DeleteState(*this, stateID);
}

void EnemyFSMSystem::PerformTransition(EnemyTransition transition) {
    const std::string actor = enemy ? enemy->gameObject()->name() : std::string();
    // The hunter's copy changes only after the rules report success, so code run by the exit and
    // entry actions still reads the previous id there.
    if (fsmrules::PerformTransition(*this, transition, actor) && enemy) {
        enemy->currentStateID = currentStateID;
    }
}

void EnemyFSMSystem::Update(eng::GameObject* npc) {
    if (currentState) currentState->Act(npc);
    if (currentState) currentState->Reason(npc);
}
