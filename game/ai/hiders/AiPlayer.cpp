#include "game/ai/hiders/AiPlayer.h"

#include <algorithm>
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
#include "engine/render/Outline.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/character/AiInteractable.h"
#include "game/character/Machine.h"
#include "game/framework/EventListener.h"
#include "game/framework/GameManager.h"
#include "game/framework/PathData.h"
#include "game/framework/SoundManager.h"
#include "game/framework/SoundName.h"
#include "game/match/GameSys.h"

namespace {

int RandomRange(int a, int b) {
    return eng::Application::Current().random().Range(a, b);
}

// A tip about a hider: its name and what befell it, built in one buffer kept for the run, with
// room for the longest tip made at start-up rather than at the first tip in play.
std::string g_tipLine = [] {
    std::string line;
    line.reserve(128);
    return line;
}();

void ShowTip(const std::string& who, const char* what) {
    g_tipLine.assign(who).append(what);
    if (GameManager::Instance) GameManager::Instance->ShowMissonTips(g_tipLine);
}

void PlayEffect(const std::string& name, float volume) {
    if (SoundManager::instance) SoundManager::instance->PlayEffect(name, volume);
}

// The lists of the match that the hider walks by; empty outside a match.
const std::vector<eng::Transform*>& MachineTransforms() {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<eng::Transform*> none;
    return GameSys::Instance ? GameSys::Instance->machinesTrans : none;
}

}  // namespace

bool AiPlayer::HumanIsHider() {
    // Without a game manager the human counts as a hider, which selects moveSpeed instead of
    // hideSpeed and allows the self-revive.
    return GameManager::Instance ? GameManager::Instance->isHidden : true;
}

void AiPlayer::Awake() {
    agent = gameObject()->GetComponent<eng::NavMeshAgent>();
    animator = gameObject()->GetComponent<eng::Animator>();
    // The first child is taken as the body. ReturnToAdultForm relies on the same order: it
    // destroys the second child and shows the first.
    if (transform().childCount() > 0) body = transform().GetChild(0)->gameObject();
    ai = gameObject()->GetComponent<AiInteractable>();
    outline = gameObject()->GetComponent<eng::Outline>();
}

void AiPlayer::Start() {
    // While enemyTran is null DetectEnemy returns at once, so without a hunter AI the hider looks
    // for nobody.
    if (EnemyAI::Instance && EnemyAI::Instance->enemyBody) {
        enemyTran = &EnemyAI::Instance->enemyBody->transform();
    }
    // No destination is set yet; the entry into Search draws the index again and sends the agent
    // off.
    machinesIndex = RandomRange(0, static_cast<int>(MachineTransforms().size()));
    if (animator) {
        animator->SetFloat("Speed", 6.0f);
        animator->SetFloat("MotionSpeed", 1.0f);
    }
    if (agent) agent->speed = HumanIsHider() ? moveSpeed : hideSpeed;
}

// Tells MotionWatch whether standing still is meant. A decoding hider stays put on purpose, so
// only a walking state with a path, a running agent and a positive speed can count towards a stuck
// episode.
bool AiPlayer::MeansToMove() const {
    const bool going =
        currentState == AiPlayerState::Search || currentState == AiPlayerState::RunAway;
    return going && agent && agent->hasPath() && !agent->isStopped() && agent->speed > 0.0f;
}

void AiPlayer::OnDisable() {
    // Flush sends nothing when no frame was fed, so disabling the hider before a match starts
    // leaves no line in the trace.
    motion_.Flush(gameObject()->name(), "hider_ai");
}

