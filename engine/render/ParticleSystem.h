// Particle systems: smoke of the disguise change, the hunter's swing trail and hit burst,
// sparks of a decoded machine. Particles live in world space (a moving emitter leaves a trail)
// and are simulated in scaled time by the render world's frame hook, headless too.
//
// Play / Stop semantics, as effects code expects:
//  - Play() on a stopped system starts a new cycle from time 0 (burst first); on a paused one
//    it resumes; on a playing one it does nothing.
//  - Stop() ends emission at once; particles already out live their lifetime unless
//    Stop(true) or Clear() removes them. isPlaying turns false at Stop().
//  - A system that does not loop stops emitting at `duration` and stops playing once its last
//    particle dies; a looping one starts a new cycle (and a new burst) every `duration`.
//  - playOnAwake starts a new cycle every time the object is activated.
// Costs: one particle is ~60 bytes and a few flops per frame; `maxParticles` caps the memory.
// Randomness comes from the system's own generator, never from the game's seeded one, so
// effects cannot change how a match plays out.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

struct Particle {
    Vec3 position;  // world, metres
    Vec3 velocity;  // world, metres per second
    float age = 0;  // seconds since emission
    float lifetime = 1;
    float size = 0.2f;
};

class ParticleSystem : public ClonableComponent<ParticleSystem> {
  public:
    ParticleSystem() = default;
    // A copy takes the parameters, not the particles or the play state.
    ParticleSystem(const ParticleSystem& other);
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // ---- parameters (set in the scene or template)
    float duration = 1.0f;       // seconds per cycle [limit: > 0]
    bool loop = false;           // a new cycle every `duration`
    bool playOnAwake = true;     // start a cycle at every activation
    float rateOverTime = 20.0f;  // particles per second while emitting [limit: >= 0]
    int burstCount = 0;          // particles emitted at the start of each cycle [limit: >= 0]
    float startLifetime = 0.8f;  // seconds [limit: > 0]
    float startSpeed = 2.0f;     // metres per second along the emission direction
    float startSize = 0.2f;      // metres, billboard width [limit: >= 0]
    float endSize = 0.2f;        // metres at the end of a particle's life
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};  // colour at the end of life (fade out by default)
    Vec3 direction{0, 1, 0};     // emission axis in the object's local space
    float spreadAngle = 25.0f;   // degrees off the axis, uniform in the cone [limit: 0..180]
    float shapeRadius = 0.0f;    // emission from a sphere of this radius [limit: >= 0]
    float gravity = 0.0f;        // multiplier of 9.81 m/s^2 downwards (negative floats up)
    float drag = 0.0f;           // fraction of speed lost per second [limit: 0..1]
    int maxParticles = 500;      // live particles at most [limit: >= 0]

    // ---- control
    void Play();
    void Stop(bool clear = false);
    void Pause();
    // Removes every live particle; playing state unchanged.
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances by `dt` seconds as the frame hook does (tests and prewarm use it too).
    void Simulate(float dt);

    // ---- state
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    float time() const { return time_; }  // seconds into the current cycle
    void SetTime(float t);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour of a particle at its age, for the renderer.
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;

    // Makes room for what one cycle keeps alive, so its first start allocates nothing (done on
    // enabling too; an effect that stays off until play can be readied at set-up).
    void ReserveForCycle();

  private:
    void StartCycle();
    float Random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitDebt_ = 0;  // fraction of a particle owed by the rate
    uint32_t rng_ = 0;
};

}  // namespace eng
