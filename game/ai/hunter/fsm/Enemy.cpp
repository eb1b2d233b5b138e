/*
 * Drives a hunter by a state machine, or, with `spotsOnly` set, merely keeps a sight lock for the
 * character it rides on. The physics step gathers the candidates in the cone and leaves the
 * nearest in `playerTrans`, which stays set when nobody is seen. The frame step either steps the
 * machine and then the danger warning, or maintains `lockedPlayer` through KeepSightLock.
 * DetectPlayerDis turns `playerTrans` into a lock and a transition to the chase, after testing
 * range and cover afresh because the target may be an old one. Start has to run before the machine
 * can step, as it builds `fsm`.
 */
#include "game/ai/hunter/fsm/Enemy.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/ai/hiders/fsm/AIPlayer.h"
#include "game/ai/hunter/DangerWarning.h"
#include "game/ai/hunter/fsm/EnemyAttackState.h"
#include "game/ai/hunter/fsm/EnemyChaseState.h"
#include "game/ai/hunter/fsm/EnemyObserveState.h"
#include "game/ai/hunter/fsm/EnemyPatrolState.h"
#include "game/character/CharacterManager.h"
#include "game/framework/GameManager.h"
#include "game/match/GameSys.h"

void Enemy::Start() {
    // On the human's character: no machine, no body to drive, not the AI hunter.
    if (spotsOnly) return;
    Instance = this;
    agent = gameObject()->GetComponent<eng::NavMeshAgent>();
    animator = gameObject()->GetComponent<eng::Animator>();
    InitFSM();
}

// Without a GameManager the answer is false, so a `spotsOnly` component then does nothing.
bool Enemy::HumanHunts() {
    return GameManager::Instance && !GameManager::Instance->isHidden;
}

void Enemy::OnDestroy() {
    // The test matters because a `spotsOnly` component never registers itself: destroying it must
    // not clear the entry of the AI hunter.
    if (Instance == this) Instance = nullptr;
}

// Each state gets its transitions while it is still held here, because AddState then takes
// ownership of it. The start state is set directly, not through a transition.
void Enemy::InitFSM() {
    fsm = std::make_unique<EnemyFSMSystem>(this);
    EnemyFSMSystem* m = fsm.get();
    using T = EnemyTransition;
    using S = EnemyStateID;
    auto patrol = std::make_unique<EnemyPatrolState>(m);
    patrol->AddTransition(T::SeePlayer, S::Chase);
    patrol->AddTransition(T::NoPlayer, S::Observe);
    auto chase = std::make_unique<EnemyChaseState>(m);
    chase->AddTransition(T::NoPlayer, S::Patrol);
    chase->AddTransition(T::LostPlayer, S::Observe);
    chase->AddTransition(T::CatchPlayer, S::Attack);
    auto observe = std::make_unique<EnemyObserveState>(m);
    observe->AddTransition(T::SeePlayer, S::Chase);
    observe->AddTransition(T::NoPlayer, S::Patrol);
    auto attack = std::make_unique<EnemyAttackState>(m);
    attack->AddTransition(T::NoPlayer, S::Patrol);
    attack->AddTransition(T::LostPlayer, S::Chase);
    fsm->AddState(std::move(patrol));
    fsm->AddState(std::move(chase));
    fsm->AddState(std::move(observe));
    fsm->AddState(std::move(attack));
    fsm->currentStateID = S::Patrol;
    beforeStateID = S::Patrol;
}

void Enemy::Update() {
    // Spotting in FixedUpdate does not wait for `startGame`, so `playerTrans` may already be set
    // at the first step taken here.
    if (!GameSys::Instance || !GameSys::Instance->startGame) return;
    if (spotsOnly) {
        if (HumanHunts()) KeepSightLock();
        return;
    }
    motion_.Feed(*gameObject(), "hunter_ai", transform().position(), MeansToMove(),
                 eng::Time::deltaTime());
    if (fsm) fsm->Update(gameObject());
    GetPlayerDis();
}

void Enemy::OnDisable() {
    if (spotsOnly) return;
    motion_.Flush(gameObject()->name(), "hunter_ai");
}

bool Enemy::MeansToMove() const {
    // Attack does not count as walking, so a hunter that stands to strike is not reported as one
    // that means to move.
    const bool going = currentStateID != EnemyStateID::Attack;
    return going && agent && agent->hasPath() && !agent->isStopped() && agent->speed > 0.0f;
}

void Enemy::FixedUpdate() {
    if (spotsOnly && !HumanHunts()) return;
    GetClosestPlayer();
}

