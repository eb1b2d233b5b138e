// The student stays disguised until the hunter is far and has not locked it, or until it is
// hit or locked.
#pragma once

#include "engine/core/Math.h"
#include "game/ai/hiders/fsm/PlayerFSMState.h"

class Enemy;

class PlayerObjectState : public PlayerFSMState {
  public:
    explicit PlayerObjectState(PlayerFSMSystem* fsm);

    void DoBeforeEnter() override;
    void DoAfterLeave() override;
    void Act(eng::GameObject* npc) override;
    void Reason(eng::GameObject* npc) override;

    Enemy* enemy = nullptr;  // the hunter of the scene object "Enemy", found on creation

    static constexpr float kSafeDistance = 10.0f;  // beyond this, unseen and unlocked: safe
};
