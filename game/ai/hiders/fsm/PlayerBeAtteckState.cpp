/*
 * Sees a struck student through the two seconds after a blow. Entry consumes the hit flag, slows
 * the student, draws an escape point and settles the life count; then each frame Act looks after
 * that point, and Reason either hands over to death or counts attackTime down to the SeeEnemy
 * transition. The exit action rearms attackTime and lockPos, because the same state object serves
 * the next blow.
 */
#include "game/ai/hiders/fsm/PlayerBeAtteckState.h"

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/hiders/fsm/AIPlayer.h"

namespace {
constexpr float kArriveDistance = 1.0f;  // at the escape point
constexpr float kCornerDistance = 2.0f;  // the hunter this near at the escape point: move on
}  // namespace

PlayerBeAtteckState::PlayerBeAtteckState(PlayerFSMSystem* fsm) : PlayerFSMState(fsm) {
    stateID = PlayerStateID::BeAttacked;
    if (AIPlayer* ai = Owner()) runAwayRange = ai->runAwayRange;
}

void PlayerBeAtteckState::DoBeforeEnter() {
    AIPlayer* ai = Owner();
    if (!ai) return;
    // Cleared on entry: the states that test beAttack would otherwise see the same blow again once
    // this state is left.
    ai->beAttack = false;
    if (ai->animator) ai->animator->SetBool("BeAttack", true);
    ai->SetMoveSpeed(kHurtSpeed);
    runAwayPos = ai->GetRunAwayPos(runAwayRange);
    // Tested before the decrement, so a student with lifeValue 2 survives two blows (to 1, then to
    // 0) and the third sets death.
    if (ai->lifeValue <= 0) {
        ai->death = true;
    } else {
        ai->lifeValue -= 1;
    }
}

void PlayerBeAtteckState::Act(eng::GameObject* /*npc*/) {
    AIPlayer* ai = Owner();
    if (!ai) return;
    if (ai->enemyDis < kCornerDistance && lockPos) {
        runAwayPos = ai->GetRunAwayPos(runAwayRange);
        LOG_DEBUG("换个地点跑路");
        lockPos = false;
    } else if (eng::Distance(ai->transform().position(), runAwayPos) <= kArriveDistance) {
        if (ai->agent) ai->agent->SetDestination(runAwayPos);
        lockPos = true;
    }
}

void PlayerBeAtteckState::Reason(eng::GameObject* /*npc*/) {
    AIPlayer* ai = Owner();
    if (!ai) return;
    if (ai->death) {
        LOG_INFO("死了，进入死亡状态");
        playerFSMSystem->PerformTransition(PlayerTransition::Death);
        return;
    }
    if (attackTime <= 0.0f) {
        if (ai->animator) ai->animator->SetBool("BeAttack", false);
        LOG_DEBUG("挨打完毕，赶紧跑路");
        playerFSMSystem->PerformTransition(PlayerTransition::SeeEnemy);
    } else {
        attackTime -= eng::Time::deltaTime();
    }
}

void PlayerBeAtteckState::DoAfterLeave() {
    attackTime = 2.0f;
    lockPos = false;
    AIPlayer* ai = Owner();
    if (!ai) return;
    ai->moveSpeed = 4.0f;
    ai->SetMoveSpeed(kLeaveSpeed);
}
