// The hunter strikes its target in cycles of 4 s: the blow lands at 3.5 s left, it stands still
// from 2 s left and runs again from 0.1 s left. A target out of reach when a cycle begins is
// chased again; one without life left is let go. A new visit continues the cycle it left.
#pragma once

#include "engine/core/Math.h"
#include "game/ai/hunter/fsm/EnemyFSMState.h"

class EnemyAttackState : public EnemyFSMState {
  public:
    explicit EnemyAttackState(EnemyFSMSystem* fsm);
    void DoBeforeEnter() override;
    void DoAfterLeave() override;
    void Act(eng::GameObject* npc) override;
    void Reason(eng::GameObject* npc) override;

    bool isAttack = true;    // the blow of the current cycle is still due
    bool isDazzy = false;    // the recovery pause of the cycle has begun
    bool aniPlayed = false;  // a new cycle began in this frame
    float stopTime = 4.0f;   // time left in the current cycle, s

    static constexpr float kCycleSeconds = 4.0f;
    static constexpr float kBlowAt = 3.5f;       // the blow lands with this much left
    static constexpr float kStandAt = 2.0f;      // standing still from this much left
    static constexpr float kRunAgainAt = 0.1f;   // running again from this much left
    static constexpr float kReach = 1.5f;        // out of reach beyond this at a cycle start
    static constexpr float kStrikeSpeed = 1.0f;  // pace while striking, m/s
    static constexpr float kRunSpeed = 3.5f;     // pace after striking, m/s
};
