/*
 * Sends the hunter to random points around a centre fixed on entry and makes it look around at
 * each. Act alternates between walking and looking, counting a point when its look ends, while
 * Reason first checks for a target and then the count. Leaving clears the count and the first
 * sighting, so the next visit starts both afresh.
 */
#include "game/ai/hunter/fsm/EnemyObserveState.h"

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/hunter/fsm/Enemy.h"
#include "game/match/GameSys.h"

namespace {
constexpr float kArriveDistance = 1.0f;  // at the observation point
constexpr float kLookSeconds = 4.0f;
constexpr int kObservations = 2;
}  // namespace

EnemyObserveState::EnemyObserveState(EnemyFSMSystem* fsm) : EnemyFSMState(fsm) {
    stateID = EnemyStateID::Observe;
    if (Enemy* e = Owner()) observationRange = e->observationRange;
}

eng::Vec3 EnemyObserveState::RandomObservePos() const {
    eng::Random& random = eng::Application::Current().random();
    // With a range of 5 the offsets run from -2.5 to 2.5 on each axis, while the nav mesh is
    // searched within the full 5 around that spot.
    const float half = observationRange / 2.0f;
    const float dx = random.Range(-half, half);
    const float dz = random.Range(-half, half);
    eng::NavMeshHit hit;
    if (eng::NavMesh::SamplePosition(observePlayerPos + eng::Vec3{dx, 0.0f, dz}, hit,
                                     observationRange)) {
        return hit.position;
    }
    return observePlayerPos;
}

void EnemyObserveState::DoBeforeEnter() {
    Enemy* e = Owner();
    if (!e) return;
    GameSys* sys = GameSys::Instance;
    // The centre falls back from the lost target to the hunter's patrol point, then to where it
    // stands; the lock is released only after its position has been read.
    if (e->lockedPlayer) {
        observePlayerPos = e->lockedPlayer->position();
    } else if (sys && e->index >= 0 && e->index < static_cast<int>(sys->pathList.size()) &&
               sys->pathList[e->index]) {
        observePlayerPos = sys->pathList[e->index]->position();
    } else {
        observePlayerPos = e->transform().position();
    }
    e->lockedPlayer = nullptr;
    ObservePos = RandomObservePos();
    if (e->agent) {
        e->agent->SetDestination(ObservePos);
        e->agent->SetIsStopped(false);
    }
    if (e->animator) e->animator->SetTrigger("run");
    LOG_INFO("丢失玩家，去随机四处观察");
}

void EnemyObserveState::DoAfterLeave() {
    ObserveNum = 0;
    startPos = eng::Vec3::Zero();
}

void EnemyObserveState::Act(eng::GameObject* /*npc*/) {
    Enemy* e = Owner();
    // The look time runs only within reach of the point, so the walk there costs none of it.
    if (!e || eng::Distance(e->transform().position(), ObservePos) > kArriveDistance) return;
    LOG_DEBUG("到达随机观察点");
    if (isObserve) {
        if (e->agent) e->agent->SetIsStopped(true);
        if (e->animator) e->animator->SetTrigger("look");
        isObserve = false;
    }
    if (lookTime <= 0.0f) {
        ObservePos = RandomObservePos();
        if (e->agent) {
            e->agent->SetDestination(ObservePos);
            e->agent->SetIsStopped(false);
        }
        if (e->animator) e->animator->SetTrigger("run");
        isObserve = true;
        ObserveNum += 1;
        LOG_DEBUG("第{}次观察", ObserveNum);
        lookTime = kLookSeconds;
    } else {
        lookTime -= eng::Time::deltaTime();
    }
}

void EnemyObserveState::DetectPlayerDis() {
    if (Enemy* e = Owner()) e->DetectPlayerDis(startPos);
}

void EnemyObserveState::Reason(eng::GameObject* /*npc*/) {
    DetectPlayerDis();
    // A sighting may already have switched the machine; NoPlayer would then be looked up in the
    // new state's table.
    if (fSMSystem->currentState != this) return;
    if (ObserveNum == kObservations) fSMSystem->PerformTransition(EnemyTransition::NoPlayer);
}
