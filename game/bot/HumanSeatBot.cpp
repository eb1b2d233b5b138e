#include "game/bot/HumanSeatBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "game/ai/hiders/AiPlayer.h"
#include "game/ai/hiders/fsm/AIPlayer.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/ai/hunter/fsm/Enemy.h"
#include "game/character/CharacterManager.h"
#include "game/character/Machine.h"
#include "game/character/ThirdPersonController.h"
#include "game/framework/GameManager.h"
#include "game/match/GamePanel.h"
#include "game/match/GameSys.h"

using eng::Vec3;

namespace {

bool Shown(const eng::GameObject* g) {
    return g && g->activeInHierarchy();
}

float FlatDistance(Vec3 a, Vec3 b) {
    a.y = 0;
    b.y = 0;
    return eng::Distance(a, b);
}

// The yaw of the camera the controller moves relative to (looked up again only when the
// cached one is gone, as after a scene load).
float CameraYaw() {
    static eng::Ref<eng::GameObject> cam;
    if (!cam || !cam->activeInHierarchy())
        cam = eng::Application::Current().FindWithTag("MainCamera");
    return cam ? cam->transform().rotation().Yaw() : 0.0f;
}

}  // namespace

Vec3 HumanSeatBot::PlayerPosition() const {
    GameSys* gs = GameSys::Instance;
    if (gs && gs->player) return gs->player->transform().position();
    return {};
}

void HumanSeatBot::Press(const char* button) {
    if (pressCooldown_ > 0) return;
    if (eng::ui::ClickButton(eng::Application::Current(), button)) pressCooldown_ = 0.3f;
}

bool HumanSeatBot::UseProp(const char* key) {
    CharacterManager* cm = CharacterManager::Instance;
    if (!cm) return false;
    for (size_t i = 0; i < cm->usePropInGameList.size() && i < cm->propShopList.size(); ++i) {
        if (cm->usePropInGameList[i] != key || !Shown(cm->propShopList[i])) continue;
        if (pressCooldown_ > 0) return false;
        Press(cm->propShopList[i]->name().c_str());
        return true;
    }
    return false;
}

void HumanSeatBot::StopMoving() {
    auto& in = eng::Application::Current().input();
    in.move = {};
    in.look = {};
    in.sprint = false;
}

void HumanSeatBot::WalkTo(Vec3 target, bool sprint) {
    walking_ = true;
    auto& in = eng::Application::Current().input();
    Vec3 pos = PlayerPosition();
    float dt = eng::Time::deltaTime();
    repathTimer_ -= dt;
    // Past the last corner it walks straight for the target; a new plan is only worth it once
    // it has strayed from the path's end (pushed aside, say), or at the next regular re-plan.
    const bool strayed = corner_ >= corners_.size() &&
                         (corners_.empty() || FlatDistance(pos, corners_.back()) > kStrayDistance);
    if (repathTimer_ <= 0 || FlatDistance(target, goal_) > 0.5f || strayed) {
        repathTimer_ = repathInterval;
        goal_ = target;
        corners_.clear();
        corner_ = 0;
        eng::NavMesh::CalculatePath(pos, target, corners_);
        if (corners_.empty()) corners_.push_back(target);
    }
    while (corner_ < corners_.size() && FlatDistance(pos, corners_[corner_]) < 0.4f) ++corner_;
    Vec3 next = corner_ < corners_.size() ? corners_[corner_] : target;
    Vec3 d = next - pos;
    d.y = 0;
    if (d.SqrLength() < 1e-4f) {
        StopMoving();
        return;
    }
    // Unstick: when the capsule has not moved for a second, sidestep for 0.6 s, to the other
    // side each time (one side may be a wall, with the hunter standing in the way ahead), then
    // plan again from there.
    if (FlatDistance(pos, lastPos_) < 0.02f) {
        stuckTimer_ += dt;
    } else {
        stuckTimer_ = 0;
    }
    lastPos_ = pos;
    float worldYaw = std::atan2(d.x, d.z) * eng::kRad2Deg;
    if (sidestepLeft_ <= 0.0f && stuckTimer_ > 1.0f) {
        sidestepLeft_ = 0.6f;
        sidestep_ = -sidestep_;
    }
    if (sidestepLeft_ > 0.0f) {
        worldYaw += sidestep_;
        sidestepLeft_ -= dt;
        if (sidestepLeft_ <= 0.0f) {
            stuckTimer_ = 0;
            repathTimer_ = 0;
        }
    }
    const float camYaw = CameraYaw();
    float rel = (worldYaw - camYaw) * eng::kDeg2Rad;
    in.move = {std::sin(rel), std::cos(rel)};
    // Turn the camera a tenth of the way towards the way ahead each frame (a look drag of
    // 0.02 degrees per unit), as a person keeps the view on where they run.
    const float turn = eng::mathf::DeltaAngle(camYaw, worldYaw) * 0.1f;
    in.look = {std::clamp(turn / 0.02f, -400.0f, 400.0f), 0.0f};
    in.analogMovement = false;
    in.sprint = sprint;
}

