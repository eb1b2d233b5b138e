/*
 * Draws an escape point on entry and then tends to hand the student straight back: unless the
 * hunter is upon a student standing at its point, Act asks for NoEnemy. Reason of this state runs
 * only if it is still current after Act; it puts a blow first, then the hunter's lock, and
 * otherwise calls SeeObject.
 */
#include "game/ai/hiders/fsm/PlayerRunAwayState.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/PositionText.h"
#include "game/ai/hiders/fsm/AIPlayer.h"
#include "game/ai/hunter/fsm/Enemy.h"

namespace {

constexpr float kArriveDistance = 1.0f;     // at the escape point
constexpr float kCornerDistance = 2.0f;     // the hunter this near at the escape point: move on
constexpr float kLockNearDistance = 10.0f;  // a lock nearer than this: back to searching

}  // namespace

PlayerRunAwayState::PlayerRunAwayState(PlayerFSMSystem* fsm) : PlayerFSMState(fsm) {
    stateID = PlayerStateID::RunAway;
    if (AIPlayer* ai = Owner()) {
        runAwayRange = ai->runAwayRange;
        enemy = ai->HunterOf();
    }
}

void PlayerRunAwayState::DoBeforeEnter() {
    LOG_INFO("进入逃跑状态");
    if (AIPlayer* ai = Owner()) runAwayPos = ai->GetRunAwayPos(runAwayRange);
}

void PlayerRunAwayState::DoAfterLeave() {
    lockPos = false;
}

void PlayerRunAwayState::Act(eng::GameObject* /*npc*/) {
    AIPlayer* ai = Owner();
    if (!ai) return;
    const std::string& name = ai->gameObject()->name();
    LOG_DEBUG("Act{}   卡在001", name);
    if (ai->enemyDis < kCornerDistance && lockPos) {
        runAwayPos = ai->GetRunAwayPos(runAwayRange);
        lockPos = false;
        LOG_DEBUG("Act{}   卡在002", name);
    } else {
        if (eng::Distance(ai->transform().position(), runAwayPos) <= kArriveDistance) {
            if (ai->agent) ai->agent->SetDestination(runAwayPos);
            lockPos = true;
            LOG_DEBUG("Act{}   卡在003", name);
        } else {
            LOG_DEBUG("我是{}   ，正在前往我的逃生点：{}", name, PositionText(runAwayPos));
        }
        playerFSMSystem->PerformTransition(PlayerTransition::NoEnemy);
    }
    // PerformTransition returns here after the switch, so this still runs when the state has
    // already been left; BeObject is then looked up in the table of whichever state is current.
    if (ai->hide) {
        LOG_DEBUG("Act{}   卡在004", name);
        LOG_DEBUG("进入躲藏状态");
        playerFSMSystem->PerformTransition(PlayerTransition::BeObject);
    }
    ai->Accelerate();
    LOG_DEBUG("Act{}   卡在005", name);
}

void PlayerRunAwayState::Reason(eng::GameObject* /*npc*/) {
    AIPlayer* ai = Owner();
    if (!ai) return;
    if (ai->beAttack) {
        playerFSMSystem->PerformTransition(PlayerTransition::CatchEnemy);
        return;
    }
    if (enemy && enemy->lockedPlayer) {
        // Of the locks, only one on this student from 10 m or more keeps it here: held at 12 m it
        // stays, at 8 m it asks for NoEnemy, as it does when the lock is on someone else.
        if (!ai->LockedByHunter(enemy) || ai->enemyDis < kLockNearDistance) {
            playerFSMSystem->PerformTransition(PlayerTransition::NoEnemy);
            LOG_DEBUG("在跑路，没看到敌人");
            return;
        }
    } else {
        LOG_DEBUG("enemy.lockedPlayer!=null");
    }
    ai->SeeObject();
}
