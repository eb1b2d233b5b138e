/*
 * Looks clips up by name and plays them on four sources added to the service's own object. Awake
 * must run before Start, because Start fills the table and at once plays the menu music on a
 * source Awake made. The looping channels share PlayLoop, and name lookups go through Clip, whose
 * null result makes the caller do nothing.
 */
#include "game/framework/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Handheld.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/SoundName.h"

SoundManager* SoundManager::instance = nullptr;

void SoundManager::Awake() {
    // A duplicate returns before it adds sources or publishes itself, so its four source pointers
    // stay null.
    if (instance && instance != this) {
        gameObject()->app().Destroy(gameObject());
        return;
    }
    gameObject()->DontDestroyOnLoad();
    instance = this;
    eng::GameObject* g = gameObject();
    m_Effect = g->AddComponent<eng::AudioSource>();
    m_Bg = g->AddComponent<eng::AudioSource>();
    m_Other = g->AddComponent<eng::AudioSource>();
    m_Other1 = g->AddComponent<eng::AudioSource>();
    for (eng::AudioSource* s : {m_Effect, m_Bg, m_Other, m_Other1}) s->SetPlayOnAwake(false);
    // m_Other is not listed here but loops as well, since PlayLoop sets the flag on each call.
    m_Bg->SetLoop(true);
    m_Other1->SetLoop(true);
}

void SoundManager::Start() {
    if (instance != this) return;  // a second service on its way out leaves the music alone
    for (const auto& clip : audioClipArr) {
        // Empty slots are skipped; if two clips share a name, the later one wins.
        if (clip) audioDic[clip->name] = clip;
    }
    PlayBgMusic(SoundName::mainBgm, 1.0f);
}

void SoundManager::OnDestroy() {
    // A duplicate being destroyed must not unpublish the first service.
    if (instance == this) instance = nullptr;
}

std::shared_ptr<eng::AudioClip> SoundManager::Clip(const std::string& name) {
    auto it = audioDic.find(name);
    if (it != audioDic.end() && it->second) return it->second;
    // insert reports true only the first time a name goes in, so a missing clip requested
    // repeatedly does not flood the log.
    if (warned_.insert(name).second) LOG_WARN("no sound clip named {}", name);
    return nullptr;
}

void SoundManager::PlayLoop(eng::AudioSource* source, const std::string& soundName, float volume) {
    LOG_INFO("{}", soundName);
    auto clip = Clip(soundName);
    // Returning before the source is touched lets whatever it was playing go on when the name is
    // unknown.
    if (!clip || !source) return;
    source->SetClip(clip);
    source->Play();
    source->SetVolume(volume);
    source->SetLoop(true);
}

void SoundManager::PlayBgMusic(const std::string& soundName, float volume) {
    PlayLoop(m_Bg, soundName, volume);
}

void SoundManager::PlayEffect(const std::string& effectName, float volume) {
    LOG_DEBUG("播放音效 {}", effectName);
    auto clip = Clip(effectName);
    if (!clip || !m_Effect) return;
    m_Effect->SetClip(clip);
    m_Effect->SetVolume(volume);
    m_Effect->PlayOneShot(clip);
}

void SoundManager::PlayOtherMusic(const std::string& soundName, float volume) {
    PlayLoop(m_Other, soundName, volume);
}

void SoundManager::PlayOther1Music(const std::string& soundName, float volume) {
    PlayLoop(m_Other1, soundName, volume);
}

void SoundManager::StopOtherMusic() {
    if (!m_Other) return;
    m_Other->SetClip(nullptr);
    m_Other->Stop();
}

void SoundManager::StopOther1Music() {
    if (!m_Other1) return;
    m_Other1->SetClip(nullptr);
    m_Other1->Stop();
}

void SoundManager::PlaySound(const std::string& soundName, int volume) {
    auto clip = Clip(soundName);
    if (clip)
        eng::AudioSource::PlayClipAtPoint(clip, eng::Vec3::Zero(), static_cast<float>(volume));
}

void SoundManager::Vibrate() {
    eng::Handheld::Vibrate();
}
