/*
 * Starts the repair on entry and stops it on exit, while Reason waits for a cause to leave: a roll
 * that says flee, a finished machine or a blow. unLock and time pace the rolls and are not reset
 * on entry, so a running wait carries over to the next repair.
 */
#include "game/ai/hiders/fsm/PlayerRepairState.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/ai/hiders/fsm/AIPlayer.h"
#include "game/character/Machine.h"

PlayerRepairState::PlayerRepairState(PlayerFSMSystem* fsm) : PlayerFSMState(fsm) {
    stateID = PlayerStateID::Repair;
}

void PlayerRepairState::DoBeforeEnter() {
    LOG_INFO("进入维修状态");
    if (AIPlayer* ai = Owner()) ai->StartRepair();
}

void PlayerRepairState::DoAfterLeave() {
    if (AIPlayer* ai = Owner()) ai->StopRepair();
}

void PlayerRepairState::Act(eng::GameObject* /*npc*/) {}

void PlayerRepairState::Reason(eng::GameObject* /*npc*/) {
    AIPlayer* ai = Owner();
    if (!ai) return;
    if (ai->findEnemy || ai->enemyDis <= kNearDistance) {
        if (unLock) {
            const int r = eng::Application::Current().random().Range(0, 10);
            // With r from 0 to 9, Advanced flees at each roll, middle on 0 to 5 (6 in 10) and Low
            // on 0 to 2 (3 in 10).
            const bool flee = ai->aiType == AIPlayerType::Advanced ||
                              (ai->aiType == AIPlayerType::middle && r < 6) ||
                              (ai->aiType == AIPlayerType::Low && r <= 2);
            unLock = false;
            time = 3.0f;
            if (flee) {
                playerFSMSystem->PerformTransition(PlayerTransition::SeeEnemy);
                return;
            }
        } else if (time <= 0.0f) {
            unLock = true;
        } else {
            // The wait runs down only while the hunter is near or seen.
            time -= eng::Time::deltaTime();
        }
    }
    if (ai->currentMachine && ai->currentMachine->RepairComplete) {
        playerFSMSystem->PerformTransition(PlayerTransition::NoEnemy);
        ai->currentMachine = nullptr;
        return;
    }
    if (ai->beAttack) {
        if (ai->currentMachine) ai->currentMachine->StopRepair();
        playerFSMSystem->PerformTransition(PlayerTransition::SeeEnemy);
    }
}
