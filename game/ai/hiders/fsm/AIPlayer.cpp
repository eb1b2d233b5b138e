/*
 * Drives one computer-controlled student through a state machine that it builds itself at start.
 * Each physics step measures the surroundings (hunter, copyable objects, time spent hidden, repair
 * lock) and writes the results into flags and timers on the student. Each frame steps the state
 * machine, and the methods for disguise, pace and repair act on those stored results instead of
 * measuring again. Repair is shared with the trigger callbacks: touching_ remembers the machine in
 * reach and currentMachine the one being decoded, so a repair can begin on arrival or on contact.
 */
#include "game/ai/hiders/fsm/AIPlayer.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/ai/hiders/fsm/PlayerBeAtteckState.h"
#include "game/ai/hiders/fsm/PlayerDeathState.h"
#include "game/ai/hiders/fsm/PlayerObjectState.h"
#include "game/ai/hiders/fsm/PlayerRepairState.h"
#include "game/ai/hiders/fsm/PlayerRunAwayState.h"
#include "game/ai/hiders/fsm/PlayerSearchState.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/ai/hunter/fsm/Enemy.h"
#include "game/character/Machine.h"
#include "game/framework/GameManager.h"
#include "game/match/GameSys.h"

namespace {

// Gives 0 while there is no GameSys, so a caller can't assume that an index drawn from this count
// is usable; StartRepair checks the bounds again.
int MachineCount() {
    return GameSys::Instance ? static_cast<int>(GameSys::Instance->machinesTrans.size()) : 0;
}

int Draw(int a, int b) {
    return eng::Application::Current().random().Range(a, b);
}

}  // namespace

void AIPlayer::Start() {
    agent = gameObject()->GetComponent<eng::NavMeshAgent>();
    animator = gameObject()->GetComponent<eng::Animator>();
    // The hunter's body: the direct-switch hunter's body where there is one; beside a human
    // hunter the human's character; otherwise the state-machine hunter's object "Enemy".
    if (EnemyAI::Instance && EnemyAI::Instance->enemyBody) {
        enemyTran = &EnemyAI::Instance->enemyBody->transform();
    } else if (GameManager::Instance && !GameManager::Instance->isHidden && GameSys::Instance &&
               GameSys::Instance->player) {
        enemyTran = &GameSys::Instance->player->transform();
    } else if (eng::GameObject* hunter = gameObject()->app().Find("Enemy")) {
        enemyTran = &hunter->transform();
    }
    if (transform().childCount() > 0) body = transform().GetChild(0)->gameObject();
    index = Draw(0, MachineCount());
    // Has to come last: InitFSM sets the animation values and the agent's speed through the
    // pointers taken above.
    InitFSM();
}

void AIPlayer::InitFSM() {
    fsm = std::make_unique<PlayerFSMSystem>(this);
    PlayerFSMSystem* m = fsm.get();
    using T = PlayerTransition;
    using S = PlayerStateID;

    // Transitions are added while the local pointer still owns the state; after the std::move into
    // AddState below, the pointer is empty.
    auto search = std::make_unique<PlayerSearchState>(m);
    search->AddTransition(T::NoEnemy, S::Search);
    search->AddTransition(T::SeeEnemy, S::RunAway);
    search->AddTransition(T::SeeMachine, S::Repair);
    search->AddTransition(T::BeObject, S::Object);
    auto repairState = std::make_unique<PlayerRepairState>(m);
    repairState->AddTransition(T::NoEnemy, S::Search);
    repairState->AddTransition(T::SeeEnemy, S::RunAway);
    auto runAway = std::make_unique<PlayerRunAwayState>(m);
    runAway->AddTransition(T::NoEnemy, S::Search);
    // Neither Search nor Repair has a CatchEnemy entry, so by this table a student in those states
    // reaches BeAttacked only by way of RunAway or Object.
    runAway->AddTransition(T::CatchEnemy, S::BeAttacked);
    runAway->AddTransition(T::BeObject, S::Object);
    auto beAttacked = std::make_unique<PlayerBeAtteckState>(m);
    beAttacked->AddTransition(T::SeeEnemy, S::RunAway);
    beAttacked->AddTransition(T::Death, S::Death);
    // Gets no transitions, so the table offers no way out of Death.
    auto dead = std::make_unique<PlayerDeathState>(m);
    auto object = std::make_unique<PlayerObjectState>(m);
    object->AddTransition(T::NoEnemy, S::Search);
    object->AddTransition(T::SeeEnemy, S::RunAway);
    object->AddTransition(T::CatchEnemy, S::BeAttacked);

    fsm->AddState(std::move(search));
    fsm->AddState(std::move(repairState));
    fsm->AddState(std::move(runAway));
    fsm->AddState(std::move(beAttacked));
    fsm->AddState(std::move(dead));
    fsm->AddState(std::move(object));
    // Written straight into the machine instead of going through a transition; this line does not
    // touch the student's own copy, currentStateID.
    fsm->currentStateID = S::Search;

    if (animator) {
        animator->SetFloat("Speed", 6.0f);
        animator->SetFloat("MotionSpeed", 1.0f);
    }
    if (agent) agent->speed = moveSpeed;
}