// Any collider tagged "Player" counts as a clear view, even one that belongs to somebody other
// than `t`. A line that meets nothing returns false and sets `met` to null, which lets callers
// tell it from a blocked line, where `met` is the obstacle.
bool Enemy::SeesClearly(const eng::Transform& t, eng::GameObject** met) const {
    eng::RaycastHit hit;
    // Sight is blocked by what is solid, not by trigger volumes.
    const bool any =
        eng::Physics::Linecast(EyePosition(), t.position() + eng::Vec3::Up() * kSightRaise, hit,
                               eng::LayerMask::All(), eng::QueryTriggers::Ignore);
    if (met) *met = any ? hit.collider->gameObject() : nullptr;
    return any && hit.collider->gameObject()->CompareTag("Player");
}

void Enemy::KeepSightLock() {
    const std::vector<eng::Transform*>& inMatch = GameSys::Instance->aiPlayers;
    // A student still in the match (not dead) within sight range.
    auto inReach = [&](eng::Transform* t) {
        // Membership is tested first, so a pointer that has left the list is only compared and
        // never dereferenced.
        return std::find(inMatch.begin(), inMatch.end(), t) != inMatch.end() &&
               t->gameObject()->activeInHierarchy() &&
               eng::Distance(t->position(), transform().position()) <= trackDis;
    };
    if (lockedPlayer) {
        if (!inReach(lockedPlayer)) {
            lockedPlayer = nullptr;
        } else if (SeesClearly(*lockedPlayer)) {
            lockCoverLeft_ = kCoverSeconds;
        } else {
            // Cover time adds up only while the view stays blocked, since one clear sight restores
            // it in full. At 0.5 s per frame the 2 s run 1.5, 1.0, 0.5, 0, and the lock drops on
            // the fourth frame.
            lockCoverLeft_ -= eng::Time::deltaTime();
            if (lockCoverLeft_ <= 0.0f) lockedPlayer = nullptr;
        }
    }
    // The nearest student seen takes the lock whenever no cover hides it, as in the chase.
    if (playerTrans && playerTrans != lockedPlayer && inReach(playerTrans) &&
        SeesClearly(*playerTrans)) {
        // A new nearest student replaces a lock that is still in view, and starts with its own
        // full cover time.
        lockedPlayer = playerTrans;
        lockCoverLeft_ = kCoverSeconds;
    }
    if (!lockedPlayer) lockCoverLeft_ = kCoverSeconds;
}

eng::Vec3 Enemy::EyePosition() const {
    return eyes ? eyes->position() : transform().position() + eng::Vec3::Up() * 1.6f;
}

void Enemy::GetClosestPlayer() {
    GameSys* sys = GameSys::Instance;
    if (!sys) return;
    const eng::Vec3 own = transform().position();
    auto consider = [&](eng::Transform* t) {
        if (!t || !t->gameObject()->activeInHierarchy()) return;
        const eng::Vec3 pos = t->position();
        dis = eng::Distance(pos, own);
        angle = eng::Angle(transform().forward(), pos - own);
        // Half the opening lies on either side of forward: with `trackAngle` 90, a target 40
        // degrees off passes and one 50 degrees off does not. The cheap tests come before the line
        // test.
        if (dis > trackDis || angle > trackAngle / 2.0f) return;
        eng::GameObject* met = nullptr;
        const bool clear = SeesClearly(*t, &met);
        if (!met) return;
        LOG_DEBUG("hit===0");
        if (!clear) return;
        LOG_DEBUG("hit===1");
        findPlayerList.push_back(t);
        playersDis.push_back(dis);
        // `posIndex` must grow in step with `findPlayerList`, because GetMinDisPlayer uses a
        // position in one as an index into the other.
        posIndex.push_back(dis);
    };
    for (eng::Transform* t : sys->aiPlayers) consider(t);
    // A human hider is hunted too, after the AI students (who win ties).
    // A human hider on the ground is left alone, as the direct-switch hunter leaves it.
    if (!spotsOnly && sys->player && GameManager::Instance && GameManager::Instance->isHidden &&
        !OutOfPlay(&sys->player->transform())) {
        consider(&sys->player->transform());
    }
    GetMinDisPlayer();
}

// Sorts one copy of the distances and looks the smallest up in the unsorted copy. Distances 4.0,
// 2.5 and 3.1 sort to 2.5 first, which stands at index 1 of `posIndex`, so the second candidate
// wins. The exact float comparison works because both lists hold the same values, and on a tie the
// one added first is found. With no candidate, `playerTrans` keeps its old value.
void Enemy::GetMinDisPlayer() {
    if (findPlayerList.size() == 1) {
        playerTrans = findPlayerList[0];
    } else if (findPlayerList.size() > 1) {
        std::sort(playersDis.begin(), playersDis.end());
        const auto at = std::find(posIndex.begin(), posIndex.end(), playersDis.front());
        playerTrans = findPlayerList[static_cast<size_t>(at - posIndex.begin())];
    }
    findPlayerList.clear();
    playersDis.clear();
    posIndex.clear();
}

