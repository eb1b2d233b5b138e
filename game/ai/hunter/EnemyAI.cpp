#include "game/ai/hunter/EnemyAI.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/ai/PositionText.h"
#include "game/ai/hiders/AiPlayer.h"
#include "game/ai/hunter/DangerWarning.h"
#include "game/character/CharacterManager.h"
#include "game/match/GameSys.h"

void EnemyAI::Awake() {
    Instance = this;
    agent = gameObject()->GetComponent<eng::NavMeshAgent>();
    animator = gameObject()->GetComponent<eng::Animator>();
    SetMessageHandler("AttackEvent", [this] { AttackEvent(); });
    // The states' timed sequences take their frames from a pool of kept blocks, which the UI's
    // tweens share. Made now and dropped unrun, a few of each leave blocks behind for the first
    // chase and the first swings of play, beside the tweens under way then.
    eng::Sequence states[] = {ReadyToPatrol(),   ReadyToPatrol(),  ExitAttackState(),
                              ExitAttackState(), ExitChaseState(), ExitChaseState()};
    eng::Sequence swings[8];
    for (eng::Sequence& s : swings) s = AtkCD();
    (void)states;
}

void EnemyAI::OnDestroy() {
    // A newer hunter may already have taken Instance over; its registration has to survive.
    if (Instance == this) Instance = nullptr;
}

bool EnemyAI::MeansToMove() const {
    const bool going = currentState == EnemyAIState::Patrol ||
                       currentState == EnemyAIState::Chase ||
                       currentState == EnemyAIState::ChaseRepair;
    return going && agent && agent->hasPath() && !agent->isStopped() && agent->speed > 0.0f;
}

void EnemyAI::OnDisable() {
    motion_.Flush(gameObject()->name(), "hunter_ai");
}

void EnemyAI::Update() {
    if (isPause) return;
    if (GameSys::Instance && GameSys::Instance->startGame) {
        motion_.Feed(*gameObject(), "hunter_ai", transform().position(), MeansToMove(),
                     eng::Time::deltaTime());
    }
    UpdateEnemyState();
    GetPlayerDis();
}

void EnemyAI::InitEnemy() {
    // Written directly because SetEnemyState returns at once in End. It also makes old and new
    // state equal, so no change is traced unless the repair alarm redirects the request.
    currentState = EnemyAIState::Observe;
    SetEnemyState(EnemyAIState::Observe);
    if (agent) agent->updateRotation = true;
}

eng::Vec3 EnemyAI::BodyPosition() const {
    return enemyBody ? enemyBody->transform().position() : transform().position();
}

float EnemyAI::DistanceTo(eng::Vec3 p) const {
    return eng::Distance(BodyPosition(), p);
}

float EnemyAI::DistanceTo(const eng::Transform* t) const {
    // No target counts as infinitely far, so a nearer-than test fails and a farther-than test
    // holds.
    return t ? DistanceTo(t->position()) : eng::Physics::kInfinity;
}