void AIPlayer::Update() {
    if (!fsm || !GameSys::Instance || !GameSys::Instance->startGame) return;
    // Fed before the machine steps, so MeansToMove judges the state, path and speed as they stood
    // before this frame's decision.
    motion_.Feed(*gameObject(), "hider_ai", transform().position(), MeansToMove(),
                 eng::Time::deltaTime());
    fsm->Update(gameObject());
}

void AIPlayer::OnDisable() {
    motion_.Flush(gameObject()->name(), "hider_ai");
}

// NullState counts as walking here. In the other states outside Search and RunAway the student may
// stand still without being reported as meaning to move.
bool AIPlayer::MeansToMove() const {
    const bool going = currentStateID == PlayerStateID::Search ||
                       currentStateID == PlayerStateID::RunAway ||
                       currentStateID == PlayerStateID::NullState;
    return going && agent && agent->hasPath() && !agent->isStopped() && agent->speed > 0.0f;
}

// DetectEnemy runs before DetectHide, which reads the isCollider it has just written; swapping
// them would time the disguise with the previous step's sight line.
void AIPlayer::FixedUpdate() {
    if (currentStateID == PlayerStateID::Death) return;
    DetectEnemy();
    DetectObj();
    DetectHide();
    DetectRepairTime();
}

// Has three outcomes: findEnemy is set, cleared, or left as it was. The early returns also leave
// isCollider alone, so DetectHide goes on with the result of the last sight line that met
// something.
void AIPlayer::DetectEnemy() {
    if (!enemyTran || !enemyTran->gameObject()->activeInHierarchy()) return;
    const eng::Vec3 own = transform().position();
    const eng::Vec3 target = enemyTran->position();
    enemyDis = eng::Distance(target, own);
    angle = eng::Angle(transform().forward(), target - own);
    // Sight is kept while the hunter is only out of the cone, not once it is beyond sight range:
    // a stale sighting kept a disguised student hidden, and an Advanced one abandoning every
    // repair, with the hunter far across the school.
    if (enemyDis > lookDis) {
        findEnemy = false;
        return;
    }
    // The angle is measured from straight ahead, hence the half: an opening of 160 admits a hunter
    // up to 80 degrees to either side. RunAway skips the test, so a fleeing student also notices a
    // hunter behind it.
    if (angle > lookAngle / 2.0f && currentStateID != PlayerStateID::RunAway) return;
    const eng::Vec3 from = eyes ? eyes->position() : own + eng::Vec3::Up() * 1.4f;
    eng::RaycastHit hit;
    // Sight is blocked by what is solid, not by trigger volumes.
    if (!eng::Physics::Linecast(from, target + eng::Vec3::Up() * kSightRaise, hit,
                                eng::LayerMask::All(), eng::QueryTriggers::Ignore)) {
        return;
    }
    // The hunter is what is tagged "Enemy", or the hunter's own body (a human hunter's
    // character keeps the tag "Player").
    eng::GameObject* met = hit.collider->gameObject();
    if (met->CompareTag("Enemy") || met->transform().IsChildOf(enemyTran)) {
        findEnemy = true;
        isCollider = false;
    } else {
        findEnemy = false;
        isCollider = true;
    }
}

// The list is kept as well as the flag, because BecomeObject copies its first entry.
void AIPlayer::DetectObj() {
    static const int objectLayer = eng::LayerMask::NameToLayer("Object");
    colliders = eng::Physics::OverlapSphere(transform().position(), kObjectSearchRadius,
                                            eng::LayerMask::Of(objectLayer));
    findObject = !colliders.empty();
}

// Only an unbroken stretch counts: 2.4 s blocked followed by one step with isCollider clear starts
// again from 0. This method sets hide but never clears it.
void AIPlayer::DetectHide() {
    if (!isObject) return;
    if (isCollider) {
        hideTime += eng::Time::deltaTime();
        if (hideTime >= kHideSeconds) hide = true;
    } else {
        hideTime = 0.0f;
    }
}

