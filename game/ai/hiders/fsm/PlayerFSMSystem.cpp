/*
 * Drives the student's states through the shared fsmrules and mirrors the current id into the
 * student.
 */
#include "game/ai/hiders/fsm/PlayerFSMSystem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/ai/StateMachineRules.h"
#include "game/ai/hiders/fsm/AIPlayer.h"

void PlayerFSMSystem::AddState(std::unique_ptr<PlayerFSMState> state) {
    fsmrules::AddState(*this, std::move(state));
}

void PlayerFSMSystem::DeleteState(PlayerStateID stateID) {
    fsmrules::DeleteState(*this, stateID);
}

void PlayerFSMSystem::PerformTransition(PlayerTransition transition) {
    const std::string actor = aIPlayer ? aIPlayer->gameObject()->name() : std::string();
    // The id is read after the call, so when an entry action performs a nested transition the
    // outer call still writes the id of the state reached last.
    if (fsmrules::PerformTransition(*this, transition, actor) && aIPlayer) {
        aIPlayer->currentStateID = currentStateID;
    }
}

void PlayerFSMSystem::Update(eng::GameObject* npc) {
    if (currentState) currentState->Act(npc);
    if (currentState) currentState->Reason(npc);
}
