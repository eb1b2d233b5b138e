/*
 * Runs sources on the SDL mixer device, using SDL's dummy driver so that no sound card is needed,
 * and then with a driver that cannot open. The driver is chosen through an environment variable,
 * which has to be set before the device opens. No frames are stepped: the state is checked
 * directly after each call.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace eng;

namespace {

std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * 22050));
    // A quiet square wave: the sign flips every 50 samples, so a period is 100 samples, or 220.5
    // Hz at this rate.
    for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 50 % 2) ? 0.2f : -0.2f;
    return AudioClip::FromFloat(name, 22050, 1, s);
}

TEST(SdlMixerDeviceTest, PlaysStopsAndMutesOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Application app;
    auto device = std::make_unique<SdlMixerAudioDevice>();
    ASSERT_TRUE(device->Open());
    AudioService::Get(app).SetDevice(std::move(device));
    // Proves that the service kept the mixer device. After a fallback to the headless one, the
    // playing checks below would no longer test SDL.
    ASSERT_EQ(AudioService::Get(app).headless(), nullptr);
    auto* source = app.CreateObject("sound")->AddComponent<AudioSource>();
    source->SetClip(Tone("gameBgm", 5.0f));
    // A looping clip cannot run out by itself during the checks, so each change of state comes
    // from a call.
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->SetMute(true);
    EXPECT_TRUE(source->isPlaying());
    source->PlayOneShot(Tone("hit", 0.1f), 0.7f);
    source->PlayOneShot(Tone("attack", 0.1f), 0.7f);
    EXPECT_TRUE(source->isPlaying());  // one-shots do not take the source's channel
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // A malformed clip is refused quietly.
    auto bad = std::make_shared<AudioClip>();
    bad->channels = 7;
    source->SetClip(bad);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST(SdlMixerDeviceTest, NoSoundDeviceMeansOneLogLineAndSilence) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    Application app;
    LogCapture log(LogLevel::Warning);
    // Handed over unopened: the service opens it, logs the failure once and falls back to the
    // headless device.
    AudioService::Get(app).SetDevice(std::make_unique<SdlMixerAudioDevice>());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("no sound device"));
    ASSERT_NE(AudioService::Get(app).headless(), nullptr);
    auto* source = app.CreateObject("sound")->AddComponent<AudioSource>();
    source->SetClip(Tone("mainBgm", 1.0f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());  // the silent device keeps the state
    // The variable belongs to the process, so the working driver is put back for tests that run
    // later.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
