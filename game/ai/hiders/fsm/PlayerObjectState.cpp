/*
 * Watches for the end of a disguise. The hunter is looked up once, on construction; from then on
 * Reason alone decides each frame, from the student's flags, its distance to the hunter and the
 * lock, and it performs at most one transition per call.
 */
#include "game/ai/hiders/fsm/PlayerObjectState.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/hiders/fsm/AIPlayer.h"
#include "game/ai/hunter/fsm/Enemy.h"

PlayerObjectState::PlayerObjectState(PlayerFSMSystem* fsm) : PlayerFSMState(fsm) {
    stateID = PlayerStateID::Object;
    // The hunter the student watches (beside a human hunter, the one riding on its character);
    // failing that the object "Enemy".
    if (AIPlayer* ai = Owner()) enemy = ai->HunterOf();
    if (!enemy) {
        if (eng::GameObject* hunter = eng::Application::Current().Find("Enemy")) {
            enemy = hunter->GetComponent<Enemy>();
        }
    }
}

void PlayerObjectState::DoBeforeEnter() {
    if (AIPlayer* ai = Owner()) ai->hide = false;
}

void PlayerObjectState::DoAfterLeave() {
    AIPlayer* ai = Owner();
    if (ai && ai->agent) ai->agent->SetIsStopped(false);
}

void PlayerObjectState::Act(eng::GameObject* /*npc*/) {}

void PlayerObjectState::Reason(eng::GameObject* /*npc*/) {
    AIPlayer* ai = Owner();
    if (!ai) return;
    const bool locked = ai->LockedByHunter(enemy);
    // All three must hold: at 12 m, unseen and unlocked, the student leaves as safe, but at 12 m
    // with the lock on it this test fails and, unless a blow comes first, the last one sends it
    // fleeing.
    if (!ai->findEnemy && !locked && ai->enemyDis > kSafeDistance) {
        playerFSMSystem->PerformTransition(PlayerTransition::NoEnemy);
        return;
    }
    if (ai->beAttack) {
        playerFSMSystem->PerformTransition(PlayerTransition::CatchEnemy);
        return;
    }
    if (locked) playerFSMSystem->PerformTransition(PlayerTransition::SeeEnemy);
}
