/*
 * Holds 16-bit sound samples that are either present or made by `render` on the first call to
 * Samples(). Length queries work in both cases without triggering the render.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace eng {

const std::vector<int16_t>& AudioClip::Samples() {
    if (render) {
        // Cleared first: a render that reads the clip sees it as made.
        auto make = std::move(render);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        render = nullptr;
        make(*this);
    }
    return samples;
}

size_t AudioClip::frames() const {
    // Checked first, which also rules out dividing by zero below. Seven stereo samples give 3
    // frames.
    if (channels < 1 || channels > 2) return 0;
    if (render) return renderFrames;
    return samples.size() / static_cast<size_t>(channels);
}

float AudioClip::length() const {
    if (sampleRate <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(frames()) / sampleRate);
}

bool AudioClip::valid() const {
    return sampleRate > 0 && frames() > 0;
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, int sampleRate, int channels,
                                                const std::vector<float>& samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    clip->samples.reserve(samples.size());
    for (float s : samples) {
        // NaN becomes silence because clamp would let it through. The scale maps -1 to -32767 and
        // 0.5 to 16384.
        float v = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
        clip->samples.push_back(static_cast<int16_t>(std::lround(v * 32767.0f)));
    }
    return clip;
}

}  // namespace eng
