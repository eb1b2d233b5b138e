// A sound emitter on a scene object: one clip at a time (music, a running loop) plus any
// number of overlapping one-shots (effects that must not cut each other off). The settings
// mute and unmute sources directly; a muted source keeps playing silently, so unmuting picks
// the music up where it would be. A non-looping clip stops on its own after its length on the
// unscaled clock. Disabling the source (or deactivating its object) stops it; with
// playOnAwake set and a clip, enabling plays it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

struct AudioClip;
struct AudioSourceState;

class AudioSource : public ClonableComponent<AudioSource, Behaviour> {
  public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the current one (like setting a clip on a playing source).
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to 0..1; NaN reads as 0.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    float pitch() const { return pitch_; }
    // Playback rate, clamped to 0.01..3.
    void SetPitch(float pitch);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Plays the clip from the start (again, when it is playing). Nothing without a clip or
    // while the source is disabled.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once at volume * volumeScale, over whatever the source plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // The clip sounds now (one-shots do not count; paused: false).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    float time() const;

    // The latest one-shot and how many this source has played (tests read them).
    const std::shared_ptr<AudioClip>& lastOneShotClip() const { return lastOneShot_; }
    float lastOneShotVolume() const { return lastOneShotVolume_; }
    int oneShotCount() const { return oneShotCount_; }

    // Plays `clip` once at a world point through a temporary source that removes itself when
    // the clip has ended. Returns that source's object (nullptr without a clip).
    static GameObject* PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 position,
                                       float volume = 1.0f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    AudioSourceState State() const;
    void ApplyToDevice();
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    float pitch_ = 1.0f;
    bool playOnAwake_ = true;
    bool playing_ = false;  // Play() was called and no Stop() since (the device says if it ended)
    bool paused_ = false;
    bool registered_ = false;
    std::shared_ptr<AudioClip> lastOneShot_;
    float lastOneShotVolume_ = 0.0f;
    int oneShotCount_ = 0;
};

}  // namespace eng
