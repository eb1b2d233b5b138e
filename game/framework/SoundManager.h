// The sound service: the game's four audio sources and its clips by name (SoundName).
//   m_Effect  effects, played as one-shots so overlapping effects do not cut each other off
//   m_Bg      the music, looping
//   m_Other   the running and decoding loops
//   m_Other1  the heartbeat loop
// The first "Main" creates it; it survives every scene change with its music playing, and a
// second one (from loading "Main" again) destroys itself without touching the music. The
// settings mute the sources directly. A name without a clip plays nothing (one warning per
// name).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
struct AudioClip;
class AudioSource;
}  // namespace eng

class SoundManager : public eng::Behaviour {
  public:
    static SoundManager* instance;

    // The clips, set on the scene object (two empty slots by default).
    std::vector<std::shared_ptr<eng::AudioClip>> audioClipArr =
        std::vector<std::shared_ptr<eng::AudioClip>>(2);
    // Clips by their own name, filled when the service starts.
    std::map<std::string, std::shared_ptr<eng::AudioClip>> audioDic;
    eng::AudioSource* m_Effect = nullptr;
    eng::AudioSource* m_Bg = nullptr;
    eng::AudioSource* m_Other = nullptr;
    eng::AudioSource* m_Other1 = nullptr;

    // Publishes the service (or destroys a second one) and adds the four sources.
    void Awake() override;
    // Registers the clips and starts the menu music.
    void Start() override;
    void OnDestroy() override;

    // The music: the previous one stops; the new one loops at `volume`.
    void PlayBgMusic(const std::string& soundName, float volume);
    // One effect over whatever plays.
    void PlayEffect(const std::string& effectName, float volume);
    void PlayOtherMusic(const std::string& soundName, float volume);
    void PlayOther1Music(const std::string& soundName, float volume);
    // Stop the loop and clear the channel's clip: the running sound starts again only on a
    // channel without a clip.
    void StopOtherMusic();
    void StopOther1Music();
    // Once at the world origin through a temporary source. Nothing in the game calls it.
    void PlaySound(const std::string& soundName, int volume);
    // Vibrates the phone.
    void Vibrate();

  private:
    std::shared_ptr<eng::AudioClip> Clip(const std::string& name);
    void PlayLoop(eng::AudioSource* source, const std::string& soundName, float volume);
    std::set<std::string> warned_;
};
