// The computer-controlled student of a match (the direct-switch hider: one switch over its
// state, no state objects). It walks from cipher machine to cipher machine, decides by its skill
// and the match clock whether to decode the machine it reached, decodes it until it is done,
// picks another machine whenever it sees the AI hunter, is slowed by the hunter's blows and
// knocked down by the fourth one. Down, it crawls on; it may get up by itself once per match
// (only beside a human hider), be healed by the human hider, or stay down. A knocked-down AI
// hider counts as eliminated for a human hunter.
//
// The match controller starts it (StartAI), pauses it (isPause) and deactivates it at the end.
// States change only through SetAIState; entering a state runs its entry action at once, so a
// blow runs Hurt -> (Dying) -> RunAway -> Search within one call.
//
// Costs per frame (not paused, not Death): one distance test to the target machine, one angle
// test to the hunter and, when the hunter is within `lookDis` and in the cone, one line test
// every `kSightSeconds` at most.
// Starting or stopping a repair costs one sphere overlap on layer "Machine".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ParentComponentMemo.h"
#include "engine/core/Sequence.h"
#include "game/ai/MotionWatch.h"
#include "game/ai/hiders/AIPlayerType.h"
#include "game/ai/hiders/AiPlayerState.h"
#include "game/data/CharacterData.h"

namespace eng {
class Animator;
class Collider;
class GameObject;
class NavMeshAgent;
class Outline;
class Transform;
}  // namespace eng

class AiInteractable;
class EnemyAI;
class Machine;

class AiPlayer : public eng::Behaviour {
  public:
    eng::NavMeshAgent* agent = nullptr;  // the hider's navigation agent, taken when created
    eng::Animator* animator = nullptr;   // its animation controller, taken when created
    eng::GameObject* body = nullptr;     // the first child: the visible body, named in the tips
    AiInteractable* ai = nullptr;        // the rescue by the human hider, taken when created
    eng::Outline* outline = nullptr;     // shown to a human hunter while this hider decodes
    CharacterData data;  // the catalogue record, handed over by the status panel; isMan: voice
    AIPlayerType aiType = AIPlayerType::Low;  // skill (scene)
    AiPlayerState currentState = AiPlayerState::NullState;
    AiPlayerState lastState = AiPlayerState::NullState;
    int hpValue = 3;           // blows taken before going down [limit: >= 0]
    float moveSpeed = 5.0f;    // agent speed beside a human hider, m/s [limit: >= 0]
    float hideSpeed = 3.0f;    // agent speed whenever the human hunts, m/s [limit: >= 0]
    float repairDis = 5.0f;    // radius searched for the machine to start/stop, m [>= 0]
    float lookDis = 20.0f;     // how far the hider sees the hunter, m [limit: >= 0]
    float lookAngle = 160.0f;  // full opening of the vision cone, degrees [limit: 0..360]
    float hurtCD = 5.0f;       // seconds the hurt animation lasts [limit: >= 0]
    int machinesIndex = 0;     // target machine, index into GameSys's machine lists
    eng::Transform* enemyTran = nullptr;  // the AI hunter's body, taken at start
    float enemyDis = 0.0f;                // last measured distance to the hunter, m
    float angle = 0.0f;                   // last measured angle to the hunter, degrees
    bool findEnemy = false;               // the hider has seen the hunter (kept while out of sight)
    bool repair = false;                  // decoding (the hunter and the status panel read it)
    Machine* currentMachine = nullptr;    // the machine being decoded
    bool beAttack = false;                // cleared on every blow (the status panel reads it)
    bool isDying = false;                 // knocked down
    bool lockRepair = true;               // a `middle` hider may accept a repair only while clear
    bool lockAccelerate = true;           // an acceleration roll may be made
    float lockAccelerateTime = 7.0f;      // cool-down between acceleration rolls, s
    bool isAccelerate = true;             // the one acceleration effect is still available
    bool isAutoRevive = false;            // the one self-revive roll has been made
    bool isPause = false;                 // per-frame logic suspended (settings panel)

    // Takes the agent, the animation controller, the body, the rescue and the outline.
    void Awake() override;
    // Takes the hunter's body, draws the first machine, sets the walking pace.
    void Start() override;
    // The per-frame decision of the current state, then the look for the hunter.
    void Update() override;
    // Deactivated at the end of the match: its figures of movement go out.
    void OnDisable() override;

    // The match begins: off to a machine.
    void StartAI();
    // The only way to change state: leaves the old one, then runs the new one's entry action.
    void SetAIState(AiPlayerState state);
    // A blow of the hunter's weapon landed on this hider.
    void BeAttack();
    // Starts decoding the machine within `repairDis` of the body (nothing while down).
    void StartRepair();
    // Stops decoding the machine within `repairDis` of the body.
    void StopRepair();
    // Agent speed: `speed` beside a human hider, `hideSpeed` when the human hunts.
    void SetMoveSpeed(float speed);
    // The one self-revive roll of the match, weighted by the clock; a win gets up 3 s later.
    void AiReviveAuto();
    // Drops a disguise object (the second child) and shows the body again.
    void ReturnToAdultForm();
    // The skill rule: whether this hider stops to decode the machine it reached.
    bool IntoRepair();
    // Another target machine (or none left: keeps running about).
    void UpdateMachinePoint();
    // Looks for the AI hunter: sets or clears `findEnemy`.
    void DetectEnemy();
    // The acceleration roll made on every entry into Search.
    void Accelerate();
    // Restores the normal pace once per match; `accelerateTime` is not used by any rule.
    void SetAccelerate(float accelerateTime);

    // Meeting a machine's trigger while decoding takes it; leaving it stops the repair.
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

    // Hard limits of the rules, in the game's terms.
    static constexpr float kArriveDistance = 1.5f;  // the body this close to a machine's point
    static constexpr float kHurtLeaveSpeed = 2.5f;  // pace after a hurt ends, m/s
    static constexpr float kHurtSpeed = 0.5f;       // pace while hurt, m/s
    static constexpr float kCrawlSpeed = 0.2f;      // pace while down, m/s
    // A fleeing hider runs this far towards each machine it draws before it draws again...
    static constexpr float kFleeRedrawDistance = 2.5f;    // metres
    static constexpr float kFleeRedrawMinSeconds = 0.5f;  // ...and at least this long
    // With the hunter in range and in the cone, the hider looks along the sight line at most
    // this often, seconds (sooner than a person reacts; the first look in range is at once).
    static constexpr float kSightSeconds = 0.1f;

  private:
    // Whether what the sight line met belongs to the hunter, remembered while the hierarchy
    // holds.
    eng::ParentComponentMemo<EnemyAI> seenHunter_;
    // Waits `hurtCD`, then the hurt pose ends and the hider searches again.
    eng::Sequence HurtToMove();
    // Waits 3 s, then the hider gets up by itself.
    eng::Sequence DelayHeal();
    // Draws a target machine and heads for it.
    void ChooseRandomMachine();
    // The first machine whose collider lies within `repairDis` of the body, or none.
    Machine* NearestMachine() const;
    // Whether the human plays a hider (GameManager.isHidden).
    static bool HumanIsHider();
    // On its way somewhere: searching or fleeing with a path and a pace.
    bool MeansToMove() const;

    MotionWatch motion_;
    float fleeHold_ = 0.0f;   // seconds until a fleeing hider draws its next machine
    float sightWait_ = 0.0f;  // seconds until the next look along the sight line may be taken
};