void AiPlayer::Update() {
    if (isPause || currentState == AiPlayerState::Death) return;
    if (GameSys::Instance && GameSys::Instance->startGame) {
        motion_.Feed(*gameObject(), "hider_ai", transform().position(), MeansToMove(),
                     eng::Time::deltaTime());
    }

    if (currentState == AiPlayerState::Repair) {
        if (!currentMachine || currentMachine->RepairComplete) SetAIState(AiPlayerState::Search);
    } else if (currentState == AiPlayerState::Search) {
        // Fleeing is choosing another machine, again and again while the hunter stays seen; each
        // one is run towards for a couple of metres first (drawn every frame, the hider would
        // only twitch on the spot, a downed one above all).
        if (findEnemy) {
            fleeHold_ -= eng::Time::deltaTime();
            if (fleeHold_ <= 0.0f) {
                SetAIState(AiPlayerState::RunAway);
                const float pace = agent ? std::max(agent->speed, 0.1f) : 1.0f;
                fleeHold_ = std::max(kFleeRedrawMinSeconds, kFleeRedrawDistance / pace);
            }
        } else {
            fleeHold_ = 0.0f;
        }
        GameSys* sys = GameSys::Instance;
        if (sys && machinesIndex >= 0 &&
            machinesIndex < static_cast<int>(sys->machinesTransList.size()) &&
            machinesIndex < static_cast<int>(sys->machinesTrans.size()) &&
            sys->machinesTransList[machinesIndex] && sys->machinesTrans[machinesIndex]) {
            eng::Vec3 from = body ? body->transform().position() : transform().position();
            eng::Vec3 point = sys->machinesTransList[machinesIndex]->position();
            if (eng::Distance(from, point) < kArriveDistance) {
                LOG_DEBUG("进入维修===0");
                Machine* machine =
                    sys->machinesTrans[machinesIndex]->gameObject()->GetComponent<Machine>();
                if (!machine || (machine->repairPlayer && machine->RepairComplete)) {
                    LOG_DEBUG("进入选择其他检查点");
                    UpdateMachinePoint();
                } else if (!IntoRepair() || isDying) {
                    LOG_DEBUG("智商不够其他检查点");
                    UpdateMachinePoint();
                } else {
                    LOG_INFO("进入维修状态");
                    SetAIState(AiPlayerState::Repair);
                    ShowTip(body ? body->name() : gameObject()->name(), "正在维修机器！！！");
                    if (EnemyAI::Instance) EnemyAI::Instance->hasPlayerInRepair = true;
                }
            }
        }
    }
    DetectEnemy();
}

void AiPlayer::StartAI() {
    SetAIState(AiPlayerState::Search);
}

void AiPlayer::SetAIState(AiPlayerState state) {
    if (currentState == AiPlayerState::Death) return;

    const AiPlayerState old = currentState;
    if (old == AiPlayerState::Hurt) {
        // After a blow the hider never gets its full pace back (unless the one acceleration
        // effect is still there): 4 from now on, 2.5 right away.
        moveSpeed = 4.0f;
        SetMoveSpeed(kHurtLeaveSpeed);
    } else if (old == AiPlayerState::Repair) {
        StopRepair();
        if (!HumanIsHider() && outline) outline->SetEnabled(false);
    }
    lastState = old;
    currentState = state;
    if (old != state) {
        eng::Trace::Emit("ai_state")
            .Str("actor", gameObject()->name())
            .Str("from", ToString(old))
            .Str("to", ToString(state));
    }

    switch (state) {
        case AiPlayerState::Search:
            ChooseRandomMachine();
            Accelerate();
            break;
        case AiPlayerState::Repair:
            StartRepair();
            // A human hunter sees who is decoding.
            if (!HumanIsHider() && outline) outline->SetEnabled(true);
            break;
        case AiPlayerState::RunAway:
            SetAIState(AiPlayerState::Search);
            break;
        case AiPlayerState::Hurt:
            beAttack = false;
            if (animator) animator->SetBool("BeAttack", true);
            SetMoveSpeed(kHurtSpeed);
            if (hpValue <= 0) {
                SetAIState(AiPlayerState::Dying);
            } else {
                hpValue -= 1;
                PlayEffect(data.isMan ? SoundName::beAttack_man : SoundName::beAttack_woman, 0.7f);
            }
            StopSequence("HurtToMove");
            StartSequence("HurtToMove", HurtToMove());
            SetAIState(AiPlayerState::RunAway);
            break;
        case AiPlayerState::Dying: {
            if (EnemyAI::Instance) EnemyAI::Instance->lockedPlayer = nullptr;
            const bool firstKnockDown = !isDying;
            if (firstKnockDown) {
                eng::Trace::Emit("knocked_down").Str("who", gameObject()->name());
            }
            // Only the first knock-down of a hider counts as an elimination for a human hunter.
            if (!HumanIsHider() && firstKnockDown && GameSys::Instance) {
                GameSys::Instance->AddKillNum(1);
                eng::Trace::Emit("eliminated")
                    .Str("who", gameObject()->name())
                    .Int("aiDeathNum", GameSys::Instance->aiDeathNum);
            }
            isDying = true;
            if (animator) animator->SetBool("Death", true);
            // Down, the hider crawls on towards some machine.
            if (agent) agent->speed = kCrawlSpeed;
            ChooseRandomMachine();
            ShowTip(body ? body->name() : gameObject()->name(), "已倒地!");
            PlayEffect(data.isMan ? SoundName::die_man : SoundName::die_woman, 0.7f);
            if (HumanIsHider()) AiReviveAuto();
            break;
        }
        case AiPlayerState::NullState:
        case AiPlayerState::Object:
        case AiPlayerState::Death:
        case AiPlayerState::Heal:
            break;
    }
}

