// The hunter's melee weapon, for the human hunter and the AI hunter alike: the attack animation's
// events open and close the damaging phase of a swing; while it is open, each physics step sweeps
// a sphere along the path of every attack point since the last step, and the first hider
// reported takes the hit. One hit per swing: the hit closes the swing.
//
// A hit on the human hider calls CharacterManager.Hurt, a hit on an AI hider AiPlayer.BeAttack.
// The wielder's own colliders are never hit; a hider outside `targetLayers` is not damaged and
// the swing stays open. In the hider role the weapon neither hurts nor shows effects while the AI
// hunter has no locked target.
//
// Costs: per physics step of an open swing, one sphere cast per attack point into a shared
// 32-hit buffer (so one sweep reports at most 32 colliders); nothing is allocated per step.
// `m_PreviousPos` is sized at the start. The impact bursts are copies of the template kept
// for reuse: a hit copies the template only when every kept copy is still playing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Layers.h"
#include "game/character/AttackPoint.h"

namespace eng {
class Collider;
class GameObject;
class ParticleSystem;
}  // namespace eng

class AIPlayer;

class MeleeWeapon : public eng::Behaviour {
  public:
    eng::ParticleSystem* hitTrackParticlePrefab = nullptr;  // the swing's trail (a child, scene)
    eng::ParticleSystem* hitParticlePrefab =
        nullptr;                            // the impact burst; without it no hit (scene)
    eng::LayerMask targetLayers;            // layers whose colliders can be hit (scene)
    std::vector<AttackPoint> attackPoints;  // the points swept
    eng::GameObject* m_Owner = nullptr;     // the wielder, never hit
    std::vector<eng::Vec3> m_PreviousPos;   // each point at the last physics step
    bool m_InAttack = false;                // the damaging phase is open
    AttackPoint* pts = nullptr;             // the point being processed

    static constexpr int kHitBufferSize = 32;     // colliders one sweep can report
    static constexpr float kMinSweep = 0.001f;    // below this a point counts as not moved
    static constexpr float kTinySweep = 0.0001f;  // forward sweep of a point that did not move

    void Awake() override;
    // Makes the first hit burst before play (see WarmBurst).
    void Start() override;
    // The sweep of an open swing; bursts that have played out are put away.
    void FixedUpdate() override;
    // Puts every burst away (they would otherwise glow on while nobody puts them away).
    void OnDisable() override;

    void SetOwner(eng::GameObject* owner);
    // Animation events of the attack clip.
    void BeginAttackEvent();
    void StartTrackEvent();
    void EndAttackEvent();
    // A hit on `other` at `point`: false when it carries no hider of the kind asked for (an AI
    // hider when `isAI`, else the human) or lies outside `targetLayers`; true otherwise, whether
    // or not damage was dealt.
    bool CheckDamage(eng::Collider* other, AttackPoint& point, bool isAI);
    // A blow that meets a state-machine student (`go` is the object hit).
    bool HitStateMachineStudent(AIPlayer* ai, eng::GameObject* go);

  private:
    eng::Vec3 WorldPosition(const AttackPoint& point) const;
    // In the hider role, the weapon only works while the AI hunter has a target.
    bool HunterHasNoTarget() const;
    void PlayHitEffect();
    // Bursts copied and run through a first activation, then put away, before play: the
    // first blows in play then copy nothing and size no list (a second blow can land while
    // the first one's burst still plays).
    void WarmBurst();
    static constexpr size_t kWarmBursts = 3;
    // Deactivates the bursts whose time is up (all of them when `all`), forgets destroyed ones.
    void PutAwayBursts(bool all);

    struct Burst {
        eng::Ref<eng::GameObject> copy;  // a copy of the template, active while it plays
        int64_t endsAt = 0;              // scaled clock, microseconds
    };
    static constexpr size_t kBurstRoom = 4;  // bursts playing at once, at most a few
    static constexpr size_t kPointRoom = 8;  // attack points' positions, room made at the start
    std::vector<Burst> bursts_;
};
