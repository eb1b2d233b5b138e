// The state-machine student: a second AI hider, driven by PlayerFSMSystem and six states
// (Search, Repair, RunAway, Object, BeAttacked, Death). It walks to cipher machines and decodes
// them as its skill allows, flees when the state-machine hunter `Enemy` locks it or comes near,
// disguises as a scene object nearby, and dies on the sixth blow that reaches it.
//
// It sets itself up when its object starts and steps its machine each frame once play has
// begun (GameSys.startGame); the match controller neither starts nor pauses it. Its sight,
// object search, disguise timer and repair lock run in the physics step and write the flags
// the next frame's decisions read. Only the hunter's attack state (or a human hunter's weapon)
// hurts it, by setting `beAttack`.
//
// Object layout: the first child is the body; a disguise is a copy of a scene object added as
// the second child. `eyes` must not be a direct child (a direct second child is taken for a
// disguise and dropped): the scene puts it inside the body.
//
// Costs per physics step (not dead): one angle and distance test to the hunter, at most one line
// test, one sphere overlap on layer "Object" (4 m).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/ai/MotionWatch.h"
#include "game/ai/hiders/AIPlayerType.h"
#include "game/ai/hiders/fsm/PlayerFSMSystem.h"

namespace eng {
class Animator;
class Collider;
class NavMeshAgent;
class Transform;
}  // namespace eng

class Enemy;
class Machine;

class AIPlayer : public eng::Behaviour {
  public:
    eng::NavMeshAgent* agent = nullptr;                       // taken at start
    eng::Animator* animator = nullptr;                        // taken at start
    PlayerStateID currentStateID = PlayerStateID::NullState;  // the machine's id, copied
    AIPlayerType aiType = AIPlayerType::Low;                  // skill (scene)
    std::unique_ptr<PlayerFSMSystem> fsm;                     // created at start
    int lifeValue = 5;                  // blows taken before death [limit: >= 0]
    float moveSpeed = 6.0f;             // agent speed at start, m/s [limit: >= 0]
    int index = 0;                      // target machine, index into GameSys.machinesTrans
    eng::GameObject* body = nullptr;    // first child, taken at start
    Machine* currentMachine = nullptr;  // the machine being decoded
    float runAwayRange = 20.0f;         // radius for escape points, m [limit: > 0]
    bool isObject = false;              // disguised as a scene object
    bool findObject = false;            // an object to copy lies within 4 m
    bool findEnemy = false;   // the hunter was seen (kept while out of the cone, not out of range)
    bool isCollider = false;  // the last sight line met something other than the hunter
    bool hide = false;        // disguised out of the hunter's sight for 2.5 s
    bool lockRepair = true;   // a `middle` student accepts a repair only while clear
    float lockRepairTime = 60.0f;           // seconds until `lockRepair` clears
    bool beAttack = false;                  // a blow landed (set by the hunter)
    bool death = false;                     // the last blow was lethal
    bool repair = false;                    // decoding
    eng::Transform* enemyTran = nullptr;    // the hunter's body, taken at start
    std::vector<eng::Collider*> colliders;  // the objects found by the last object search
    eng::Transform* eyes = nullptr;         // start of the sight line (scene)
    float lookDis = 20.0f;                  // sight range, m [limit: >= 0]
    float lookAngle = 160.0f;               // full opening of the vision cone, degrees [0..360]
    float enemyDis = 0.0f;                  // last distance to the hunter, m
    float angle = 0.0f;                     // last angle to the hunter, degrees
    float hideTime = 0.0f;                  // seconds disguised with the sight line blocked
    bool lockObj = true;                    // a disguise roll may be made
    float objTime = 5.0f;                   // cool-down between disguise rolls, s
    bool lockAccelerate = true;             // an acceleration roll may be made
    float lockAccelerateTime = 7.0f;        // cool-down between acceleration rolls, s
    bool isAccelerate = true;               // the acceleration effect is still available

    // Takes agent, animation, hunter, body and a first machine, then builds the machine.
    void Start() override;
    // Steps the machine once play has begun.
    void Update() override;
    // Sight, object search, disguise timer and repair lock (not once dead).
    void FixedUpdate() override;
    // The match is over for this student: its figures of motion go out.
    void OnDisable() override;

    // Builds the six states and their transitions; Search is current.
    void InitFSM();

    // Disguise.
    void BecomeObject();
    void ReturnToAdultForm();
    void DetectOnlyObject();
    void SeeObject();
    // Acceleration roll (Search and RunAway) and its one effect; the argument is unused.
    void Accelerate();
    void SetAccelerate(float accelerateTime);
    // Repair.
    bool IntoRepair();
    void StartRepair();
    void StopRepair();
    void DetectRepairTime();
    void DetectMachineUpdate();
    void SetMoveSpeed(float speed);
    // Sight and object search of the physics step.
    void DetectEnemy();
    void DetectObj();
    void DetectHide();

    // At the machine standing at `machine`: within `distance` of it, or (a machine whose
    // nearest walkable ground lies farther off) standing still within kMachineReach of it.
    bool AtMachine(eng::Vec3 machine, float distance) const;
    // A point on the nav mesh within `range` of a random offset around the student.
    eng::Vec3 GetRunAwayPos(float range) const;
    // The state-machine hunter's component on the hunter's object, or none (a human hunter).
    Enemy* HunterOf() const;
    // Whether the hunter's lock is on this student (false when there is no lock or no hunter).
    bool LockedByHunter(const Enemy* enemy) const;

    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

    static constexpr float kObjectSearchRadius = 4.0f;  // m
    static constexpr float kHideSeconds = 2.5f;         // disguised and unseen this long: hidden
    static constexpr float kSightRaise = 1.0f;          // sight lines aim this far above a target
    static constexpr int kEscapeDraws = 30;       // draws of an escape point before staying put
    static constexpr float kMachineReach = 2.0f;  // m: a walk's end this near is at the machine
    static constexpr float kStillSpeed = 0.1f;    // m/s: slower than this is standing still

  private:
    // Walking somewhere (for the figures of motion).
    bool MeansToMove() const;
    MotionWatch motion_;
    // The machine whose collider the student's trigger is touching (entered, not yet left).
    Machine* touching_ = nullptr;
};