void EnemyAI::SetEnemyState(EnemyAIState requested) {
    if (currentState == EnemyAIState::End) return;
    // The repair alarm beats whatever was asked for.
    const EnemyAIState state = hasPlayerInRepair ? EnemyAIState::ChaseRepair : requested;
    lastState = currentState;
    currentState = state;
    // Entering a state again only refreshes it: the trace records changes.
    if (lastState != state) {
        eng::Trace::Emit("ai_state")
            .Str("actor", gameObject()->name())
            .Str("from", ToString(lastState))
            .Str("to", ToString(state));
    }

    switch (state) {
        case EnemyAIState::Idel:
        case EnemyAIState::End:
            break;
        case EnemyAIState::Attack:
            if (agent) {
                agent->SetIsStopped(true);
                agent->speed = 0.0f;
            }
            break;
        case EnemyAIState::Patrol:
            // Keeps the destination it has: ReadyToPatrol sets the next point itself.
            if (agent) {
                agent->SetIsStopped(false);
                agent->speed = patrolSpeed;
            }
            if (animator) animator->Play("Run");
            break;
        case EnemyAIState::Observe:
            if (animator) animator->Play("IdleLookAround");
            if (agent) {
                agent->SetVelocity(eng::Vec3::Zero());
                agent->speed = 0.0f;
            }
            // The running wait is dropped first, so entering Observe again starts patrolCD anew
            // and leaves a single pending sequence.
            StopSequence("ReadyToPatrol");
            StartSequence("ReadyToPatrol", ReadyToPatrol());
            break;
        case EnemyAIState::Chase:
            if (agent) {
                agent->SetIsStopped(false);
                agent->speed = chaseSpeed;
            }
            if (animator) animator->Play("Run");
            // LookForPrey enters Chase again on each frame it sees prey; the flag keeps that from
            // starting a recheck per frame. ExitAttackState clears it when its wait is over.
            if (!isAttackState) {
                isAttackState = true;
                StartSequence("ExitAttackState", ExitAttackState());
            }
            break;
        case EnemyAIState::ChaseRepair: {
            if (agent) {
                agent->SetIsStopped(false);
                agent->speed = chaseSpeed;
            }
            if (animator) animator->Play("Run");
            // Who is decoding: the human if it is, else the first AI hider if it is. A repair by
            // any other AI hider sends the hunter running without a new destination.
            eng::Transform* repairer = nullptr;
            CharacterManager* human = CharacterManager::Instance;
            if (human && human->repair && human->body) {
                repairer = &human->body->transform();
            } else if (GameSys::Instance && !GameSys::Instance->aiPlayers.empty()) {
                eng::Transform* first = GameSys::Instance->aiPlayers.front();
                AiPlayer* ai = first ? first->gameObject()->GetComponent<AiPlayer>() : nullptr;
                if (ai && ai->repair) repairer = first;
            }
            if (repairer) {
                lockedPlayer = repairer;
                // A snapshot: the hunter runs to where the repairer stood on entry, while the
                // strike test in UpdateEnemyState uses the live position of lockedPlayer.
                tempChasePos = repairer->position();
                if (agent) agent->SetDestination(tempChasePos);
            }
            StartSequence("ExitChaseState", ExitChaseState());
            break;
        }
    }
}

void EnemyAI::UpdateEnemyState() {
    const float dt = eng::Time::deltaTime();
    switch (currentState) {
        case EnemyAIState::Attack:
            if (hasPlayerInRepair) {
                SetEnemyState(EnemyAIState::ChaseRepair);
                return;
            }
            WatchPlayer();
            // A chase turns into Attack below attackDis, but Attack is kept up to
            // kAttackKeepMargin beyond it, so prey at the edge does not flip the hunter between
            // the two.
            if (lockedPlayer && DistanceTo(lockedPlayer) < attackDis + kAttackKeepMargin) {
                if (canAtk) Attack();
            } else {
                SetEnemyState(EnemyAIState::Chase);
            }
            break;
        case EnemyAIState::Patrol:
            // True comes back only for the repair alarm. When prey was sighted the state is
            // already Chase, yet the arrival check still runs; if that asks for Observe,
            // lockedPlayer brings Chase back on the next frame.
            if (LookForPrey(dt)) return;
            if (agent && agent->hasPath()) return;
            // The patrol point is reached (even if a chase began this frame).
            AdvancePatrolStep();
            SetEnemyState(EnemyAIState::Observe);
            break;
        case EnemyAIState::Observe:
            if (hasPlayerInRepair) {
                SetEnemyState(EnemyAIState::ChaseRepair);
            } else if (lockedPlayer) {
                SetEnemyState(EnemyAIState::Chase);
            }
            break;
        case EnemyAIState::Chase:
            if (LookForPrey(dt)) return;
            if (lockedPlayer && DistanceTo(lockedPlayer) < attackDis) {
                HaltToStrike();
            } else {
                if (animator) animator->Play("Run");
                if (agent) agent->SetIsStopped(false);
                if (lockedPlayer) {
                    if (agent) agent->SetDestination(lockedPlayer->position());
                } else {
                    SetEnemyState(EnemyAIState::Observe);
                }
            }
            break;
        case EnemyAIState::ChaseRepair:
            if (lockedPlayer && DistanceTo(lockedPlayer) < attackDis) {
                // Cleared first: SetEnemyState would otherwise turn the Attack request from
                // HaltToStrike back into ChaseRepair.
                hasPlayerInRepair = false;
                HaltToStrike();
            } else if (DistanceTo(tempChasePos) < attackDis) {
                // At the machine and nobody to hit: back to the round.
                hasPlayerInRepair = false;
                SetEnemyState(EnemyAIState::Patrol);
            }
            LOG_DEBUG("追逐点：{}", PositionText(tempChasePos));
            break;
        case EnemyAIState::Idel:
        case EnemyAIState::End:
            break;
    }
}

