// The state-machine hunter: a second AI hunter, driven by EnemyFSMSystem and four states
// (Patrol, Observe, Chase, Attack). It spots the AI students of GameSys.aiPlayers (and a human
// hider) within `trackDis` in its vision cone, keeps the nearest one seen as `playerTrans`,
// chases the one it locks and strikes it directly from its attack state in four-second cycles.
//
// It sets itself up when its object starts and steps its machine each frame once play has
// begun (GameSys.startGame); the match controller does not start or pause it, but switches its
// object off when the human hunts and when the match ends. Spotting runs in the physics step.
//
// The same component rides on the human's character (`spotsOnly`, set in the scene): while the
// human hunts it only keeps `lockedPlayer`, the nearest student seen, by the AI hunter's own
// rules (locked when no cover hides it; dropped beyond `trackDis` or after 2 s behind cover),
// so the students see, flee and feel a human hunter as they do the AI one. It never moves the
// character, never strikes and is not `Instance`.
//
// Costs per physics step: one distance and angle test per candidate and one line test per
// candidate in the cone and in range.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "game/ai/MotionWatch.h"
#include "game/ai/hunter/fsm/EnemyFSMSystem.h"

namespace eng {
class Animator;
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace eng

class Enemy : public eng::Behaviour {
  public:
    static inline Enemy* Instance = nullptr;  // set when the object starts

    std::unique_ptr<EnemyFSMSystem> fsm;                    // created at start
    eng::NavMeshAgent* agent = nullptr;                     // taken at start
    eng::Animator* animator = nullptr;                      // taken at start
    EnemyStateID currentStateID = EnemyStateID::NullState;  // the machine's id, copied
    EnemyStateID beforeStateID = EnemyStateID::Patrol;      // the state left last (Chase, Patrol)
    eng::GameObject* slashFX = nullptr;                     // attack effects (scene)
    eng::GameObject* hitFX = nullptr;
    std::vector<eng::Transform*> findPlayerList;  // students seen in this physics step
    std::vector<float> playersDis;                // their distances, sorted when chosen
    std::vector<float> posIndex;                  // their distances, in the order seen
    int index = 0;                                // patrol point, index into GameSys.pathList
    eng::Transform* lockedPlayer = nullptr;       // the target chased or attacked
    eng::Transform* playerTrans = nullptr;        // the nearest seen; kept after it leaves sight
    bool isRuned = false;                         // the patrol's first "run" was given
    float observationRange = 5.0f;                // size of the area searched, m [> 0]
    eng::Transform* eyes = nullptr;               // start of every sight line (scene)
    float trackDis = 5.0f;        // sight range; a chase farther than this is dropped, m [>= 0]
    float trackAngle = 90.0f;     // full opening of the vision cone, degrees [0..360]
    float dangerDis = 5.0f;       // radius of the human's danger warning, m [>= 0]
    bool isAroundPlayer = false;  // the warning is showing
    float dis = 0.0f;             // distance to the student last examined, m
    float angle = 0.0f;           // angle to the student last examined, degrees
    bool spotsOnly = false;       // on the human hunter's character: spotting and lock only (scene)

    // Publishes Instance, takes agent and animation, builds the machine.
    void Start() override;
    // Steps the machine once play has begun, then the danger warning.
    void Update() override;
    // Spotting.
    void FixedUpdate() override;
    void OnDestroy() override;
    // The match is over for this hunter: its figures of motion go out.
    void OnDisable() override;

    void InitFSM();
    // Spotting: collects the students in view and keeps the nearest one as `playerTrans`.
    void GetClosestPlayer();
    void GetMinDisPlayer();
    // The human's danger warning near the hunter; it stays 1 s after the hunter leaves.
    void GetPlayerDis();
    void HideDangerView();
    // A patrol index past the end of the machine list is drawn again.
    void DetectMachineUpdate();
    // The slash and hit effects of one strike.
    void AttackFX();
    // The flash camera stuns the hunter for 2 s.
    void Dazzy();
    void EndDazzy();

    // Patrol and Observe: the nearest student seen, within `trackDis` and not out of play, is
    // locked if no cover hides it, and chased unless it is disguised and has stayed within 0.6 m
    // of where it was first seen (`startPos`, the calling state's).
    void DetectPlayerDis(eng::Vec3& startPos);
    // The human hunter's lock, each frame: the nearest student seen, kept until it is farther
    // than `trackDis` or has stayed behind cover for 2 s (what ends the AI hunter's chase).
    void KeepSightLock();
    // Whether a sight line from the eyes to `t` is clear (it meets a collider tagged "Player");
    // `met` gets the collider met, if any.
    bool SeesClearly(const eng::Transform& t, eng::GameObject** met = nullptr) const;
    // Whether `t` is a human hider lying knocked down or a dead student: no target to spot,
    // chase or strike.
    static bool OutOfPlay(const eng::Transform* t);
    // Whether `t` (a human character or a state-machine student) wears a disguise object.
    static bool IsDisguised(const eng::Transform* t);

    // The point sight lines start from (the eyes, or a head height over the feet).
    eng::Vec3 EyePosition() const;

    static constexpr float kSightRaise = 1.0f;    // sight lines aim this far above a target
    static constexpr float kDazzySeconds = 2.0f;  // length of the flash-camera stun
    // A disguise that moves this far is chased, m.
    static constexpr float kDisguiseMoveDistance = 0.6f;
    // Behind cover this long, a chased one is lost, s.
    static constexpr float kCoverSeconds = 2.0f;

  private:
    eng::Sequence AttactFXPaly();
    // Walking somewhere (for the figures of motion).
    bool MeansToMove() const;
    // Whether the human hunts with this body (a `spotsOnly` component steps only then).
    static bool HumanHunts();
    MotionWatch motion_;
    float lockCoverLeft_ = kCoverSeconds;  // the human hunter's lock: cover time left, s
};
