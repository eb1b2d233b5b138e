// The state machine of the state-machine hunter, the twin of the student's machine with the
// hunter's ids: states by id, the first one added current without its entry action, transitions
// looked up in the current state's table (exit action, switch, entry action, then the owner's
// `currentStateID`), misuse logged and ignored.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/ai/hunter/fsm/EnemyFSMState.h"

class Enemy;

class EnemyFSMSystem {
  public:
    explicit EnemyFSMSystem(Enemy* owner) : enemy(owner) {}

    void AddState(std::unique_ptr<EnemyFSMState> state);
    void DeleteState(EnemyStateID stateID);
    void PerformTransition(EnemyTransition transition);
    // The per-frame step: Act of the current state, then Reason of whichever state is current
    // after it.
    void Update(eng::GameObject* npc);

    std::map<EnemyStateID, std::unique_ptr<EnemyFSMState>> stateDic;
    EnemyStateID currentStateID = EnemyStateID::NullState;
    EnemyFSMState* currentState = nullptr;
    Enemy* enemy = nullptr;  // the owner
    // Deleted states kept alive (a deleted state may still be current).
    std::vector<std::unique_ptr<EnemyFSMState>> retired;
};