bool EnemyAI::LookForPrey(float dt) {
    // Runs down only in Patrol and Chase, the states that call this; GetClosestPlayer reads it to
    // decide whether to toss for a disguised human.
    lockTimer -= dt;
    if (hasPlayerInRepair) {
        SetEnemyState(EnemyAIState::ChaseRepair);
        return true;
    }
    if (GetClosestPlayer()) SetEnemyState(EnemyAIState::Chase);
    return false;
}

void EnemyAI::HaltToStrike() {
    if (agent) {
        agent->SetIsStopped(true);
        agent->SetVelocity(eng::Vec3::Zero());
    }
    // During the cooldown the state is left as it is and the hunter stands idle, so the caller
    // tests the distance again on the next frame.
    if (canAtk) {
        SetEnemyState(EnemyAIState::Attack);
    } else if (animator) {
        animator->Play("IdleLookAround");
    }
}

void EnemyAI::AdvancePatrolStep() {
    const int n = GameSys::Instance ? static_cast<int>(GameSys::Instance->pathList.size()) : 0;
    // With 3 points the steps run 0, 1, 2, 1, 0, 1: at 2 the direction turns back, at 0 forward.
    // When the list has shrunk to 3 with patrolStep at 5, each call takes one step back, to 4, 3,
    // 2, until the index fits again.
    if (patrolStep + 1 >= n) isPatrolBack = true;
    if (patrolStep - 1 < 0) {
        isPatrolBack = false;
        patrolStep += 1;
    } else {
        patrolStep += isPatrolBack ? -1 : 1;
    }
}

eng::Transform* EnemyAI::GetClosestPlayer() {
    static const int playerLayer = eng::LayerMask::NameToLayer("Player");
    const eng::Vec3 own = transform().position();
    const eng::Vec3 forward = enemyBody ? enemyBody->transform().forward() : transform().forward();
    const int count = eng::Physics::OverlapSphereNonAlloc(
        BodyPosition(), trackDis, candidates_, kMaxCandidates, eng::LayerMask::Of(playerLayer));
    for (int i = 0; i < count; ++i) {
        eng::Collider* c = candidates_[i];
        eng::GameObject* go = c->gameObject();
        eng::Transform* t = &go->transform();
        const eng::Vec3 pos = t->position();
        const float viewAngle = eng::Angle(forward, pos - own);
        const float dist = DistanceTo(pos);
        // In the cone, or close enough to be felt behind the back.
        if (!(viewAngle <= trackAngle / 2.0f || dist <= warnDis)) continue;
        // Which collider the line meets is not looked at: meeting one is enough to judge.
        if (!eng::Physics::Linecast(own, pos + eng::Vec3::Up())) continue;

        // A collider on a child of the character (its body, say) counts as the character.
        if (CharacterManager* human = seenHuman_.Find(go); human && !human->death) {
            if (!human->isProp && !human->isInvisible) {
                lockedPlayer = t;
                return t;
            }
            // A disguised or invisible hider: a fair coin while the last lock has run out.
            if (lockTimer < kRollBelowLockTimer) {
                if (eng::Application::Current().random().Range(0, 10) < 5) {
                    lockedPlayer = nullptr;
                    return nullptr;
                }
                lockedPlayer = t;
                lockTimer = lockTime;
                return t;
            }
        }
        AiPlayer* ai = seenStudent_.Find(go);
        if (!ai || ai->isDying) return nullptr;
        lockedPlayer = t;
        return t;
    }
    return nullptr;
}