void HumanSeatBot::Awake() {
    // Room for the longest path and for a match's hiders before play: plans and lookups in
    // play then never grow these lists.
    corners_.reserve(eng::NavMesh::kMaxPathCorners);
    hiders_.reserve(kHiderRoom);
}

void HumanSeatBot::Update() {
    float dt = eng::Time::deltaTime();
    if (pressCooldown_ > 0) pressCooldown_ -= dt;
    GameSys* gs = GameSys::Instance;
    GameManager* gm = GameManager::Instance;
    if (!gs || !gm) {
        motion_.Flush("PlayerArmature", "bot");
        return;
    }
    if (match_.get() != gs) {
        motion_.Flush("PlayerArmature", "bot");
        // A new match: forget what the last one left behind.
        match_ = gs;
        usedReveal_ = false;
        stepOutTimer_ = atMachineTimer_ = stuckTimer_ = guideTimer_ = 0;
        corners_.clear();
        corner_ = 0;
        patrolIndex_ = 0;
        hiders_.clear();
    }
    // The guide opens at the end of the intro; a person reads it for a moment, then closes it.
    GamePanel* hud = gs->gamePanel;
    if (hud && Shown(hud->guidePanel)) {
        guideTimer_ += dt;
        StopMoving();
        if (guideTimer_ > 1.0f) Press("cancel_btn");
        return;
    }
    guideTimer_ = 0;
    if (!gs->startGame || mode == Mode::Idle) {
        StopMoving();
        return;
    }
    walking_ = false;
    if (gm->isHidden) {
        PlayHider();
    } else {
        PlayHunter();
    }
    if (gs->player) motion_.Feed(*gs->player, "bot", PlayerPosition(), walking_, dt);
}

