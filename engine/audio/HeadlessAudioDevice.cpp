#include "engine/audio/HeadlessAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace eng {

namespace {

double LengthUs(const AudioSourceState& s) {
    return s.clip ? static_cast<double>(s.clip->length()) * 1e6 : 0.0;
}

// A zero, negative or NaN pitch counts as 1, which keeps the divisions by it below finite.
float Pitch(const AudioSourceState& s) {
    return s.pitch > 0 ? s.pitch : 1.0f;
}

}  // namespace

HeadlessAudioDevice::Voice* HeadlessAudioDevice::FindVoice(uint64_t id) {
    for (auto& v : voices_) {
        if (v.state.sourceId == id) return &v;
    }
    return nullptr;
}

const HeadlessAudioDevice::Voice* HeadlessAudioDevice::Find(uint64_t id) const {
    for (auto& v : voices_) {
        if (v.state.sourceId == id) return &v;
    }
    return nullptr;
}

// Position in microseconds of clip time, before wrapping.
static double RawPosition(const HeadlessAudioDevice::Voice& v, int64_t now) {
    int64_t at = v.paused ? v.pausedAtUs : now;
    return static_cast<double>(at - v.startUs) * Pitch(v.state);
}

bool HeadlessAudioDevice::Finished(const Voice& v) const {
    if (!v.state.clip || !v.state.clip->valid()) return true;
    // A 2 s clip at pitch 2 is finished 1 s after its start; a looping one does not finish.
    return !v.state.loop && RawPosition(v, nowUs_) >= LengthUs(v.state);
}

void HeadlessAudioDevice::Play(const AudioSourceState& source, float startSeconds) {
    Voice* v = FindVoice(source.sourceId);
    if (!v) {
        voices_.push_back({});
        v = &voices_.back();
    }
    v->state = source;
    v->paused = false;
    v->playing = source.clip && source.clip->valid();
    double start = std::isfinite(startSeconds) && startSeconds > 0 ? startSeconds : 0.0;
    // With the clock at 10 s, a start at 3 s and pitch 1.5, startUs becomes 8 s, and (10 - 8) *
    // 1.5 gives back 3 s.
    v->startUs = nowUs_ - static_cast<int64_t>(std::llround(start * 1e6 / Pitch(source)));
}

void HeadlessAudioDevice::Stop(uint64_t id) {
    if (Voice* v = FindVoice(id)) {
        v->playing = false;
        v->paused = false;
    }
}

void HeadlessAudioDevice::Pause(uint64_t id) {
    Voice* v = FindVoice(id);
    if (!v || !v->playing || v->paused) return;
    v->paused = true;
    v->pausedAtUs = nowUs_;
}

void HeadlessAudioDevice::Resume(uint64_t id) {
    Voice* v = FindVoice(id);
    if (!v || !v->paused) return;
    // Moving the start by the length of the pause takes the pause out of the position.
    v->startUs += nowUs_ - v->pausedAtUs;
    v->paused = false;
}

void HeadlessAudioDevice::PlayOneShot(const AudioSourceState& source,
                                      const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) return;
    oneShots_.Add({source.sourceId, clip, source.volume * volumeScale, source.mute, nowUs_});
}

void HeadlessAudioDevice::OneShotLog::Add(OneShot shot) {
    if (ring_.size() < kOneShotLog) {
        if (ring_.empty()) ring_.reserve(kOneShotLog);
        ring_.push_back(std::move(shot));
        return;
    }
    ring_[first_] = std::move(shot);
    first_ = (first_ + 1) % kOneShotLog;
}

void HeadlessAudioDevice::Apply(const AudioSourceState& source) {
    Voice* v = FindVoice(source.sourceId);
    if (!v) return;
    if (v->playing && Pitch(source) != Pitch(v->state)) {
        // Keep the position in the clip when the rate changes.
        int64_t at = v->paused ? v->pausedAtUs : nowUs_;
        double pos = RawPosition(*v, nowUs_);
        // At 10 s with a start at 6 s, going from pitch 1 to 2 keeps position 4 s by moving the
        // start to 8 s.
        v->startUs = at - static_cast<int64_t>(std::llround(pos / Pitch(source)));
    }
    auto clip = v->state.clip;
    v->state = source;
    v->state.clip = clip;  // a clip change goes through Play
}

void HeadlessAudioDevice::Release(uint64_t id) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) { return v.state.sourceId == id; }),
                  voices_.end());
}

bool HeadlessAudioDevice::IsPlaying(uint64_t id) const {
    const Voice* v = Find(id);
    return v && v->playing && !v->paused && !Finished(*v);
}

float HeadlessAudioDevice::Time(uint64_t id) const {
    const Voice* v = Find(id);
    if (!v || !v->playing || Finished(*v)) return 0.0f;
    double pos = RawPosition(*v, nowUs_);
    double len = LengthUs(v->state);
    if (v->state.loop && len > 0) pos = std::fmod(pos, len);
    return static_cast<float>(std::max(0.0, pos) * 1e-6);
}

void HeadlessAudioDevice::Update(int64_t unscaledMicros) {
    nowUs_ = unscaledMicros;
    for (auto& v : voices_) {
        // Stored rather than derived each time: otherwise turning loop on after the end would
        // bring the clip back.
        if (v.playing && Finished(v)) v.playing = false;
    }
}

std::vector<std::string> HeadlessAudioDevice::PlayingClipNames() const {
    std::vector<std::string> out;
    for (auto& v : voices_) {
        if (IsPlaying(v.state.sourceId)) out.push_back(v.state.clip->name);
    }
    return out;
}

}  // namespace eng
