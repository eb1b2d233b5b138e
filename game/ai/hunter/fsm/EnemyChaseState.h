// The hunter runs after its target: it strikes within 1.5 m, drops a target beyond its sight
// range at once and one that stays behind cover for 2 s of frames.
#pragma once

#include "engine/core/Math.h"
#include "game/ai/hunter/fsm/EnemyFSMState.h"

class EnemyChaseState : public EnemyFSMState {
  public:
    explicit EnemyChaseState(EnemyFSMSystem* fsm);
    void DoBeforeEnter() override;
    void DoAfterLeave() override;
    void Act(eng::GameObject* npc) override;
    void Reason(eng::GameObject* npc) override;

    float time = 2.0f;  // how long the target may stay behind cover, s

    static constexpr float kCatchDistance = 1.5f;  // within this: strike
};
