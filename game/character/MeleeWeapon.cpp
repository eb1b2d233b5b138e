#include "game/character/MeleeWeapon.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/ai/hiders/AiPlayer.h"
#include "game/ai/hiders/fsm/AIPlayer.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/character/CharacterManager.h"
#include "game/framework/GameManager.h"
#include "game/framework/SoundManager.h"
#include "game/framework/SoundName.h"
#include "game/match/CameraManager.h"

namespace {

// The sweep results of every weapon; one sweep runs at a time (main thread, physics step).
eng::RaycastHit s_RaycastHitCache[MeleeWeapon::kHitBufferSize];

// Without a GameManager this answers false, so the weapon then behaves as in the human hunter's
// match.
bool PlaysHider() {
    return GameManager::Instance && GameManager::Instance->isHidden;
}

void PlayEffect(const std::string& clip, float volume) {
    if (SoundManager::instance) SoundManager::instance->PlayEffect(clip, volume);
}

void ShakeCamera() {
    if (CameraManager::Instance) CameraManager::Instance->shake();
}

// Clear removes particles still alive from an earlier run, which Stop alone may leave to fade out,
// so the new run starts empty.
void Restart(eng::ParticleSystem* ps) {
    ps->Stop();
    ps->Clear();
    ps->Play();
}

}  // namespace

// The handlers are registered under the names the attack clip's events send; renaming one here
// without the clip cuts that event off.
void MeleeWeapon::Awake() {
    SetMessageHandler("BeginAttackEvent", [this] { BeginAttackEvent(); });
    SetMessageHandler("StartTrackEvent", [this] { StartTrackEvent(); });
    SetMessageHandler("EndAttackEvent", [this] { EndAttackEvent(); });
}

void MeleeWeapon::Start() {
    m_PreviousPos.reserve(std::max(attackPoints.size(), kPointRoom));
    // The trail stays off until the first swing; its particles' room is made now.
    if (hitTrackParticlePrefab) hitTrackParticlePrefab->ReserveForCycle();
    WarmBurst();
}

void MeleeWeapon::WarmBurst() {
    if (!hitParticlePrefab || !bursts_.empty()) return;
    eng::Application& app = gameObject()->app();
    bursts_.reserve(kBurstRoom);
    for (size_t i = 0; i < kWarmBursts; ++i) {
        eng::GameObject* copy = app.Instantiate(hitParticlePrefab->gameObject(), nullptr);
        if (!copy) return;
        if (!copy->GetComponent<eng::ParticleSystem>()) {
            app.Destroy(copy);
            return;
        }
        copy->SetActive(true);
        copy->SetActive(false);
        bursts_.push_back({copy, 0});
    }
}

void MeleeWeapon::SetOwner(eng::GameObject* owner) {
    m_Owner = owner;
}

// The offset is scaled, then rotated, then added to the root's position. With the root at (5, 0,
// 0), scale 2, no rotation and offset (0, 0, 1), the result is (5, 0, 2).
eng::Vec3 MeleeWeapon::WorldPosition(const AttackPoint& point) const {
    const eng::Transform& root = point.attackRoot ? *point.attackRoot : transform();
    return root.position() + root.rotation() * eng::Scale(root.lossyScale(), point.offset);
}

// Always false in the hunter role, so a human hunter's weapon is never held back by the AI
// hunter's lock.
bool MeleeWeapon::HunterHasNoTarget() const {
    return PlaysHider() && (!EnemyAI::Instance || !EnemyAI::Instance->lockedPlayer);
}

void MeleeWeapon::BeginAttackEvent() {
    LOG_INFO("BeginAttackEvent");
    PlayEffect(SoundName::attack, 0.7f);
    m_InAttack = true;
    // Every point is seeded with its present place. Left at zero, a point standing at (10, 0, 0)
    // would count as having moved 10 m in the first physics step.
    m_PreviousPos.assign(attackPoints.size(), eng::Vec3{});
    for (size_t i = 0; i < attackPoints.size(); ++i)
        m_PreviousPos[i] = WorldPosition(attackPoints[i]);
}

void MeleeWeapon::EndAttackEvent() {
    m_InAttack = false;
}

void MeleeWeapon::OnDisable() {
    PutAwayBursts(true);
}

void MeleeWeapon::PutAwayBursts(bool all) {
    const int64_t now = gameObject()->app().timeMicros();
    for (size_t i = 0; i < bursts_.size();) {
        Burst& b = bursts_[i];
        if (!b.copy || b.copy->isDestroying()) {
            // Gone with the scene (or destroyed by someone else).
            bursts_[i] = bursts_.back();
            bursts_.pop_back();
            continue;
        }
        if ((all || now >= b.endsAt) && b.copy->activeSelf()) b.copy->SetActive(false);
        ++i;
    }
}

