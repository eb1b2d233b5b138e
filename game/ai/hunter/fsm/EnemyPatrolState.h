// The hunter walks to its patrol point, stands there 4 s, then observes around the next point
// drawn on arrival; a student in sight is chased (a disguised one only once it moves).
#pragma once

#include "engine/core/Math.h"
#include "game/ai/hunter/fsm/EnemyFSMState.h"

class EnemyPatrolState : public EnemyFSMState {
  public:
    explicit EnemyPatrolState(EnemyFSMSystem* fsm);
    void DoBeforeEnter() override;
    void DoAfterLeave() override;
    void Act(eng::GameObject* npc) override;
    void Reason(eng::GameObject* npc) override;

    // A patrol index other than the current one (with a single point there is no other).
    void RangeCheckPoint();
    // Seeing a target (the owner's rule, with this state's first sighting of a disguise).
    void DetectPlayerDis();

    int checkPoint = 0;               // the hunter's patrol index on entry
    float stopTime = 4.0f;            // wait at a reached patrol point, s
    eng::Vec3 startPos;               // where a disguised target was first seen (zero: not yet)
    int currentCheckPointLenght = 0;  // count of GameSys.pathList when last looked at
    eng::Vec3 indexPos;               // the patrol point walked to
};
