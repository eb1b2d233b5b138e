#include "game/ai/hunter/fsm/EnemyAttackState.h"

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/hiders/fsm/AIPlayer.h"
#include "game/ai/hunter/fsm/Enemy.h"
#include "game/character/CharacterManager.h"

EnemyAttackState::EnemyAttackState(EnemyFSMSystem* fsm) : EnemyFSMState(fsm) {
    stateID = EnemyStateID::Attack;
}

void EnemyAttackState::DoBeforeEnter() {
    Enemy* e = Owner();
    if (!e) return;
    if (e->animator) e->animator->SetTrigger("attack");
    if (e->agent) {
        e->agent->SetIsStopped(false);
        e->agent->speed = kStrikeSpeed;
    }
    e->AttackFX();
}

void EnemyAttackState::DoAfterLeave() {
    Enemy* e = Owner();
    if (e && e->agent) e->agent->speed = kRunSpeed;
}

void EnemyAttackState::Act(eng::GameObject* /*npc*/) {
    Enemy* e = Owner();
    if (!e) return;
    eng::Transform* target = e->lockedPlayer;
    if (target && e->agent) e->agent->SetDestination(target->position());
    if (stopTime <= 0.0f && target) {
        isDazzy = false;
        if (e->agent) {
            e->agent->SetIsStopped(false);
            e->agent->speed = kStrikeSpeed;
        }
        if (e->animator) e->animator->SetTrigger("attack");
        stopTime = kCycleSeconds;
        aniPlayed = true;
        isAttack = true;
    } else {
        stopTime -= eng::Time::deltaTime();
        if (stopTime <= kBlowAt && isAttack && target) {
            if (auto* cm = target->gameObject()->GetComponent<CharacterManager>()) {
                if (cm->isObject) cm->ReturnToAdultForm();
                cm->Hurt();
                cm->beAttack = true;
            } else if (auto* ai = target->gameObject()->GetComponent<AIPlayer>()) {
                if (ai->isObject) ai->ReturnToAdultForm();
                ai->beAttack = true;
            }
            isAttack = false;
        }
        if (stopTime <= kStandAt) {
            if (e->agent) e->agent->SetIsStopped(true);
            isDazzy = true;
        }
        aniPlayed = false;
    }
    if (isDazzy && stopTime <= kRunAgainAt) {
        if (e->agent) {
            e->agent->SetIsStopped(false);
            e->agent->speed = kRunSpeed;
        }
        if (e->animator) e->animator->SetTrigger("run");
    }
}

void EnemyAttackState::Reason(eng::GameObject* /*npc*/) {
    Enemy* e = Owner();
    if (!e) return;
    eng::Transform* target = e->lockedPlayer;
    // Nobody left to strike: back to the round rather than standing here for good.
    if (!target) {
        fSMSystem->PerformTransition(EnemyTransition::NoPlayer);
        return;
    }
    if (aniPlayed && eng::Distance(target->position(), e->transform().position()) > kReach) {
        fSMSystem->PerformTransition(EnemyTransition::LostPlayer);
        return;
    }
    // A human at no life left still stands: the next blow knocks it down. Leaving it then would
    // send the hunter round Attack, Patrol and Chase every frame while it stays in sight, so the
    // hunter finishes it and leaves a human only once it is down.
    const auto* cm = target->gameObject()->GetComponent<CharacterManager>();
    const auto* ai = target->gameObject()->GetComponent<AIPlayer>();
    if ((cm && cm->death) || (ai && ai->lifeValue == 0 && aniPlayed)) {
        e->lockedPlayer = nullptr;
        fSMSystem->PerformTransition(EnemyTransition::NoPlayer);
    }
}