void MeleeWeapon::FixedUpdate() {
    if (!bursts_.empty()) PutAwayBursts(false);
    if (!m_InAttack || HunterHasNoTarget()) return;
    // Points added after the swing began start from where they are.
    if (m_PreviousPos.size() != attackPoints.size()) {
        const size_t had = m_PreviousPos.size();
        m_PreviousPos.resize(attackPoints.size());
        for (size_t i = had; i < attackPoints.size(); ++i)
            m_PreviousPos[i] = WorldPosition(attackPoints[i]);
    }
    const bool hider = PlaysHider();
    for (size_t i = 0; i < attackPoints.size(); ++i) {
        pts = &attackPoints[i];
        const eng::Vec3 position = WorldPosition(*pts);
        // A swing lands once: after the blow nothing its other points touch does anything.
        if (!m_InAttack) {
            m_PreviousPos[i] = position;
            continue;
        }
        eng::Vec3 movement = position - m_PreviousPos[i];
        // A blade that did not move still finds a hider standing on it.
        if (movement.Length() < kMinSweep) movement = eng::Vec3::Forward() * kTinySweep;
        const int count = eng::Physics::SphereCastNonAlloc(
            position, pts->radius, movement.Normalized(), s_RaycastHitCache, kHitBufferSize,
            movement.Length(), eng::LayerMask::All(), eng::QueryTriggers::Ignore);
        for (int h = 0; h < count && m_InAttack; ++h) {
            eng::Collider* col = s_RaycastHitCache[h].collider;
            if (!col) continue;
            eng::GameObject* go = col->gameObject();
            if (go->name() == "PlayerArmature" && hider) {
                CheckDamage(col, *pts, false);
            } else if (go->CompareTag("Player")) {
                LOG_DEBUG("{}", count);
                LOG_DEBUG("CheckDamage");
                CheckDamage(col, *pts, true);
            }
        }
        m_PreviousPos[i] = position;
    }
    pts = nullptr;
}

bool MeleeWeapon::CheckDamage(eng::Collider* other, AttackPoint& point, bool isAI) {
    if (!other) return false;
    pts = &point;
    eng::GameObject* go = other->gameObject();
    if (isAI) {
        AiPlayer* ai = go->GetComponentInParent<AiPlayer>();
        // The two AI hider kinds are separate components; the state-machine one is looked for only
        // when the first is absent.
        if (!ai) return HitStateMachineStudent(go->GetComponentInParent<AIPlayer>(), go);
        // The wielder is tested before the layer, so its own collider gives true without damage
        // whatever `targetLayers` holds.
        if (ai->gameObject() == m_Owner) return true;
        if (!targetLayers.Contains(go->layer())) return false;
        if (hitParticlePrefab && m_InAttack) {
            LOG_INFO("最终===0");
            PlayHitEffect();
            ai->BeAttack();
            m_InAttack = false;
            PlayEffect(SoundName::hit, 0.7f);
            if (!PlaysHider()) ShakeCamera();
        }
        return true;
    }
    CharacterManager* cm = go->GetComponentInParent<CharacterManager>();
    if (!cm) return false;
    if (cm->gameObject() == m_Owner) return true;
    if (!targetLayers.Contains(go->layer())) return false;
    // With no burst prefab or a closed swing the blow is skipped, yet the result is still true.
    if (hitParticlePrefab && m_InAttack) {
        PlayHitEffect();
        cm->Hurt();
        m_InAttack = false;
        // A blow on the human shakes the camera unconditionally; blows on AI hiders shake it only
        // in the hunter role.
        ShakeCamera();
        if (cm->isProp) cm->ChangeHuman();
        PlayEffect(SoundName::hit, 0.7f);
    }
    return true;
}

bool MeleeWeapon::HitStateMachineStudent(AIPlayer* ai, eng::GameObject* go) {
    if (!ai) return false;
    if (ai->gameObject() == m_Owner) return true;
    if (!targetLayers.Contains(go->layer())) return false;
    // A human hunter's blow lands on a state-machine student as the AI hunter's does: out of
    // its disguise, and its current state decides what the blow does.
    if (hitParticlePrefab && m_InAttack) {
        PlayHitEffect();
        // The disguise is dropped before `beAttack` is raised, so the student is already back in
        // its own form when its state reads the flag.
        if (ai->isObject) ai->ReturnToAdultForm();
        ai->beAttack = true;
        m_InAttack = false;
        PlayEffect(SoundName::hit, 0.7f);
        if (!PlaysHider()) ShakeCamera();
    }
    return true;
}

void MeleeWeapon::PlayHitEffect() {
    if (HunterHasNoTarget() || !hitParticlePrefab) return;
    eng::Application& app = gameObject()->app();
    PutAwayBursts(false);
    eng::GameObject* copy = nullptr;
    Burst* slot = nullptr;
    for (Burst& b : bursts_) {
        if (!b.copy->activeSelf()) {
            slot = &b;
            copy = b.copy.get();
            break;
        }
    }
    if (!copy) {
        copy = app.Instantiate(hitParticlePrefab->gameObject(), nullptr);
        if (!copy) return;
    }
    const eng::Transform* root = pts && pts->attackRoot ? pts->attackRoot : &transform();
    copy->transform().SetPosition(root->position());
    copy->SetActive(true);
    auto* ps = copy->GetComponent<eng::ParticleSystem>();
    if (!ps) {
        // Nothing to play out: a copy like this is not kept.
        app.Destroy(copy);
        return;
    }
    Restart(ps);
    // The burst is put away once it has played out, to be reused by a later hit.
    const int64_t endsAt =
        app.timeMicros() + static_cast<int64_t>((ps->duration + ps->startLifetime) * 1e6f);
    if (slot) {
        slot->endsAt = endsAt;
    } else {
        bursts_.push_back({copy, endsAt});
    }
}

void MeleeWeapon::StartTrackEvent() {
    LOG_INFO("StartTrackEvent");
    if (!hitTrackParticlePrefab) return;
    // Only the hunter role switches the trail's object on; in the hider role it is restarted as it
    // stands, and only while the AI hunter has a target.
    if (PlaysHider()) {
        if (HunterHasNoTarget()) return;
    } else {
        hitTrackParticlePrefab->gameObject()->SetActive(true);
    }
    Restart(hitTrackParticlePrefab);
}
