/*
 * Drives a particle system through the application's frame steps and, in places, through direct
 * Simulate calls. The fixture builds a system with a one second duration, ten particles per second
 * and half a second of lifetime, and the expected times and counts follow from those numbers.
 * Emitting and playing are separate states: a system whose emission has ended still plays until
 * its last particle is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/render/ParticleSystem.h"

using namespace eng;

namespace {

class ParticleFixture : public ::testing::Test {
  protected:
    Application app;
    void Frames(int n) {
        // Each step is a tenth of a second, so ten frames make one full duration.
        for (int i = 0; i < n; ++i) app.Step(0.1);
    }
    ParticleSystem* Make(bool playOnAwake) {
        // The fields are filled in before EndBuild, so playOnAwake already has its wanted value
        // when the build ends.
        app.BeginBuild();
        auto* ps = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->duration = 1.0f;
        ps->rateOverTime = 10;
        ps->startLifetime = 0.5f;
        app.EndBuild();
        return ps;
    }
};

TEST_F(ParticleFixture, OneShotEmitsForItsDurationThenStopsWhenTheLastParticleDies) {
    auto* ps = Make(true);
    ps->burstCount = 5;
    // The system began playing in Make, before burstCount was set. Stopping with a clear and
    // playing again starts at time zero with the burst in place.
    ps->Stop(true);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5);  // the burst comes at once
    Frames(5);                          // the frame hook advances it, headless
    EXPECT_NEAR(ps->time(), 0.5f, 1e-4f);
    EXPECT_TRUE(ps->isEmitting());
    // Now at 1.1 s, past the duration of 1.0, but particles emitted late live on until about 1.5
    // s.
    Frames(6);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // its particles still live
    EXPECT_GT(ps->particleCount(), 0);
    // At 1.7 s even a particle born at the very end of emission has outlived its 0.5 s.
    Frames(6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleFixture, PlayAfterStopRestartsFromZeroAndPlayWhilePlayingDoesNot) {
    auto* ps = Make(false);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    Frames(3);
    EXPECT_NEAR(ps->time(), 0.3f, 1e-4f);
    ps->Play();  // already playing: keeps its time
    EXPECT_NEAR(ps->time(), 0.3f, 1e-4f);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    int out = ps->particleCount();
    EXPECT_GT(out, 0);  // Stop lets what is out there live
    ps->Play();
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    // Unlike Stop, Pause keeps the place, so the next Play carries on instead of restarting.
    ps->Pause();
    Frames(2);
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    ps->Play();  // resumes
    Frames(1);
    EXPECT_NEAR(ps->time(), 0.1f, 1e-4f);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleFixture, LoopBurstsOncePerCycleAndRespectsTheCap) {
    auto* ps = Make(false);
    ps->loop = true;
    ps->rateOverTime = 0;
    ps->burstCount = 3;
    // Longer than the whole test, so no particle dies and the counts show bursts alone.
    ps->startLifetime = 10;
    ps->maxParticles = 7;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 3);
    Frames(10);  // one more cycle
    EXPECT_EQ(ps->particleCount(), 6);
    // The clock goes from 1.0 to 2.05 s and crosses the boundary at 2.0; 6 + 3 would be 9.
    ps->Simulate(0.3f);   // a long frame still sees every cycle boundary: one more burst,
    ps->Simulate(0.75f);  // capped at seven
    EXPECT_EQ(ps->particleCount(), 7);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleFixture, ActivationReplaysDeactivationClearsAndTimeScaleZeroFreezes) {
    auto* ps = Make(true);
    EXPECT_TRUE(ps->isPlaying());
    Frames(3);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    app.SetTimeScale(0);
    Frames(3);
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
}

TEST_F(ParticleFixture, CopyTakesParametersNotParticlesAndBadParametersAreSafe) {
    auto* ps = Make(false);
    ps->startColor = Color{1, 0, 0, 1};
    ps->Emit(4);
    GameObject* copy = app.Instantiate(ps->gameObject());
    ASSERT_NE(copy, nullptr);
    auto* cp = copy->GetComponent<ParticleSystem>();
    EXPECT_EQ(cp->startColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(cp->particleCount(), 0);
    cp->duration = 0;
    cp->startLifetime = -1;
    cp->rateOverTime = NAN;
    cp->spreadAngle = 1e9f;
    cp->maxParticles = -5;
    cp->Play();
    cp->Simulate(0.5f);
    cp->Emit(3);
    EXPECT_EQ(cp->particleCount(), 0);
    // With room again, the lifetime of -1 and the huge spread are still set, so particles emitted
    // now show how those are handled.
    cp->maxParticles = 10;
    cp->Emit(3);
    for (const auto& p : cp->particles()) {
        EXPECT_TRUE(std::isfinite(p.velocity.x) && std::isfinite(p.position.y));
        EXPECT_GT(p.lifetime, 0);
    }
}

}  // namespace
