/*
 * Walks the hunter to the point fixed in indexPos on entry and hands over to the next state after
 * a wait. Reaching it draws another index, and Reason takes an index that differs from checkPoint
 * as the sign to run the wait. indexPos stays put meanwhile, so the drawn index serves Observe as
 * its centre when no target is locked.
 */
#include "game/ai/hunter/fsm/EnemyPatrolState.h"

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/hunter/fsm/Enemy.h"
#include "game/match/GameSys.h"

namespace {

constexpr float kArriveDistance = 1.0f;  // at the patrol point
constexpr float kStopSeconds = 4.0f;

int PathCount() {
    return GameSys::Instance ? static_cast<int>(GameSys::Instance->pathList.size()) : 0;
}

}  // namespace

EnemyPatrolState::EnemyPatrolState(EnemyFSMSystem* fsm) : EnemyFSMState(fsm) {
    stateID = EnemyStateID::Patrol;
}

void EnemyPatrolState::DoBeforeEnter() {
    Enemy* e = Owner();
    if (!e) return;
    checkPoint = e->index;
    if ((e->beforeStateID == EnemyStateID::Attack || e->beforeStateID == EnemyStateID::Observe) &&
        e->animator) {
        e->animator->SetTrigger("run");
    }
    // Runs before the count is taken, so the index is checked against the list as this call leaves
    // it.
    e->DetectMachineUpdate();
    const int n = PathCount();
    // The route shrinks as machines are decoded: an index past its end is drawn again.
    if (n > 0 && (e->index < 0 || e->index >= n)) {
        e->index = eng::Application::Current().random().Range(0, n);
    }
    if (n > 0 && GameSys::Instance->pathList[e->index]) {
        indexPos = GameSys::Instance->pathList[e->index]->position();
    }
    currentCheckPointLenght = n;
}

void EnemyPatrolState::DoAfterLeave() {
    startPos = eng::Vec3::Zero();
    if (Enemy* e = Owner()) e->beforeStateID = EnemyStateID::Patrol;
}

void EnemyPatrolState::Act(eng::GameObject* /*npc*/) {
    Enemy* e = Owner();
    if (!e) return;
    // The machine's first state becomes current without its entry action, so the first run trigger
    // is given here, behind a flag.
    if (!e->isRuned) {
        if (e->animator) e->animator->SetTrigger("run");
        e->isRuned = true;
    }
    const int n = PathCount();
    if (n == 0) return;
    if (n != currentCheckPointLenght) {
        RangeCheckPoint();
        currentCheckPointLenght = n;
    }
    if (e->agent) e->agent->SetDestination(indexPos);
    if (eng::Distance(e->transform().position(), indexPos) <= kArriveDistance) {
        RangeCheckPoint();
        if (e->agent) e->agent->SetIsStopped(true);
        if (e->animator) e->animator->SetTrigger("idle");
    }
}

void EnemyPatrolState::RangeCheckPoint() {
    Enemy* e = Owner();
    const int n = PathCount();
    if (!e) return;
    // With fewer than two points there is no other point to draw.
    if (n < 2) {
        e->index = 0;
        return;
    }
    eng::Random& random = eng::Application::Current().random();
    // Draws until the index differs, which can end because at least two points exist; from index 1
    // of 3 the result is 0 or 2.
    int next = e->index;
    while (next == e->index) next = random.Range(0, n);
    e->index = next;
}

void EnemyPatrolState::DetectPlayerDis() {
    if (Enemy* e = Owner()) e->DetectPlayerDis(startPos);
}

void EnemyPatrolState::Reason(eng::GameObject* /*npc*/) {
    Enemy* e = Owner();
    if (!e) return;
    DetectPlayerDis();
    if (fSMSystem->currentState != this) return;
    if (e->index != checkPoint) {
        stopTime -= eng::Time::deltaTime();
        if (stopTime <= 0.0f) {
            fSMSystem->PerformTransition(EnemyTransition::NoPlayer);
            // Refilled because this object is used again: a leftover of zero or less would end the
            // next wait on its first counted frame.
            stopTime = kStopSeconds;
        }
    }
}