void EnemyAI::GetPlayerDis() {
    UpdateDangerWarning(*this, dangerDis, isAroundPlayer, [this] { HideDangerView(); });
}

void EnemyAI::HideDangerView() {
    if (GameSys::Instance) GameSys::Instance->SetDangerView(false);
}

void EnemyAI::WatchPlayer() {
    if (!lockedPlayer) return;
    eng::Quat look = eng::Quat::LookRotation(lockedPlayer->position() - transform().position());
    const eng::Quat current = transform().localRotation();
    // Only turn about the vertical: keep the current tilt component.
    look.x = current.x;
    // The replaced x breaks the unit length, hence Normalized. Each call covers a tenth of the
    // angle left: 90 degrees become 81, then 72.9, so the turn slows as it closes in and its pace
    // follows the frame rate.
    transform().SetLocalRotation(eng::Slerp(current, look.Normalized(), 0.1f));
}

void EnemyAI::Attack() {
    if (!animator) return;
    // A finished swing that has not left its state starts over; one in progress goes on.
    if (animator->IsInState("Attack") && animator->NormalizedTime() >= 1.0f) {
        animator->Play("Attack", 0.0f);
    } else {
        animator->Play("Attack");
    }
}

void EnemyAI::AttackEvent() {
    LOG_INFO("AttackEvent");
    canAtk = false;
    StartSequence("AtkCD", AtkCD());
}

void EnemyAI::Dazzy() {
    if (agent) agent->SetIsStopped(true);
    if (animator) animator->Play("Dazzy");
    // A second flash gives a full stun again rather than ending with the first one.
    CancelInvoke("EndDazzy");
    Invoke("EndDazzy", kDazzySeconds, [this] { EndDazzy(); });
}

void EnemyAI::EndDazzy() {
    if (agent) agent->SetIsStopped(false);
    if (animator) animator->SetBool("isDazzy", false);
}

eng::Sequence EnemyAI::AtkCD() {
    co_await eng::Wait(atkCD);
    canAtk = true;
}

eng::Sequence EnemyAI::ExitAttackState() {
    co_await eng::Wait(kChaseRecheckSeconds);
    if (currentState == EnemyAIState::End) co_return;
    // Cleared before the request, so that entering Chase below starts the next recheck.
    isAttackState = false;
    if (!lockedPlayer || DistanceTo(lockedPlayer) > kChaseKeepDistance) {
        SetEnemyState(EnemyAIState::Patrol);
    } else {
        SetEnemyState(EnemyAIState::Chase);
    }
}

eng::Sequence EnemyAI::ExitChaseState() {
    co_await eng::Wait(kRepairRecheckSeconds);
    if (currentState == EnemyAIState::End) co_return;
    if (!lockedPlayer || DistanceTo(lockedPlayer) > attackDis) {
        // With the alarm still set, SetEnemyState would turn Patrol into ChaseRepair again. The
        // other branch keeps the alarm, so there a set alarm makes the Chase request a ChaseRepair
        // and a further wait starts.
        hasPlayerInRepair = false;
        SetEnemyState(EnemyAIState::Patrol);
    } else {
        SetEnemyState(EnemyAIState::Chase);
    }
}

eng::Sequence EnemyAI::ReadyToPatrol() {
    co_await eng::Wait(patrolCD);
    SetEnemyState(EnemyAIState::Patrol);
    // The route shrinks as machines are decoded: a step past its end waits for the next
    // arrival check to bring it back in range.
    if (GameSys::Instance && agent && patrolStep >= 0 &&
        patrolStep < static_cast<int>(GameSys::Instance->pathList.size())) {
        if (eng::Transform* point = GameSys::Instance->pathList[patrolStep]) {
            // Patrol reads an agent without a path as arrived, so the destination follows in the
            // same step as the state change.
            agent->SetDestination(point->position());
        }
    }
}
