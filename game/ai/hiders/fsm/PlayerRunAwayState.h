// The student flees: it draws an escape point and, unless the hunter is right on it, goes back
// to searching in the same step (hiding as an object once its disguise has gone unseen).
#pragma once

#include "engine/core/Math.h"
#include "game/ai/hiders/fsm/PlayerFSMState.h"

class Enemy;

class PlayerRunAwayState : public PlayerFSMState {
  public:
    explicit PlayerRunAwayState(PlayerFSMSystem* fsm);

    void DoBeforeEnter() override;
    void DoAfterLeave() override;
    void Act(eng::GameObject* npc) override;
    void Reason(eng::GameObject* npc) override;

    float runAwayRange = 20.0f;  // copied from the student on creation, m
    eng::Vec3 runAwayPos;        // the escape point
    Enemy* enemy = nullptr;      // the hunter on the student's hunter object (none: human)
    bool lockPos = false;        // the student stands at its escape point
};
