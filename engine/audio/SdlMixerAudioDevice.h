// The desktop's sound output through SDL2_mixer (library engine_audio_sdl, linked by the
// windowed app only; this header holds no SDL type). Each source's clip gets a mixer channel
// of its own; one-shots take free channels from a pool, so overlapping effects do not cut each
// other off. Mute sets the channel volume to 0 and keeps it playing. Pitch is not supported by
// the mixer and is ignored, and so is a start position: a clip always starts from its beginning
// (only a device change mid-song asks for one). When no output device opens, Open() logs one line
// and returns false, and the audio service falls back to the silent device. Limits: 32 mixer
// channels; a one-shot beyond them is dropped.
#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace eng {

class SdlMixerAudioDevice : public AudioDevice {
  public:
    SdlMixerAudioDevice();
    ~SdlMixerAudioDevice() override;
    bool Open() override;
    const char* name() const override { return "sdl_mixer"; }
    void Play(const AudioSourceState& source, float startSeconds) override;
    void Stop(uint64_t sourceId) override;
    void Pause(uint64_t sourceId) override;
    void Resume(uint64_t sourceId) override;
    void PlayOneShot(const AudioSourceState& source, const std::shared_ptr<AudioClip>& clip,
                     float volumeScale) override;
    void Apply(const AudioSourceState& source) override;
    void Release(uint64_t sourceId) override;
    bool IsPlaying(uint64_t sourceId) const override;
    float Time(uint64_t sourceId) const override;
    void Update(int64_t unscaledMicros) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
