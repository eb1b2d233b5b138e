/*
 * Steers the hunter at the transform in playerTrans and decides each frame whether the pursuit
 * goes on. Act copies that pointer into lockedPlayer, and Reason, run after it, measures distance
 * and sight against the copy. The cover timer belongs to the state object, so it outlasts a single
 * visit.
 */
#include "game/ai/hunter/fsm/EnemyChaseState.h"

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/ai/hunter/fsm/Enemy.h"

EnemyChaseState::EnemyChaseState(EnemyFSMSystem* fsm) : EnemyFSMState(fsm) {
    stateID = EnemyStateID::Chase;
}

void EnemyChaseState::DoBeforeEnter() {
    Enemy* e = Owner();
    if (!e) return;
    if (e->agent) e->agent->SetIsStopped(false);
    if (e->animator) e->animator->SetTrigger("run");
}

void EnemyChaseState::DoAfterLeave() {
    if (Enemy* e = Owner()) e->beforeStateID = EnemyStateID::Chase;
}

void EnemyChaseState::Act(eng::GameObject* /*npc*/) {
    Enemy* e = Owner();
    if (!e) return;
    if (e->lockedPlayer != e->playerTrans) e->lockedPlayer = e->playerTrans;
    if (e->lockedPlayer && e->agent) e->agent->SetDestination(e->lockedPlayer->position());
}

void EnemyChaseState::Reason(eng::GameObject* /*npc*/) {
    Enemy* e = Owner();
    if (!e) return;
    LOG_DEBUG("Reason");
    eng::Transform* target = e->lockedPlayer;
    const float d = target ? eng::Distance(target->position(), e->transform().position()) : 0.0f;
    // Nobody to chase (never seen anyone) counts as out of range.
    if (!target || d > e->trackDis) {
        fSMSystem->PerformTransition(EnemyTransition::NoPlayer);
        return;
    }
    if (d < kCatchDistance) fSMSystem->PerformTransition(EnemyTransition::CatchPlayer);
    eng::GameObject* met = nullptr;
    // A clear view refills the cover time; a failed check that reports no object leaves it
    // untouched.
    if (e->SeesClearly(*target, &met)) {
        time = Enemy::kCoverSeconds;
        return;
    }
    if (!met) return;
    LOG_DEBUG("{}", Enemy::IsDisguised(target) ? "物体状态，有障碍物" : "人体状态，有障碍物");
    time -= eng::Time::deltaTime();
    if (time <= 0.0f) {
        LOG_DEBUG("有遮掩，看不见玩家,进入观察状态");
        // Stopping comes before the transition because the next state's entry action may start the
        // agent again, as Observe's does.
        if (e->agent) e->agent->SetIsStopped(true);
        fSMSystem->PerformTransition(EnemyTransition::LostPlayer);
        // Refilled for the next visit, which would otherwise drop its target on the first covered
        // frame.
        time = Enemy::kCoverSeconds;
    }
}
