// The computer-controlled hunter of a match in which the human hides (the direct-switch hunter:
// one switch over its state). It walks its patrol route to and fro, looks around at each point,
// spots hiders with a vision cone and, close by, in every direction, chases and attacks the one
// it locks, runs to any machine somebody starts to decode (the repair alarm overrides every
// other state), can be stunned by the flash camera and drives the danger warning of the human.
//
// The blow itself is dealt by the melee weapon that the attack animation drives; it hurts only
// while `lockedPlayer` is set. The match controller calls InitEnemy at the start of play, sets
// `isPause` from the settings panel and deactivates this object when the match ends (which ends
// its sequences and delayed calls).
//
// States change only through SetEnemyState; entering a state again repeats its entry action,
// which is how a chase is refreshed every frame while the target is in view. Once `End`, never
// again anything (nothing in the game requests it).
//
// Costs per frame: one distance test for the warning; in Patrol and Chase one sphere overlap on
// layer "Player" and at most one line test per candidate in it. Other states query nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ParentComponentMemo.h"
#include "engine/core/Sequence.h"
#include "game/ai/MotionWatch.h"
#include "game/ai/hunter/EnemyAIState.h"

namespace eng {
class Animator;
class Collider;
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace eng

class AiPlayer;
class CharacterManager;

class EnemyAI : public eng::Behaviour {
  public:
    static inline EnemyAI* Instance = nullptr;  // the hunter AI of the loaded match

    eng::NavMeshAgent* agent = nullptr;    // the hunter's navigation agent, taken when created
    eng::Animator* animator = nullptr;     // its animation controller, taken when created
    eng::GameObject* enemyBody = nullptr;  // the body: seeing, distances, "where the hunter is"
    EnemyAIState currentState = EnemyAIState::Idel;
    EnemyAIState lastState = EnemyAIState::Idel;
    bool canAtk = true;          // an attack may start; cleared for `atkCD` by each blow event
    bool isAttackState = false;  // the 3 s chase re-check (ExitAttackState) is running
    float trackDis = 6.0f;       // radius searched for hiders, m [limit: >= 0]
    float warnDis = 3.0f;        // a hider this close is seen in any direction, m [>= 0]
    float attackDis = 1.5f;      // attack range, m; an attack goes on up to +0.5 [>= 0]
    float trackAngle = 140.0f;   // full opening of the vision cone, degrees [limit: 0..360]
    eng::Transform* lockedPlayer = nullptr;  // the hider chased (a hider's transform) or none
    float atkCD = 1.5f;                      // attack cool-down, s [limit: >= 0]
    float chaseSpeed = 5.0f;         // agent speed in Chase and ChaseRepair, m/s [limit: >= 0]
    float patrolSpeed = 3.0f;        // agent speed in Patrol, m/s [limit: >= 0]
    float patrolCD = 2.0f;           // seconds spent looking around at a patrol point [>= 0]
    int patrolStep = 0;              // current patrol point, index into GameSys.pathList
    bool isPatrolBack = false;       // walking the route backwards
    float dangerDis = 5.0f;          // radius of the human's danger warning, m [limit: >= 0]
    bool isAroundPlayer = false;     // the warning is showing
    bool hasPlayerInRepair = false;  // somebody started decoding: overrides every state
    float lockTime = 5.0f;           // a lock on a disguised or invisible hider holds this long, s
    float lockTimer = 0.0f;          // counts `lockTime` down (only in Patrol and Chase)
    eng::Vec3 tempChasePos;          // where the repairer was when the hunter set off to it
    bool isPause = false;            // per-frame logic suspended (settings panel)

    // Publishes Instance; takes the agent and the animation controller; hooks the blow event.
    void Awake() override;
    // The per-frame decision (unless paused), then the danger warning.
    void Update() override;
    void OnDestroy() override;
    // Deactivated at the end of the match: its figures of movement go out.
    void OnDisable() override;

    // Play begins with a human hider: look around first, the first patrol leg `patrolCD` later.
    void InitEnemy();
    // The only way to change state; the repair alarm turns every request into ChaseRepair.
    void SetEnemyState(EnemyAIState requested);
    // The per-frame decision of the current state.
    void UpdateEnemyState();
    // The hider the hunter locks this frame, or none (the first candidate judged decides).
    eng::Transform* GetClosestPlayer();
    // Shows the human's danger warning near the hunter; hides it 1 s after the hunter leaves.
    void GetPlayerDis();
    void HideDangerView();
    // Turns a tenth of the remaining way towards the locked hider.
    void WatchPlayer();
    // Switches the animation to "Attack" (its events swing the weapon).
    void Attack();
    // The blow event of the attack animation: starts the attack cool-down.
    void AttackEvent();
    // The flash camera stuns the hunter for 4 s.
    void Dazzy();
    void EndDazzy();

    static constexpr float kAttackKeepMargin = 0.5f;   // an attack goes on up to attackDis + this
    static constexpr float kChaseKeepDistance = 2.0f;  // the 3 s re-check keeps a chase within
    static constexpr float kRepairRecheckSeconds = 8.0f;  // ChaseRepair is reviewed after this
    static constexpr float kChaseRecheckSeconds = 3.0f;   // Chase is reviewed after this
    static constexpr float kDazzySeconds = 4.0f;          // length of the flash-camera stun
    static constexpr float kDangerLingerSeconds = 1.0f;   // the warning stays after leaving
    static constexpr float kRollBelowLockTimer = 0.1f;    // a disguised hider is rolled below this

  private:
    eng::Sequence AtkCD();
    eng::Sequence ExitAttackState();
    eng::Sequence ExitChaseState();
    eng::Sequence ReadyToPatrol();
    // The next patrol point: forwards to the last one, then back to the first, and so on.
    void AdvancePatrolStep();
    // On the round or a chase: counts the lock down, then answers a student at a machine first
    // (true: now chasing the repairer, nothing more this frame) or goes after one in sight.
    bool LookForPrey(float dt);
    // In reach of the prey: stands still and swings when the weapon is ready, else looks round.
    void HaltToStrike();
    // Distance from the body to `t` (to the lock, usually).
    float DistanceTo(const eng::Transform* t) const;
    float DistanceTo(eng::Vec3 p) const;
    eng::Vec3 BodyPosition() const;

    // On its way somewhere: on the round or a chase, with a path and a pace.
    bool MeansToMove() const;
    MotionWatch motion_;
    // The sight query's results: the hunter looks at no more than this many hiders at once.
    static constexpr int kMaxCandidates = 32;
    eng::Collider* candidates_[kMaxCandidates] = {};
    // Whose character each collider seen belongs to, remembered while the hierarchy holds.
    eng::ParentComponentMemo<CharacterManager> seenHuman_;
    eng::ParentComponentMemo<AiPlayer> seenStudent_;
};
