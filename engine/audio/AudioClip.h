// A sound in memory: 16-bit PCM samples, interleaved by channel. The game's clips are
// synthesized by content at start-up and registered by name; devices play them as they are.
// Costs: 2 bytes per sample per channel (one second of mono at 44.1 kHz: 88 KB).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;        // frames per second [limit: > 0]
    int channels = 1;              // 1 mono, 2 stereo [limit: 1..2]
    std::vector<int16_t> samples;  // interleaved, frames() * channels values (see render)

    // A clip whose samples are made on first use: while `render` is set, the clip is
    // `renderFrames` frames long and holds no samples yet; Samples() calls it once (it fills
    // `samples`) and clears it. Devices that play sound read Samples(); the headless device
    // needs only the length, so a headless run never synthesizes a sound.
    std::function<void(AudioClip&)> render;
    size_t renderFrames = 0;  // frames that `render` will make

    // The samples, made now when they are still to be rendered.
    const std::vector<int16_t>& Samples();
    // Whole frames held or to be rendered (a trailing partial frame is ignored).
    size_t frames() const;
    // Seconds; 0 for an empty or malformed clip.
    float length() const;
    // True when the clip can be played (rate and channels in range, at least one frame).
    bool valid() const;

    // A clip from float samples in -1..1 (clamped), interleaved.
    static std::shared_ptr<AudioClip> FromFloat(std::string name, int sampleRate, int channels,
                                                const std::vector<float>& samples);
};

}  // namespace eng
