// The sound output behind every AudioSource: one implementation per platform, chosen per
// application through AudioService::SetDevice. The headless device is the default: it plays
// nothing but keeps the same state (what plays on which source, since when, one-shots), so
// tests and headless runs read what would be heard. The SDL_mixer device lives in the
// engine_audio_sdl library, linked by the windowed app only.
// Sources are named by their instance id; a device never holds a pointer to a source.
// Time: the device clock is the application's unscaled time, so pausing the game (time scale
// 0) does not freeze music.
#pragma once

#include <cstdint>
#include <memory>

namespace eng {

struct AudioClip;

// What a device needs to know about a source to play it.
struct AudioSourceState {
    uint64_t sourceId = 0;            // instance id of the AudioSource
    std::shared_ptr<AudioClip> clip;  // the source's clip (nullptr: nothing to play)
    float volume = 1.0f;              // [limit: 0..1]
    bool loop = false;
    bool mute = false;   // muted sources keep playing silently
    float pitch = 1.0f;  // playback rate [limit: > 0]
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Opens the output; false when it cannot (it then stays silent and the game runs on).
    virtual bool Open() = 0;
    // Short name for the log ("headless", "sdl_mixer").
    virtual const char* name() const = 0;
    // Starts the source's clip `startSeconds` into it, replacing what the source played.
    virtual void Play(const AudioSourceState& source, float startSeconds) = 0;
    // Stops the source's clip (its one-shots go on).
    virtual void Stop(uint64_t sourceId) = 0;
    // Holds the source's clip at its position; Resume goes on from there.
    virtual void Pause(uint64_t sourceId) = 0;
    virtual void Resume(uint64_t sourceId) = 0;
    // Plays `clip` once through the source, over whatever else it plays.
    virtual void PlayOneShot(const AudioSourceState& source, const std::shared_ptr<AudioClip>& clip,
                             float volumeScale) = 0;
    // Volume, mute, loop or pitch of the source changed.
    virtual void Apply(const AudioSourceState& source) = 0;
    // The source is gone: everything it plays stops.
    virtual void Release(uint64_t sourceId) = 0;
    // The source's clip is sounding (paused or finished: false).
    virtual bool IsPlaying(uint64_t sourceId) const = 0;
    // Seconds into the source's clip (0 when it plays nothing).
    virtual float Time(uint64_t sourceId) const = 0;
    // Once per frame with the application's unscaled clock: ends finished clips.
    virtual void Update(int64_t unscaledMicros) = 0;
};

}  // namespace eng