// Counts down once per locking. After the lock clears, the method does nothing until lockRepair is
// set again, and the newly drawn time is already waiting for that next lock.
void AIPlayer::DetectRepairTime() {
    if (!lockRepair) return;
    lockRepairTime -= eng::Time::deltaTime();
    if (lockRepairTime <= 0.0f) {
        lockRepair = false;
        lockRepairTime = static_cast<float>(Draw(30, 60));
    }
}

// Relies on repeated calls, since the cool-down runs only inside it. A roll, won or lost, blocks
// the next one for 5 s; the call that finds the time used up merely unlocks, and a later call
// rolls. A draw of 5 disguises a middle student but not a Low one.
void AIPlayer::SeeObject() {
    if (findObject && lockObj) {
        const int r = Draw(0, 10);
        LOG_DEBUG("进入变身状态");
        if (aiType == AIPlayerType::Advanced || (aiType == AIPlayerType::middle && r < 6) ||
            (aiType == AIPlayerType::Low && r <= 1)) {
            BecomeObject();
        }
        lockObj = false;
        objTime = 5.0f;
    } else if (objTime <= 0.0f) {
        lockObj = true;
    } else {
        objTime -= eng::Time::deltaTime();
    }
}

void AIPlayer::BecomeObject() {
    if (colliders.empty() || !colliders[0]) return;
    isObject = true;
    static const int playerLayer = eng::LayerMask::NameToLayer("Player");
    eng::GameObject* copy =
        gameObject()->app().Instantiate(colliders[0]->gameObject(), &transform());
    if (copy) {
        copy->transform().SetLocalPosition(eng::Vec3::Zero());
        // Taking the copy off the layer that DetectObj searches keeps the student from finding its
        // own disguise as an object to copy.
        copy->SetLayer(playerLayer);
        copy->SetTag("Player");
        copy->AddComponent<eng::BoxCollider>();
    }
    if (body) body->SetActive(false);
    DetectOnlyObject();
}

// With body, old disguise and new disguise as children 0, 1 and 2, this drops child 1, the older
// copy. With only body and one disguise the count is 2 and nothing goes.
void AIPlayer::DetectOnlyObject() {
    if (transform().childCount() > 2)
        gameObject()->app().Destroy(transform().GetChild(1)->gameObject());
}

// May be called without a disguise, as StartRepair does: with the body as sole child nothing is
// destroyed, and child 0 is never touched.
void AIPlayer::ReturnToAdultForm() {
    isObject = false;
    if (transform().childCount() > 1)
        gameObject()->app().Destroy(transform().GetChild(1)->gameObject());
    if (body) body->SetActive(true);
}

// Uses the same roll and cool-down pattern as SeeObject, with 7 s. In states other than Search and
// RunAway a call only runs the cool-down. A draw of 6 wins for middle and loses for Low.
void AIPlayer::Accelerate() {
    if ((currentStateID == PlayerStateID::Search || currentStateID == PlayerStateID::RunAway) &&
        lockAccelerate) {
        const int r = Draw(0, 10);
        LOG_DEBUG("进入加速状态");
        if (aiType == AIPlayerType::Advanced || (aiType == AIPlayerType::middle && r <= 7) ||
            (aiType == AIPlayerType::Low && r <= 4)) {
            SetAccelerate(0.0f);
        }
        lockAccelerate = false;
        lockAccelerateTime = 7.0f;
    } else if (lockAccelerateTime <= 0.0f) {
        lockAccelerate = true;
    } else {
        lockAccelerateTime -= eng::Time::deltaTime();
    }
}

// Works once: later winning rolls return at the first line. With the default moveSpeed of 6 the
// pace drops to 4 m/s.
void AIPlayer::SetAccelerate(float /*accelerateTime*/) {
    if (!isAccelerate) return;
    if (animator) {
        animator->SetFloat("Speed", 6.0f);
        animator->SetFloat("MotionSpeed", 1.0f);
    }
    // The one "acceleration" settles the student at a pace the hunter can match.
    if (agent) agent->speed = 4.0f;
    isAccelerate = false;
}

bool AIPlayer::IntoRepair() {
    // Drawn before the switch, so each call uses up a number from the shared random source even
    // for skills that ignore it.
    const int r = Draw(0, 10);
    switch (aiType) {
        case AIPlayerType::Advanced:
            return true;
        case AIPlayerType::middle:
            return MiddleTakesRepair(r, lockRepair);
        case AIPlayerType::Low:
            return false;
    }
    return false;
}

