/*
 * Steers the student to the machine numbered ai->index in GameSys's machinesTrans and decides what
 * to do there. Act renews the destination each frame, or asks the student to detect a machine when
 * the index fits none. Reason deals with an arrival first and then with the hunter's lock, so
 * starting a repair wins over fleeing in the same frame. Where a machine is refused a new index is
 * drawn, and Act steers to it on the next frame.
 */
#include "game/ai/hiders/fsm/PlayerSearchState.h"

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/hiders/fsm/AIPlayer.h"
#include "game/ai/hunter/fsm/Enemy.h"
#include "game/character/Machine.h"
#include "game/match/GameSys.h"

PlayerSearchState::PlayerSearchState(PlayerFSMSystem* fsm) : PlayerFSMState(fsm) {
    stateID = PlayerStateID::Search;
    if (AIPlayer* ai = Owner()) enemyTran = ai->enemyTran;
}

void PlayerSearchState::DoBeforeEnter() {
    AIPlayer* ai = Owner();
    if (ai && ai->animator) {
        ai->animator->SetFloat("Speed", 2.0f);
        ai->animator->SetFloat("MotionSpeed", 1.0f);
    }
    LOG_INFO("进入搜索状态");
}

void PlayerSearchState::Act(eng::GameObject* /*npc*/) {
    AIPlayer* ai = Owner();
    if (!ai) return;
    LOG_DEBUG("进入搜索状态===Act");
    GameSys* sys = GameSys::Instance;
    // A missing GameSys counts as an empty list, so the range test below also guards the use of
    // sys.
    const int n = sys ? static_cast<int>(sys->machinesTrans.size()) : 0;
    if (ai->index >= 0 && ai->index < n) {
        if (ai->agent && sys->machinesTrans[ai->index]) {
            ai->agent->SetDestination(sys->machinesTrans[ai->index]->position());
        }
    } else {
        ai->DetectMachineUpdate();
    }
    ai->Accelerate();
}

void PlayerSearchState::Reason(eng::GameObject* /*npc*/) {
    AIPlayer* ai = Owner();
    if (!ai) return;
    GameSys* sys = GameSys::Instance;
    const int n = sys ? static_cast<int>(sys->machinesTrans.size()) : 0;
    if (n > 0 && ai->index >= 0 && ai->index < n && sys->machinesTrans[ai->index] &&
        eng::Distance(ai->transform().position(), sys->machinesTrans[ai->index]->position()) <=
            kArriveDistance) {
        Machine* m = sys->machinesTrans[ai->index]->gameObject()->GetComponent<Machine>();
        // A machine someone else decodes, or one already decoded, sends it on to another.
        if (!m || (m->repairPlayer && m->repairPlayer != ai->gameObject()) || m->RepairComplete) {
            LOG_DEBUG("进入选择其他检查点");
            UpadeMachinePoint();
            // UpadeMachinePoint may itself perform a transition; going on after that would let a
            // state already left perform a second one.
            if (playerFSMSystem->currentState != this) return;
        } else if (ai->IntoRepair()) {
            LOG_INFO("进入维修状态");
            playerFSMSystem->PerformTransition(PlayerTransition::SeeMachine);
            return;
        } else {
            LOG_DEBUG("智商不够其他检查点");
            UpadeMachinePoint();
            if (playerFSMSystem->currentState != this) return;
        }
    }
    Enemy* enemy = ai->HunterOf();
    if (enemy && enemy->lockedPlayer) {
        // With the lock on someone else, 12 m away and findEnemy false, the student carries on; at
        // 9 m, or with the lock on itself, it flees.
        if (ai->enemyDis >= kLockNearDistance && !ai->LockedByHunter(enemy) && !ai->findEnemy) {
            ai->SeeObject();
            return;
        }
        LOG_DEBUG("进入逃跑状态");
        playerFSMSystem->PerformTransition(PlayerTransition::SeeEnemy);
        return;
    }
    ai->SeeObject();
}

void PlayerSearchState::UpadeMachinePoint() {
    AIPlayer* ai = Owner();
    GameSys* sys = GameSys::Instance;
    const int n = sys ? static_cast<int>(sys->machinesTrans.size()) : 0;
    if (n == 0) {
        LOG_DEBUG("检查点都修复完毕啦，进入看见敌人状态乱跑");
        playerFSMSystem->PerformTransition(PlayerTransition::SeeEnemy);
        return;
    }
    const int r = eng::Application::Current().random().Range(0, n);
    // The draw may hit the present index, which leaves the target as it is; a student refused
    // again at that machine draws anew on the next frame.
    if (ai && r != ai->index) ai->index = r;
}