void AiPlayer::ChooseRandomMachine() {
    const auto& machines = MachineTransforms();
    machinesIndex = RandomRange(0, static_cast<int>(machines.size()));
    // The bound also covers an empty list: the agent then keeps the destination it had.
    if (!agent || machinesIndex >= static_cast<int>(machines.size())) return;
    if (eng::Transform* target = machines[machinesIndex]) agent->SetDestination(target->position());
}

void AiPlayer::BeAttack() {
    LOG_INFO("AI被攻击");
    // The event goes out before the state changes, and also for a hider in Death, for which the
    // next call does nothing.
    EventListener::Dispatch(PathData::Event_UpdatePlayerStatus, gameObject()->name());
    SetAIState(AiPlayerState::Hurt);
}

Machine* AiPlayer::NearestMachine() const {
    static const int machineLayer = eng::LayerMask::NameToLayer("Machine");
    const eng::Vec3 from = body ? body->transform().position() : transform().position();
    const eng::LayerMask mask = eng::LayerMask::Of(machineLayer);
    // A few machines stand within reach at most; the full list is asked for only when the
    // buffer fills without one, so the answer is the first machine in creation order either way.
    eng::Collider* near[16];
    const int n = eng::Physics::OverlapSphereNonAlloc(from, repairDis, near, 16, mask);
    for (int i = 0; i < n; ++i) {
        if (Machine* m = near[i]->gameObject()->GetComponent<Machine>()) return m;
    }
    if (n < 16) return nullptr;
    for (eng::Collider* c : eng::Physics::OverlapSphere(from, repairDis, mask)) {
        if (Machine* m = c->gameObject()->GetComponent<Machine>()) return m;
    }
    return nullptr;
}

void AiPlayer::StartRepair() {
    if (isDying) return;
    LOG_INFO("StartRepair");
    // OnTriggerEnter starts work on a machine only while this flag is set.
    repair = true;
    ReturnToAdultForm();
    if (animator) animator->SetBool("Repair", true);
    if (Machine* m = NearestMachine()) {
        currentMachine = m;
        m->StartRepair(gameObject());
    }
}

void AiPlayer::StopRepair() {
    LOG_INFO("StopRepair");
    repair = false;
    if (animator) animator->SetBool("Repair", false);
    if (Machine* m = NearestMachine()) m->StopRepair();
    currentMachine = nullptr;
}

// With a human hunter the argument is ignored and the pace is hideSpeed, so blows slow a hider
// only when the human hides. The crawl of a downed hider is set on the agent directly and holds
// for both.
void AiPlayer::SetMoveSpeed(float speed) {
    if (agent) agent->speed = HumanIsHider() ? speed : hideSpeed;
}

void AiPlayer::AiReviveAuto() {
    if (isAutoRevive) return;
    // Set before the roll, so a failed roll counts as the one try too.
    isAutoRevive = true;
    const int m = GameSys::Instance ? GameSys::Instance->min : 10;
    const int r = RandomRange(0, 10);
    // The later in the match, the less likely a hider gets up by itself; never in the last
    // minute.
    bool revive = false;
    // The rolls run from 0 to 9: 8 in 10 succeed from minute 7 up, 5 in 10 from 4 to 6 and 2 in 10
    // from 1 to 3. Without a match the minute counts as 10.
    if (m >= 7) {
        revive = r <= 7;
    } else if (m >= 4) {
        revive = r <= 4;
    } else if (m >= 1) {
        revive = r <= 1;
    }
    if (revive) StartSequence("DelayHeal", DelayHeal());
}

eng::Sequence AiPlayer::HurtToMove() {
    co_await eng::Wait(hurtCD);
    if (animator) animator->SetBool("BeAttack", false);
    // Search is usually the state already; entering it again draws another machine.
    SetAIState(AiPlayerState::Search);
}

eng::Sequence AiPlayer::DelayHeal() {
    co_await eng::Wait(3.0f);
    eng::Trace::Emit("self_revive").Str("who", gameObject()->name());
    if (ai) ai->CureOver(this);
}

void AiPlayer::ReturnToAdultForm() {
    if (transform().childCount() > 1) {
        eng::Application::Current().Destroy(transform().GetChild(1)->gameObject());
    }
    if (body) body->SetActive(true);
}

