// The student is out: it lies down, stops, loses its tag and leaves the match's list of AI
// hiders. Final.
#pragma once

#include "engine/core/Math.h"
#include "game/ai/hiders/fsm/PlayerFSMState.h"

class Enemy;

class PlayerDeathState : public PlayerFSMState {
  public:
    explicit PlayerDeathState(PlayerFSMSystem* fsm);

    void DoBeforeEnter() override;
    void Act(eng::GameObject* npc) override;
    void Reason(eng::GameObject* npc) override;
};