void Enemy::GetPlayerDis() {
    UpdateDangerWarning(*this, dangerDis, isAroundPlayer, [this] { HideDangerView(); });
}

void Enemy::HideDangerView() {
    if (GameSys::Instance) GameSys::Instance->SetDangerView(false);
}

void Enemy::DetectMachineUpdate() {
    const int n = GameSys::Instance ? static_cast<int>(GameSys::Instance->machinesTrans.size()) : 0;
    // An index that is still in range is left alone, so calling this repeatedly does not change
    // the goal.
    if (index >= n) index = eng::Application::Current().random().Range(0, n);
}

void Enemy::AttackFX() {
    // Stopping the earlier run first keeps its final step from switching off the effects of the
    // new strike.
    StopSequence("AttactFXPaly");
    StartSequence("AttactFXPaly", AttactFXPaly());
}

// Counted from the start, the slash shows at 0.8 s, the hit at 1.0 s, and both go out at 2.0 s.
eng::Sequence Enemy::AttactFXPaly() {
    co_await eng::Wait(0.8f);
    if (slashFX) slashFX->SetActive(true);
    co_await eng::Wait(0.2f);
    if (hitFX) hitFX->SetActive(true);
    co_await eng::Wait(1.0f);
    if (slashFX) slashFX->SetActive(false);
    if (hitFX) hitFX->SetActive(false);
}

void Enemy::Dazzy() {
    if (agent) agent->SetIsStopped(true);
    if (animator) animator->SetTrigger("dazzy");
    // Dropping the pending call makes a second flash count in full: stunned at 0 s and again at
    // 1.5 s, the hunter is released at 3.5 s, not at 2 s.
    CancelInvoke("EndDazzy");
    Invoke("EndDazzy", kDazzySeconds, [this] { EndDazzy(); });
}

void Enemy::EndDazzy() {
    if (agent) agent->SetIsStopped(false);
    if (animator) animator->SetTrigger("run");
}

// Null gives false, so callers must test the pointer themselves. An object with neither component
// also counts as in play.
bool Enemy::OutOfPlay(const eng::Transform* t) {
    if (!t) return false;
    if (const auto* cm = t->gameObject()->GetComponent<CharacterManager>()) return cm->death;
    if (const auto* ai = t->gameObject()->GetComponent<AIPlayer>()) return ai->death;
    return false;
}

bool Enemy::IsDisguised(const eng::Transform* t) {
    if (!t) return false;
    if (auto* cm = t->gameObject()->GetComponent<CharacterManager>()) return cm->isObject;
    if (auto* ai = t->gameObject()->GetComponent<AIPlayer>()) return ai->isObject;
    return false;
}

// `startPos` belongs to the caller and must survive between calls, as it holds where a disguised
// target was first seen; the zero vector means not yet noted.
void Enemy::DetectPlayerDis(eng::Vec3& startPos) {
    if (!playerTrans || !fsm || OutOfPlay(playerTrans)) return;
    // The last one seen may have gone far off: a chase of one beyond sight range would be
    // dropped in its first step, and the hunter would turn Patrol -> Chase -> Patrol each frame.
    if (eng::Distance(playerTrans->position(), transform().position()) > trackDis) return;
    eng::GameObject* met = nullptr;
    const bool clear = SeesClearly(*playerTrans, &met);
    if (!met) return;
    if (!clear) {
        LOG_DEBUG("有遮掩，看不见玩家");
        return;
    }
    LOG_DEBUG("没有遮掩");
    // The collider may belong to a disguise copy or a body part: the character owns it.
    eng::Transform* target = nullptr;
    if (met->GetComponent<CharacterManager>() || met->GetComponent<AIPlayer>()) {
        target = &met->transform();
    } else if (auto* cm = met->GetComponentInParent<CharacterManager>()) {
        target = &cm->transform();
    } else if (auto* ai = met->GetComponentInParent<AIPlayer>()) {
        target = &ai->transform();
    }
    // Tested again because the character met on the sight line may be another than `playerTrans`.
    if (!target || OutOfPlay(target)) return;
    // The lock is set before the disguise is judged, so a disguised target that keeps still is
    // locked without being chased.
    lockedPlayer = target;
    if (IsDisguised(target)) {
        LOG_DEBUG("物体形态");
        if (startPos == eng::Vec3::Zero()) startPos = target->position();
        // Measured from the first sighting, not from the last frame, so slow creeping adds up: 0.5
        // m away is still ignored, 0.7 m starts the chase.
        if (eng::Distance(target->position(), startPos) > kDisguiseMoveDistance) {
            LOG_DEBUG("人体装作物体形态,追踪玩家");
            fsm->PerformTransition(EnemyTransition::SeePlayer);
        }
        return;
    }
    LOG_DEBUG("人体形态,追踪玩家");
    fsm->PerformTransition(EnemyTransition::SeePlayer);
}
