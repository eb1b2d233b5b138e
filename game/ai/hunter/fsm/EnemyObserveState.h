// The hunter looks around twice, 4 s each, at random points near where it lost its target (or
// near its next patrol point), then patrols again; a student in sight is chased.
#pragma once

#include "engine/core/Math.h"
#include "game/ai/hunter/fsm/EnemyFSMState.h"

class EnemyObserveState : public EnemyFSMState {
  public:
    explicit EnemyObserveState(EnemyFSMSystem* fsm);
    void DoBeforeEnter() override;
    void DoAfterLeave() override;
    void Act(eng::GameObject* npc) override;
    void Reason(eng::GameObject* npc) override;

    // A random point on the nav mesh near the centre (the centre itself when none is found).
    eng::Vec3 RandomObservePos() const;
    void DetectPlayerDis();

    eng::Vec3 observePlayerPos;     // centre of the search area
    eng::Vec3 ObservePos;           // the current observation point
    float observationRange = 5.0f;  // copied from the hunter on creation, m
    bool isObserve = true;          // the look-around at the current point has not started
    int ObserveNum = 0;             // observation points finished
    float lookTime = 4.0f;          // look-around time left, s
    eng::Vec3 startPos;             // where a disguised target was first seen (zero: not yet)
};