void HumanSeatBot::PlayHider() {
    CharacterManager* cm = CharacterManager::Instance;
    GameSys* gs = GameSys::Instance;
    if (!cm || !gs) return;
    Vec3 pos = PlayerPosition();
    // The hunter's body and lock: the direct-switch hunter's, or the state-machine hunter's.
    EnemyAI* hunter = EnemyAI::Instance;
    Enemy* fsmHunter = hunter ? nullptr : Enemy::Instance;
    const eng::GameObject* hunterBody = hunter ? hunter->enemyBody : nullptr;
    if (fsmHunter) hunterBody = fsmHunter->gameObject();
    const eng::Transform* hunterLock = hunter      ? hunter->lockedPlayer
                                       : fsmHunter ? fsmHunter->lockedPlayer
                                                   : nullptr;
    const eng::GameObject* hunterObject = hunter ? hunter->gameObject() : hunterBody;
    bool hunterActive = hunterBody && hunterObject->activeInHierarchy();
    Vec3 hunterPos = hunterActive ? hunterBody->transform().position() : Vec3{};
    float hunterDist = hunterActive ? FlatDistance(pos, hunterPos) : 1e9f;
    bool chased = hunterActive && hunterLock && hunterLock->gameObject() == gs->player;
    if (cm->death) {
        StopMoving();
        // Struggle free once the hunter has walked off, or before the window runs out. The
        // careless player never does: it lies there until a team-mate heals it or time is up.
        if (mode != Mode::Careless && (hunterDist > 8.0f || cm->reviveTime < 3.0f))
            Press("revive_btn");
        return;
    }
    if (cm->isHealing) {
        StopMoving();
        return;
    }
    // The loadout at the moments a person would reach for it.
    if (!usedReveal_) usedReveal_ = UseProp("perspectivePowder");
    if (cm->repair) UseProp("ITill");
    if (cm->lifeValue < 2) UseProp("bloodBag");
    if (chased && hunterDist < 8.0f) {
        UseProp("speedShoes");
        UseProp("invisibleClothes");
    }
    if (hunterActive && hunterDist < 3.0f) UseProp("flashCamera");
    // The hunter coming near a hider in the open: take the disguise form.
    // (Not once the gate is open: then it runs for the gate.)
    if (hunterActive && hunterDist < 9.0f && !cm->isProp && !cm->repair && Shown(cm->change_btn) &&
        !Shown(gs->endPoint)) {
        Press("change_btn");
    }
    // Run from a hunter that is on our heels, towards the machine furthest from it.
    if (chased && hunterDist < 7.0f && !Shown(gs->endPoint)) {
        Machine* away = nullptr;
        float bestGain = -1e9f;
        for (Machine* m : gs->machinesList) {
            if (!m || m->RepairComplete) continue;
            Vec3 mp = m->transform().position();
            float gain = FlatDistance(mp, hunterPos) - FlatDistance(mp, pos);
            if (gain > bestGain) {
                bestGain = gain;
                away = m;
            }
        }
        if (away) {
            WalkTo(away->transform().position(), true);
            return;
        }
    }
    // A downed team-mate in reach, the hunter not close: stand still, then heal (a heal breaks
    // off while the character still moves faster than 1 m/s, so the press waits for the halt).
    if (Shown(cm->heal_btn) && hunterDist > kSafeHealDistance) {
        StopMoving();
        const bool halted = !cm->personController || cm->personController->speed() < 0.5f;
        if (halted) Press("heal_btn");
        return;
    }
    if (cm->repair) {
        StopMoving();
        return;
    }
    if (Shown(cm->repair_btn) && cm->currentMachine && !cm->currentMachine->RepairComplete) {
        StopMoving();
        Press("repair_btn");
        return;
    }
    if (Shown(gs->endPoint)) {
        // Standing at the gate without the match ending (the way in was missed, say while
        // changing form there): step back out and walk in again, as a person would.
        const Vec3 gate = gs->endPoint->transform().position();
        const float dt = eng::Time::deltaTime();
        if (stepOutTimer_ > 0) {
            stepOutTimer_ -= dt;
            Vec3 away = pos - gate;
            away.y = 0;
            if (away.SqrLength() < 1e-4f) away = {0, 0, 1};
            WalkTo(gate + away.Normalized() * 4.0f, true);
            return;
        }
        atMachineTimer_ = FlatDistance(pos, gate) < 1.5f ? atMachineTimer_ + dt : 0.0f;
        if (atMachineTimer_ > 2.0f) {
            atMachineTimer_ = 0;
            stepOutTimer_ = 1.5f;
            if (cm->isProp && Shown(cm->change_btn)) Press("change_btn");
        }
        WalkTo(gate, true);
        return;
    }
    // The nearest machine that is not decoded and that nobody else is decoding.
    Machine* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    for (Machine* m : gs->machinesList) {
        if (!m || m->RepairComplete) continue;
        if (m->repairPlayer && m->repairPlayer != gs->player) continue;
        float d = FlatDistance(pos, m->transform().position());
        if (d < bestDist) {
            bestDist = d;
            best = m;
        }
    }
    if (!best) {
        StopMoving();
        return;
    }
    Vec3 mp = best->transform().position();
    // A blow at a machine ends the repair and hides its button until the character steps
    // out of the machine's reach and comes back, as a person would.
    float dt = eng::Time::deltaTime();
    if (stepOutTimer_ > 0) {
        stepOutTimer_ -= dt;
        Vec3 away = pos - mp;
        away.y = 0;
        if (away.SqrLength() < 1e-4f) away = {1, 0, 0};
        WalkTo(mp + away.Normalized() * 3.0f);
        return;
    }
    if (FlatDistance(pos, mp) < 1.6f) {
        atMachineTimer_ += dt;
        if (atMachineTimer_ > 1.0f) {
            atMachineTimer_ = 0;
            stepOutTimer_ = 1.5f;
        }
    } else {
        atMachineTimer_ = 0;
    }
    WalkTo(mp);
}

