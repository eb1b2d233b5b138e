/*
 * Runs the sound service on generated clips and checks its channels: looping background music,
 * overlapping one-shot effects and two looping side channels. A helper builds the service with its
 * clips in place, the first frame then fills the name lookup and starts the menu music, and the
 * tests call the play and stop methods afterwards. The static instance decides what happens when a
 * second service appears.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/SoundManager.h"
#include "game/framework/SoundName.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::shared_ptr<eng::AudioClip> Clip(const std::string& name, float seconds) {
    // The clip is mono at 8000 samples per second, so the sample count is seconds x 8000: a 0.1 s
    // clip has 800 samples.
    return eng::AudioClip::FromFloat(name, 8000, 1,
                                     std::vector<float>(static_cast<size_t>(seconds * 8000), 0.1f));
}

SoundManager* MakeSoundService(eng::Application& app) {
    app.BeginBuild();
    auto* sound = app.CreateObject("Managers")->AddComponent<SoundManager>();
    // The clips are assigned inside the build bracket, before the service's first frame. The
    // lookup by name is filled from this array, so a clip added later would not be in it.
    sound->audioClipArr = {Clip(SoundName::mainBgm, 5), Clip(SoundName::gameBgm, 5),
                           Clip(SoundName::run, 1), Clip(SoundName::heart, 1),
                           Clip(SoundName::click, 0.1f)};
    app.EndBuild();
    return sound;
}

TEST(SoundManagerTest, StartsTheMenuMusicOnItsFourChannels) {
    eng::Application app;
    SoundManager* sound = MakeSoundService(app);
    EXPECT_EQ(SoundManager::instance, sound);
    EXPECT_EQ(sound->gameObject()->GetComponents<eng::AudioSource>().size(), 4u);
    EXPECT_TRUE(sound->m_Bg->loop());
    EXPECT_TRUE(sound->m_Other1->loop());
    EXPECT_FALSE(sound->m_Effect->loop());
    EXPECT_TRUE(sound->gameObject()->survivesSceneLoad());
    app.Step(kFrame);
    EXPECT_EQ(sound->audioDic.size(), 5u);
    ASSERT_TRUE(sound->m_Bg->clip());
    EXPECT_EQ(sound->m_Bg->clip()->name, "mainBgm");
    EXPECT_TRUE(sound->m_Bg->isPlaying());

    sound->PlayBgMusic(SoundName::gameBgm, 0.5f);
    EXPECT_EQ(sound->m_Bg->clip()->name, "gameBgm");
    EXPECT_FLOAT_EQ(sound->m_Bg->volume(), 0.5f);
    sound->PlayEffect(SoundName::click, 0.7f);
    sound->PlayEffect(SoundName::click, 0.7f);
    // Each effect is started beside the ones already sounding, so two quick calls give two voices.
    // The channel's volume is shared, and it is set by the call.
    EXPECT_EQ(sound->m_Effect->oneShotCount(), 2) << "effects overlap as one-shots";
    EXPECT_FLOAT_EQ(sound->m_Effect->volume(), 0.7f);
}

TEST(SoundManagerTest, StoppingTheOtherChannelClearsItsClip) {
    eng::Application app;
    SoundManager* sound = MakeSoundService(app);
    app.Step(kFrame);
    sound->PlayOtherMusic(SoundName::run, 0.5f);
    EXPECT_TRUE(sound->m_Other->isPlaying());
    EXPECT_TRUE(sound->m_Other->loop());
    sound->StopOtherMusic();
    EXPECT_EQ(sound->m_Other->clip(), nullptr) << "so the running sound can start again";
    EXPECT_FALSE(sound->m_Other->isPlaying());
    sound->PlayOther1Music(SoundName::heart, 1);
    sound->StopOther1Music();
    EXPECT_EQ(sound->m_Other1->clip(), nullptr);

    eng::LogCapture log;
    sound->PlayEffect("no_such_clip", 1);
    sound->PlayBgMusic("no_such_clip", 1);
    // Two different methods ask for the same missing name, and only the first request warns.
    // Neither touches what its channel is playing.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1) << "one warning per missing name";
    EXPECT_EQ(sound->m_Bg->clip()->name, "mainBgm") << "the music goes on";
}

TEST(SoundManagerTest, ASecondServiceDestroysItselfAndTheMusicIsNotRestarted) {
    eng::Application app;
    SoundManager* sound = MakeSoundService(app);
    // Sixty frames bring the music to about 1 s. That is well inside the 5 s clip, so the looping
    // position cannot wrap round and upset the comparison of times below.
    for (int i = 0; i < 60; ++i) app.Step(kFrame);
    float before = sound->m_Bg->time();
    EXPECT_GT(before, 0.9f);

    // The object is held through a reference because the second service removes it within the next
    // frame. Had the music been restarted, its time would be near 0 and below the value saved
    // before.
    eng::Ref<eng::GameObject> second = MakeSoundService(app)->gameObject();
    app.Step(kFrame);
    EXPECT_FALSE(second) << "the second service destroyed its object";
    EXPECT_EQ(SoundManager::instance, sound);
    EXPECT_GT(sound->m_Bg->time(), before) << "the music plays on from where it was";
    EXPECT_EQ(sound->m_Bg->clip()->name, "mainBgm");
}

}  // namespace
