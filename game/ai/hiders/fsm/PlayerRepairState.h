// The student decodes its machine until it is done, a blow lands, or a roll made near the
// hunter (at most every 3 s) sends it running.
#pragma once

#include "engine/core/Math.h"
#include "game/ai/hiders/fsm/PlayerFSMState.h"

class Enemy;

class PlayerRepairState : public PlayerFSMState {
  public:
    explicit PlayerRepairState(PlayerFSMSystem* fsm);

    void DoBeforeEnter() override;
    void DoAfterLeave() override;
    void Act(eng::GameObject* npc) override;
    void Reason(eng::GameObject* npc) override;

    bool unLock = true;  // an abandon roll may be made
    float time = 3.0f;   // seconds until the next roll

    static constexpr float kNearDistance = 10.0f;  // the hunter this near counts as seen
};