const HumanSeatBot::Hider& HumanSeatBot::HiderAt(size_t i, eng::Transform* t) {
    if (hiders_.size() <= i) hiders_.resize(i + 1);
    Hider& h = hiders_[i];
    // Looked up again for another object, when neither brain was there, or when the one found
    // has gone.
    if (h.transform != t || (!h.direct && !h.fsm)) {
        h.transform = t;
        h.direct = t->gameObject()->GetComponent<AiPlayer>();
        h.fsm = h.direct ? nullptr : t->gameObject()->GetComponent<AIPlayer>();
    }
    return h;
}

void HumanSeatBot::PlayHunter() {
    GameSys* gs = GameSys::Instance;
    CharacterManager* cm = CharacterManager::Instance;
    if (!gs || !cm) return;
    Vec3 pos = PlayerPosition();
    // The nearest standing hider in sight, repairers first: they are where the points are.
    eng::Transform* target = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < gs->aiPlayers.size(); ++i) {
        eng::Transform* t = gs->aiPlayers[i];
        if (!t || !t->gameObject()->activeInHierarchy()) continue;
        const Hider& h = HiderAt(i, t);
        AiPlayer* ai = h.direct.get();
        AIPlayer* fsmAi = ai ? nullptr : h.fsm.get();
        if (ai ? ai->isDying : (!fsmAi || fsmAi->death)) continue;
        const bool repairing = ai ? ai->repair : fsmAi->repair;
        float d = FlatDistance(pos, t->position());
        bool visible = d < 3.0f;
        if (!visible && d < sightRange) {
            eng::RaycastHit hit;
            Vec3 eye = pos + Vec3{0, 1.4f, 0};
            Vec3 aim = t->position() + Vec3{0, 1.0f, 0};
            static const eng::LayerMask walls =
                eng::LayerMask::GetMask({"Default", "Wall", "Ground"});
            visible = !eng::Physics::Linecast(eye, aim, hit, walls, eng::QueryTriggers::Ignore);
        }
        float score = d - (repairing ? 10.0f : 0.0f);
        if ((visible || repairing) && score < bestScore) {
            bestScore = score;
            target = t;
        }
    }
    if (target) {
        float d = FlatDistance(pos, target->position());
        if (d < attackRange) {
            // Face it with a short step, then swing.
            Vec3 dir = target->position() - pos;
            float rel = (std::atan2(dir.x, dir.z) * eng::kRad2Deg - CameraYaw()) * eng::kDeg2Rad;
            auto& in = eng::Application::Current().input();
            // A slow step: the body turns towards the target without closing in much.
            in.move = {std::sin(rel) * 0.2f, std::cos(rel) * 0.2f};
            in.analogMovement = true;
            if (cm->canAtk) Press("attack_btn");
            return;
        }
        WalkTo(target->position(), d > 4.0f);
        return;
    }
    // Nobody in sight: make the rounds of the machines.
    if (gs->machinesTrans.empty()) {
        StopMoving();
        return;
    }
    eng::Transform* point =
        gs->machinesTrans[static_cast<size_t>(patrolIndex_) % gs->machinesTrans.size()];
    if (FlatDistance(pos, point->position()) < 2.0f) ++patrolIndex_;
    WalkTo(point->position());
}
