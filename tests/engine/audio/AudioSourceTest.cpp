#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Handheld.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace eng;

namespace {

constexpr double kFrame = 0.02;

// Builds a silent clip whose length follows from its sample count: 1.0 s at a rate of 8000 gives
// 8000 samples.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds, int rate = 8000) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = rate;
    c->samples.assign(static_cast<size_t>(seconds * rate), 0);
    return c;
}

struct Audio : ::testing::Test {
    Application app;
    // The initialisers run in declaration order, and each uses the member before it, so app, go
    // and source must stay in this order.
    GameObject* go = app.CreateObject("SoundManager");
    AudioSource* source = go->AddComponent<AudioSource>();
    // Usable only while the headless device is in place; headless() gives null once another device
    // has taken over, and this dereferences it.
    HeadlessAudioDevice& device() { return *AudioService::Get(app).headless(); }
    void Seconds(double s) {
        // Rounds to whole frames, so 0.5 s is 25 steps of 0.02 s.
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5); i < n; ++i) app.Step(kFrame);
    }
};

TEST(AudioClipTest, LengthAndConversion) {
    // Five samples in two channels make two whole frames, and 2 / 1000 gives a length of 0.002 s.
    auto c = AudioClip::FromFloat("tone", 1000, 2, {0.5f, -2.0f, 1.0f, 0.0f, 0.25f});
    EXPECT_EQ(c->frames(), 2u);  // the odd trailing sample is no frame
    EXPECT_FLOAT_EQ(c->length(), 0.002f);
    // -2.0 is first limited to -1.0, which maps to -32767 rather than to the lowest 16-bit value,
    // -32768.
    EXPECT_EQ(c->samples[1], -32767);  // clamped
    EXPECT_TRUE(c->valid());
    AudioClip bad;
    bad.channels = 0;
    bad.samples.assign(10, 0);
    EXPECT_FALSE(bad.valid());
    // Length divides by the sample rate and depends on the channel count, so a zero in either must
    // give 0 instead of a division by zero.
    EXPECT_EQ(bad.length(), 0.0f);
    bad.channels = 1;
    bad.sampleRate = 0;
    EXPECT_EQ(bad.length(), 0.0f);
}

TEST(AudioClipTest, ARenderedOnDemandClipHasItsLengthBeforeItsSamplesAndRendersOnce) {
    AudioClip c;
    c.sampleRate = 1000;
    // Announces the length ahead of rendering: 500 frames at a rate of 1000 are 0.5 s.
    c.renderFrames = 500;
    int renders = 0;
    c.render = [&renders](AudioClip& self) {
        ++renders;
        self.samples.assign(500, 7);
    };
    EXPECT_TRUE(c.valid());
    EXPECT_FLOAT_EQ(c.length(), 0.5f);
    EXPECT_TRUE(c.samples.empty());
    EXPECT_EQ(renders, 0);
    // The first Samples() call runs the render function; the next one reuses the stored samples,
    // so the counter stays at 1.
    EXPECT_EQ(c.Samples().size(), 500u);
    EXPECT_EQ(c.Samples()[0], 7);
    EXPECT_EQ(renders, 1);
    EXPECT_FLOAT_EQ(c.length(), 0.5f);
}

