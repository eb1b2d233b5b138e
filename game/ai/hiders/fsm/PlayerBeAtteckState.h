// The student takes a blow: slowed, off to an escape point for 2 s, one life less; the blow that
// finds no life left kills it.
#pragma once

#include "engine/core/Math.h"
#include "game/ai/hiders/fsm/PlayerFSMState.h"

class Enemy;

class PlayerBeAtteckState : public PlayerFSMState {
  public:
    explicit PlayerBeAtteckState(PlayerFSMSystem* fsm);

    void DoBeforeEnter() override;
    void DoAfterLeave() override;
    void Act(eng::GameObject* npc) override;
    void Reason(eng::GameObject* npc) override;

    float runAwayRange = 20.0f;  // copied from the student on creation, m
    eng::Vec3 runAwayPos;        // the escape point
    bool lockPos = false;        // the student stands at its escape point
    float attackTime = 2.0f;     // seconds left of the blow

    static constexpr float kHurtSpeed = 1.5f;   // pace while hurt, m/s
    static constexpr float kLeaveSpeed = 2.5f;  // pace once the blow is over, m/s
};
