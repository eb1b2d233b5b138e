// The silent device of headless runs and tests: plays nothing, keeps what plays where. A
// non-looping clip ends once its length (divided by the pitch) has passed on the unscaled
// clock; one-shots are logged in the order they were played.
// Costs: a lookup per call, linear in the sources that ever played (the game has a handful);
// room for kVoicesKept voices is made at the start; the one-shot log keeps the last kOneShotLog
// entries in a ring made at the first one-shot, so logging one allocates nothing after that.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace eng {

class HeadlessAudioDevice : public AudioDevice {
  public:
    struct Voice {
        AudioSourceState state;
        bool playing = false;
        bool paused = false;
        int64_t startUs = 0;     // device time at which position 0 would have been
        int64_t pausedAtUs = 0;  // device time of the pause
    };
    struct OneShot {
        uint64_t sourceId;
        std::shared_ptr<AudioClip> clip;
        float volume;  // source volume * volume scale
        bool muted;
        int64_t atUs;
    };
    static constexpr size_t kOneShotLog = 256;
    // The last one-shots, oldest first.
    class OneShotLog {
      public:
        size_t size() const { return ring_.size(); }
        bool empty() const { return ring_.empty(); }
        const OneShot& operator[](size_t i) const { return ring_[(first_ + i) % ring_.size()]; }
        const OneShot& back() const { return (*this)[size() - 1]; }
        void Add(OneShot shot);

      private:
        std::vector<OneShot> ring_;  // grows to kOneShotLog, then the oldest is overwritten
        size_t first_ = 0;           // index of the oldest once full
    };

    // Room for the voices of a match's sources (the player's steps, the machines, the music),
    // so a source that plays for the first time in play grows no list.
    static constexpr size_t kVoicesKept = 64;
    HeadlessAudioDevice() { voices_.reserve(kVoicesKept); }

    bool Open() override { return true; }
    const char* name() const override { return "headless"; }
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

    // What a source plays (nullptr for a source that never played or was released).
    const Voice* Find(uint64_t sourceId) const;
    // Names of the clips sounding now (playing, not paused), in source order.
    std::vector<std::string> PlayingClipNames() const;
    const OneShotLog& oneShots() const { return oneShots_; }
    int64_t nowMicros() const { return nowUs_; }

  private:
    Voice* FindVoice(uint64_t sourceId);
    bool Finished(const Voice& v) const;
    std::vector<Voice> voices_;
    OneShotLog oneShots_;
    int64_t nowUs_ = 0;
};

}  // namespace eng