TEST_F(Audio, ANonLoopingClipStopsAfterItsLengthEvenWhenTheGameIsPaused) {
    source->SetClip(Clip("readyStart", 1.0f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    app.SetTimeScale(0);  // the device runs on unscaled time
    Seconds(0.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    // Reaches exactly 1.0 s, the clip's length. Ending there also rewinds the time to 0.
    Seconds(0.5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    // The clip stays on the source (the running sound checks the clip, not the playing flag).
    EXPECT_NE(source->clip(), nullptr);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(Audio, LoopStopMuteVolumeAndPause) {
    source->SetClip(Clip("gameBgm", 1.0f));
    source->SetLoop(true);
    source->SetVolume(1.7f);
    // Volume is limited to the range 0 to 1 when it is set, so 1.7 is stored as 1 and -1 as 0.
    EXPECT_EQ(source->volume(), 1.0f);
    source->SetVolume(-1);
    EXPECT_EQ(source->volume(), 0.0f);
    source->SetVolume(0.5f);
    source->Play();
    // The one-second clip wraps twice in 2.5 s, which leaves the position at 0.5 s.
    Seconds(2.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);

    // Muted music keeps running silently; the device knows it is muted.
    source->SetMute(true);
    Seconds(0.2);
    EXPECT_TRUE(source->isPlaying());
    const auto* v = device().Find(source->instanceId());
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->state.mute);
    // Mute is a flag apart from the volume, so unmuting has the old volume to return to.
    EXPECT_FLOAT_EQ(v->state.volume, 0.5f);
    EXPECT_EQ(device().PlayingClipNames(), (std::vector<std::string>{"gameBgm"}));
    source->SetMute(false);
    EXPECT_FALSE(device().Find(source->instanceId())->state.mute);

    source->Pause();
    // About 0.7 s: the 0.5 s from before plus the 0.2 s that passed while muted.
    float held = source->time();
    Seconds(0.3);
    // A paused source reports that it is not playing but keeps its position, whereas the end of a
    // clip resets it to 0.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), held);
    source->UnPause();
    Seconds(0.1);
    EXPECT_NEAR(source->time(), held + 0.1f, 1e-3f);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(device().PlayingClipNames().empty());

    // Clearing the clip stops the channel, as StopOtherMusic needs.
    source->Play();
    source->SetClip(nullptr);
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // nothing to play: no effect, no crash
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, OneShotsAreRecordedAndLeaveTheClipAlone) {
    source->SetClip(Clip("run", 1.0f));
    source->SetLoop(true);
    source->Play();
    source->SetVolume(0.8f);
    auto hit = Clip("hit", 0.2f);
    source->PlayOneShot(hit, 0.5f);
    source->PlayOneShot(Clip("attack", 0.2f), 1.0f);
    EXPECT_EQ(source->oneShotCount(), 2);
    EXPECT_EQ(source->lastOneShotClip()->name, "attack");
    // One-shot volume is the source volume times the call's scale: 0.8 * 1.0 here and 0.8 * 0.5 =
    // 0.4 for the first shot.
    EXPECT_FLOAT_EQ(source->lastOneShotVolume(), 0.8f);
    EXPECT_EQ(source->clip()->name, "run");
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(device().oneShots().size(), 2u);
    EXPECT_EQ(device().oneShots()[0].clip, hit);
    EXPECT_FLOAT_EQ(device().oneShots()[0].volume, 0.4f);
    EXPECT_EQ(device().oneShots()[0].sourceId, source->instanceId());
    // A null clip is ignored and not counted.
    source->PlayOneShot(nullptr);
    EXPECT_EQ(source->oneShotCount(), 2);
}

// The log keeps the last one-shots, oldest first, once it has wrapped round too.
TEST_F(Audio, TheOneShotLogKeepsTheLastOnesInOrder) {
    const size_t cap = HeadlessAudioDevice::kOneShotLog;
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (size_t i = 0; i < cap + 3; ++i) {
        clips.push_back(Clip("shot" + std::to_string(i), 0.1f));
        source->PlayOneShot(clips.back());
        ASSERT_EQ(device().oneShots().size(), std::min(i + 1, cap));
        ASSERT_EQ(device().oneShots().back().clip, clips.back());
    }
    for (size_t i = 0; i < cap; ++i) {
        ASSERT_EQ(device().oneShots()[i].clip, clips[i + 3]) << i;
    }
}

TEST_F(Audio, DisablingStopsAndPlayOnAwakePlaysOnEnable) {
    source->SetClip(Clip("mainBgm", 1.0f));
    source->SetLoop(true);
    source->SetPlayOnAwake(false);
    source->Play();
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // an inactive source does not play
    source->PlayOneShot(Clip("click", 0.1f));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 0);
    source->SetPlayOnAwake(true);
    // Being enabled again starts the music because play-on-awake is now set; no Play call is made.
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());

    // A destroyed source leaves nothing behind in the device.
    uint64_t id = source->instanceId();
    app.Destroy(go);
    app.Step(kFrame);
    // Looked up by the id saved before the destruction, since the source itself can no longer be
    // asked.
    EXPECT_EQ(device().Find(id), nullptr);
    EXPECT_TRUE(AudioService::Get(app).sources().empty());
}

// A device that records calls, to watch a device change.
struct RecordingDevice : AudioDevice {
    bool opens = true;
    // Borrowed from the test, which reads the list after ownership of the device has passed to the
    // service.
    std::vector<std::string>* calls;
    explicit RecordingDevice(std::vector<std::string>* c, bool open = true)
        : opens(open), calls(c) {}
    bool Open() override { return opens; }
    const char* name() const override { return "recording"; }
    // Writes the start position in tenths of a second, rounded, so that a float near 0.5 gives a
    // stable "5".
    void Play(const AudioSourceState& s, float at) override {
        calls->push_back("play " + s.clip->name + " " +
                         std::to_string(static_cast<int>(at * 10 + 0.5f)));
    }
    void Stop(uint64_t) override { calls->push_back("stop"); }
    void Pause(uint64_t) override {}
    void Resume(uint64_t) override {}
    void PlayOneShot(const AudioSourceState&, const std::shared_ptr<AudioClip>& c, float) override {
        calls->push_back("shot " + c->name);
    }
    void Apply(const AudioSourceState&) override {}
    void Release(uint64_t) override {}
    bool IsPlaying(uint64_t) const override { return false; }
    float Time(uint64_t) const override { return 0; }
    void Update(int64_t) override {}
};

TEST_F(Audio, ChangingTheDeviceCarriesTheMusicOverAndAFailedOneFallsBackToSilence) {
    source->SetClip(Clip("mainBgm", 2.0f));
    source->SetLoop(true);
    source->Play();
    Seconds(0.5);
    std::vector<std::string> calls;
    AudioService::Get(app).SetDevice(std::make_unique<RecordingDevice>(&calls));
    // The new device is told to play from 0.5 s, the position reached on the old one, and not from
    // the start.
    EXPECT_EQ(calls, (std::vector<std::string>{"play mainBgm 5"}));
    EXPECT_EQ(AudioService::Get(app).headless(), nullptr);
    source->PlayOneShot(Clip("click", 0.1f));
    EXPECT_EQ(calls.back(), "shot click");

    std::vector<std::string> none;
    AudioService::Get(app).SetDevice(std::make_unique<RecordingDevice>(&none, false));
    // A device that fails to open receives no calls; the service puts a headless one in its place.
    EXPECT_TRUE(none.empty());
    ASSERT_NE(AudioService::Get(app).headless(), nullptr);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(Audio, ClipAtAPointCleansUpAfterItself) {
    GameObject* tmp = AudioSource::PlayClipAtPoint(Clip("hit", 0.2f), {1, 2, 3}, 0.7f);
    ASSERT_NE(tmp, nullptr);
    auto* s = tmp->GetComponent<AudioSource>();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume(), 0.7f);
    // A raw pointer cannot show that its object is gone, while the Ref turns false. The 0.4 s run
    // leaves time for the 0.2 s clip to end and the object to be removed.
    Ref<GameObject> ref(tmp);
    Seconds(0.4);
    EXPECT_FALSE(ref);
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {}, 1), nullptr);
}

TEST(HandheldTest, VibrateOnTheDesktopIsADebugLine) {
    LogCapture log(LogLevel::Debug);
    // The counter is static and may already have been raised, so only the difference is checked.
    int before = Handheld::vibrateCount();
    Handheld::Vibrate();
    EXPECT_EQ(Handheld::vibrateCount(), before + 1);
    EXPECT_TRUE(log.Contains("Handheld.Vibrate", LogLevel::Debug));
    int phone = 0;
    Handheld::SetVibrateHandler([&] { ++phone; });
    Handheld::Vibrate();
    // The handler is shared by the whole process and captures a local by reference, so it must be
    // cleared before this test returns.
    Handheld::SetVibrateHandler(nullptr);
    EXPECT_EQ(phone, 1);
}

}  // namespace