void AIPlayer::StartRepair() {
    LOG_INFO("StartRepair");
    // OnTriggerEnter starts a machine only while this flag is set, so it also covers a machine
    // reached after this call.
    repair = true;
    ReturnToAdultForm();
    if (animator) animator->SetBool("Repair", true);
    // A machine whose reach the student already stands in is started at once: its trigger
    // met the student before the repair began and will not meet it again.
    Machine* at = touching_;
    GameSys* sys = GameSys::Instance;
    // A distance of 0 leaves practically only AtMachine's standstill rule: the student must be
    // within 2 m of its target and have stopped.
    if (!at && sys && index >= 0 && index < static_cast<int>(sys->machinesTrans.size()) &&
        sys->machinesTrans[index] && AtMachine(sys->machinesTrans[index]->position(), 0.0f)) {
        at = sys->machinesTrans[index]->gameObject()->GetComponent<Machine>();
    }
    // A machine that already has a repairPlayer is left alone, and currentMachine is not changed.
    if (at && !at->repairPlayer) {
        currentMachine = at;
        at->StartRepair(gameObject());
    }
}

// Ends only the student's side, the flag and the pose. currentMachine and the machine's own repair
// are not touched here; OnTriggerExit ends those when the student leaves.
void AIPlayer::StopRepair() {
    LOG_INFO("StopRepair");
    repair = false;
    if (animator) animator->SetBool("Repair", false);
}

// Needed when the machine list shrinks: with 6 machines left, index 6 is redrawn while 5 is kept,
// though it may now mean another machine.
void AIPlayer::DetectMachineUpdate() {
    const int n = MachineCount();
    if (index >= n) index = Draw(0, n);
}

void AIPlayer::SetMoveSpeed(float speed) {
    if (agent) agent->speed = speed;
}

// The offset is drawn from a square and then moved to walkable ground up to range away, so the
// point can lie beyond range: for 20 m, a corner is about 28 m off, plus up to 20 m.
eng::Vec3 AIPlayer::GetRunAwayPos(float range) const {
    const eng::Vec3 own = transform().position();
    eng::Random& random = eng::Application::Current().random();
    // Bounded: a student far from any walkable ground stays where it is.
    for (int i = 0; i < kEscapeDraws; ++i) {
        const float dx = random.Range(-range, range);
        const float dz = random.Range(-range, range);
        eng::NavMeshHit hit;
        if (eng::NavMesh::SamplePosition(own + eng::Vec3{dx, 0.0f, dz}, hit, range)) {
            return hit.position;
        }
    }
    return own;
}

bool AIPlayer::AtMachine(eng::Vec3 machine, float distance) const {
    const float d = eng::Distance(transform().position(), machine);
    if (d <= distance) return true;
    // Standing still near it: the walk got as close as the ground lets it.
    return d <= kMachineReach && agent && !agent->pathPending() &&
           agent->velocity().Length() < kStillSpeed;
}

// Searches upwards because enemyTran may be a body below the object that carries the Enemy
// component.
Enemy* AIPlayer::HunterOf() const {
    return enemyTran ? enemyTran->gameObject()->GetComponentInParent<Enemy>() : nullptr;
}

bool AIPlayer::LockedByHunter(const Enemy* enemy) const {
    return enemy && enemy->lockedPlayer == &transform();
}

void AIPlayer::OnTriggerEnter(eng::Collider* other) {
    LOG_DEBUG("AIPlayer触发:{}", other ? other->gameObject()->name() : std::string());
    if (!other || !other->gameObject()->CompareTag("Machine")) return;
    LOG_DEBUG("AIPlayer进入机器:{}", other->gameObject()->name());
    Machine* m = other->gameObject()->GetComponent<Machine>();
    if (!m) return;
    // Remembered even when no repair is running or the machine is taken, so that a later
    // StartRepair can use it without a new contact.
    touching_ = m;
    if (!m->repairPlayer && repair) {
        currentMachine = m;
        m->StartRepair(gameObject());
    }
}

void AIPlayer::OnTriggerExit(eng::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Machine")) return;
    Machine* m = other->gameObject()->GetComponent<Machine>();
    // Compared first because reaches may overlap: after entering A, then B, leaving A must not
    // forget B.
    if (m && m == touching_) touching_ = nullptr;
    // Leaving the machine being decoded stops it; leaving some other machine changes nothing.
    if (!currentMachine || m != currentMachine) return;
    // The repair flag stays set here, so entering a free machine's trigger afterwards starts
    // decoding again.
    m->StopRepair();
    currentMachine = nullptr;
}