bool AiPlayer::IntoRepair() {
    // The last machine is left to the human hider.
    if (HumanIsHider() && GameSys::Instance && GameSys::Instance->repairNum >= 2) return false;
    const int r = RandomRange(0, 10);
    switch (aiType) {
        case AIPlayerType::Advanced: {
            const int m = GameSys::Instance ? GameSys::Instance->min : 10;
            LOG_DEBUG("min:{}", m);
            // Above minute 8 it refuses, also without a match, where m is 10. Minute 8 and those
            // below 6 accept 6 rolls in 10, minutes 7 and 6 only 3 in 10.
            if (m > 8) return false;
            if (m == 8 || m < 6) return r < 6;
            return r < 3;
        }
        case AIPlayerType::middle:
            return MiddleTakesRepair(r, lockRepair);
        case AIPlayerType::Low:
            return false;
    }
    return false;
}

void AiPlayer::UpdateMachinePoint() {
    if (MachineTransforms().empty()) {
        LOG_DEBUG("检查点都修复完毕啦，进入看见敌人状态乱跑");
        return;
    }
    // Going from Search to Search is intended: the repeated entry action is what draws the next
    // machine.
    SetAIState(AiPlayerState::Search);
}

void AiPlayer::DetectEnemy() {
    if (!enemyTran) return;
    const eng::Vec3 own = transform().position();
    const eng::Vec3 enemy = enemyTran->position();
    enemyDis = eng::Distance(enemy, own);
    angle = eng::Angle(transform().forward(), enemy - own);
    if (enemyDis > lookDis) return;
    LOG_DEBUG("进入视野");
    if (angle <= lookAngle / 2.0f || currentState == AiPlayerState::RunAway) {
        LOG_DEBUG("进入角度");
        const eng::Vec3 eye = body ? body->transform().position() : own;
        eng::RaycastHit hit;
        if (!eng::Physics::Linecast(eye, enemy + eng::Vec3::Up(), hit)) return;
        LOG_DEBUG("无阻挡");
        // Only the hunter AI itself is fled from: a wall or anything else in between hides it.
        if (hit.collider && seenHunter_.Find(hit.collider->gameObject())) {
            LOG_DEBUG("找到敌人");
            findEnemy = true;
        } else {
            findEnemy = false;
        }
    }
}

// Here lockAccelerate being true means that a roll is allowed. A roll clears it and starts the
// cool-down; a later entry that finds the time used up only sets it again, and the one after that
// rolls. At 0.02 s a frame the 7 s take about 350 entries.
void AiPlayer::Accelerate() {
    if ((currentState == AiPlayerState::Search || currentState == AiPlayerState::RunAway) &&
        lockAccelerate) {
        const int r = RandomRange(0, 10);
        LOG_DEBUG("进入加速状态");
        bool success = false;
        switch (aiType) {
            case AIPlayerType::Advanced:
                success = true;
                break;
            case AIPlayerType::middle:
                // 8 rolls in 10 succeed here, and 5 in 10 for Low.
                success = r <= 7;
                break;
            case AIPlayerType::Low:
                success = r <= 4;
                break;
        }
        if (success) SetAccelerate(static_cast<float>(RandomRange(0, 7)));
        lockAccelerate = false;
        lockAccelerateTime = 7.0f;
    } else if (lockAccelerateTime <= 0.0f) {
        lockAccelerate = true;
    } else {
        // The cool-down only advances on entries into Search, by that frame's time.
        lockAccelerateTime -= eng::Time::deltaTime();
    }
}

void AiPlayer::SetAccelerate(float /*accelerateTime*/) {
    // Works once, as isAccelerate is cleared below. Used right after a blow, it lifts the pace
    // from kHurtLeaveSpeed to moveSpeed, which is 4 by then.
    if (!isAccelerate || !animator) return;
    animator->SetFloat("Speed", 6.0f);
    animator->SetFloat("MotionSpeed", 1.0f);
    if (agent) agent->speed = HumanIsHider() ? moveSpeed : hideSpeed;
    isAccelerate = false;
}

void AiPlayer::OnTriggerEnter(eng::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Machine")) return;
    LOG_DEBUG("AI进入机器触发区:{}", other->gameObject()->name());
    Machine* m = other->gameObject()->GetComponent<Machine>();
    // A machine that already has a repairPlayer is left to that one.
    if (m && !m->repairPlayer && repair) {
        currentMachine = m;
        m->StartRepair(gameObject());
    }
}

void AiPlayer::OnTriggerExit(eng::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Machine") || !currentMachine) return;
    if (Machine* m = other->gameObject()->GetComponent<Machine>()) m->StopRepair();
    // In Repair, the null makes Update send the hider back to Search.
    currentMachine = nullptr;
}
