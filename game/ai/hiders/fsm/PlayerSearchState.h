// The student walks to its target machine: at it, it decodes (as its skill allows) or picks
// another; when the hunter's lock is near or on it, it flees; otherwise it may disguise.
#pragma once

#include "engine/core/Math.h"
#include "game/ai/hiders/fsm/PlayerFSMState.h"

namespace eng {
class Transform;
}

class Enemy;

class PlayerSearchState : public PlayerFSMState {
  public:
    explicit PlayerSearchState(PlayerFSMSystem* fsm);

    void DoBeforeEnter() override;
    void Act(eng::GameObject* npc) override;
    void Reason(eng::GameObject* npc) override;
    // Another target machine; with no machine at all, the student runs about as if it saw the
    // hunter.
    void UpadeMachinePoint();

    eng::Transform* enemyTran = nullptr;  // the student's hunter, taken on creation

    static constexpr float kArriveDistance = 1.0f;     // this close to a machine: arrived
    static constexpr float kLockNearDistance = 10.0f;  // a lock this near sends it running
};
