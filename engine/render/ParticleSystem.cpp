#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace eng {

namespace detail {
RenderWorld* RenderWorldOf(const Component& c, bool create);
}

namespace {
uint32_t SeedFrom(uint64_t id) {
    uint64_t z = id * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    uint32_t s = static_cast<uint32_t>(z ^ (z >> 31));
    // Xorshift never leaves a zero state, and Random01 reads zero as "not seeded yet", so a zero
    // seed is replaced.
    return s ? s : 0x12345678u;
}
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
Color LerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
}  // namespace

// The generator state is left at zero too, so a copy seeds itself from its own instance id.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : ClonableComponent<ParticleSystem>(o),
      duration(o.duration),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      rateOverTime(o.rateOverTime),
      burstCount(o.burstCount),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      endSize(o.endSize),
      startColor(o.startColor),
      endColor(o.endColor),
      direction(o.direction),
      spreadAngle(o.spreadAngle),
      shapeRadius(o.shapeRadius),
      gravity(o.gravity),
      drag(o.drag),
      maxParticles(o.maxParticles) {}

float ParticleSystem::Random01() {
    if (rng_ == 0) rng_ = SeedFrom(instanceId());
    // xorshift32: cheap, and private to this system.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly; dividing by 2^24 gives 0 up to just below 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::StartCycle() {
    time_ = 0;
    emitDebt_ = 0;
    emitting_ = true;
    ReserveForCycle();
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::ReserveForCycle() {
    // Room for what a cycle keeps alive at once (its burst and a lifetime's worth of the
    // rate), made once rather than grown particle by particle while it plays.
    const double rate = std::max(Finite(rateOverTime, 0.0f), 0.0f);
    const double life = std::max(Finite(startLifetime, 1.0f), 1e-3f);
    const double alive = std::max(burstCount, 0) + std::ceil(rate * life) + 1.0;
    particles_.reserve(
        static_cast<size_t>(std::min(alive, static_cast<double>(std::max(maxParticles, 0)))));
}

void ParticleSystem::Play() {
    // Resuming skips StartCycle, so the cycle time and the owed fraction carry on and no second
    // burst fires.
    if (paused_) {
        paused_ = false;
        playing_ = true;
        return;
    }
    if (playing_) return;
    playing_ = true;
    StartCycle();
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::SetTime(float t) {
    float d = Finite(duration, 1.0f) > 0 ? duration : 1.0f;
    time_ = std::clamp(Finite(t, 0.0f), 0.0f, d);
}

void ParticleSystem::Emit(int count) {
    const int cap = std::max(maxParticles, 0);
    // One allocation for the whole count (growing as a vector does), not one per doubling.
    const size_t need = std::min(particles_.size() + static_cast<size_t>(std::max(count, 0)),
                                 static_cast<size_t>(cap));
    if (need > particles_.capacity()) {
        particles_.reserve(
            std::max(need, std::min(2 * particles_.capacity(), static_cast<size_t>(cap))));
    }
    if (count <= 0 || static_cast<int>(particles_.size()) >= cap) return;
    // What every particle of this call shares: where the emitter stands, its cone and its
    // starting values. Only the three draws differ from one particle to the next.
    Vec3 origin{};
    Quat rot{};
    if (gameObject()) {
        origin = transform().position();
        rot = transform().rotation();
    }
    Vec3 localAxis = direction.Normalized();
    if (localAxis.SqrLength() == 0) localAxis = Vec3::Up();
    const Vec3 axis = rot * localAxis;
    // Uniform direction inside the cone of `spreadAngle` around the axis.
    const float spread = std::clamp(Finite(spreadAngle, 0.0f), 0.0f, 180.0f) * kDeg2Rad;
    const float cosMax = std::cos(spread);
    const Vec3 ref = std::fabs(axis.y) < 0.9f ? Vec3::Up() : Vec3::Right();
    const Vec3 u = Cross(ref, axis).Normalized(), w = Cross(axis, u);
    const float radius = std::max(Finite(shapeRadius, 0.0f), 0.0f);
    const float speed = Finite(startSpeed, 0.0f);
    Particle p;
    p.lifetime = std::max(Finite(startLifetime, 1.0f), 1e-3f);
    p.size = std::max(Finite(startSize, 0.0f), 0.0f);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < cap; ++i) {
        const float cz = 1.0f - Random01() * (1.0f - cosMax);
        const float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
        const float phi = 2.0f * kPi * Random01();
        const Vec3 dir = axis * cz + u * (sz * std::cos(phi)) + w * (sz * std::sin(phi));
        p.position = origin + dir * (radius * Random01());
        p.velocity = dir * speed;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!std::isfinite(dt) || dt <= 0 || paused_) return;
    // Age and move what is out there.
    const float g = Finite(gravity, 0.0f) * 9.81f;
    // Speed kept in this step: drag 0.5 with dt 0.1 keeps 0.95. A long step can push this below
    // zero, so it is floored at use to stop drag from reversing the motion.
    const float keep = 1.0f - std::clamp(Finite(drag, 0.0f), 0.0f, 1.0f) * dt;
    size_t n = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity.y -= g * dt;
        p.velocity *= std::max(keep, 0.0f);
        p.position += p.velocity * dt;
        // Survivors are packed towards the front in their old order; n never passes i, so no
        // unread particle is overwritten.
        particles_[n++] = p;
    }
    particles_.resize(n);

    if (!playing_) return;
    // The lower bound gives every new cycle some length, so a looping system cannot spin here
    // without using up time.
    const float d = Finite(duration, 1.0f) > 1e-3f ? duration : 1e-3f;
    float remaining = dt;
    // Walk the frame cycle by cycle, so a looping burst fires once per cycle even in a long frame.
    while (remaining > 0 && playing_) {
        // Stops at the cycle's end: looping with duration 1, a 2.5 s frame from time 0 runs steps
        // of 1, 1 and 0.5 and starts two new cycles.
        float step = emitting_ ? std::min(remaining, d - time_) : remaining;
        if (step < 0) step = 0;
        if (emitting_) {
            // The fraction carries over between frames: at 20 per second and 0.016 s steps the
            // debt grows by 0.32, so the fourth step reaches 1.28, emits one and keeps 0.28.
            emitDebt_ += std::max(Finite(rateOverTime, 0.0f), 0.0f) * step;
            int whole = static_cast<int>(emitDebt_);
            if (whole > 0) {
                emitDebt_ -= static_cast<float>(whole);
                Emit(whole);
            }
        }
        time_ += step;
        remaining -= step;
        if (time_ >= d) {
            if (loop) {
                StartCycle();
            } else {
                time_ = d;
                emitting_ = false;
            }
        }
        if (!emitting_) break;
    }
    // A finished one-shot system stops once its last particle is gone.
    if (!loop && !emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    return LerpColor(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleSystem::SizeAt(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Adds the growth so far to the particle's own size: from 0.2 towards 0.6, half a life gives
    // 0.4.
    return std::max(0.0f, p.size + (Finite(endSize, p.size) - startSize) * t);
}

void ParticleSystem::OnEnable() {
    if (auto* w = detail::RenderWorldOf(*this, true)) w->Add(this);
    // Sized here too, so an effect first started in play (a swing's trail) allocates nothing.
    ReserveForCycle();
    if (playOnAwake) {
        Stop();
        Play();
    }
}

void ParticleSystem::OnDisable() {
    if (auto* w = detail::RenderWorldOf(*this, false)) w->Remove(this);
    // A deactivated effect leaves nothing floating behind when it comes back.
    Stop(true);
}

}  // namespace eng
